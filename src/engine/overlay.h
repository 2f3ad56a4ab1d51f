#pragma once
// A layer above the app, in output pixels (the ad service's): drawn over the app's picture, and
// while it covers the app (a full-screen ad) it takes the input. OverlayInput is where a back
// end sends each input first; it alone decides what the layer gets and what the app loses.
#include <vector>

#include "engine/draw_list.h"
#include "engine/input.h"

namespace sel {

class OverlayLayer {
 public:
  virtual ~OverlayLayer() = default;
  // What it shows above the app, in output pixels.
  virtual void draw(Canvas& c) const = 0;
  // Whether it covers the app and takes every touch and key.
  [[nodiscard]] virtual bool capturesInput() const = 0;
  // A touch let go at an output pixel, and a fresh press of the Back key, while it captures.
  virtual void pointerUp(float px, float py) = 0;
  virtual void backPressed() = 0;
};

class OverlayInput {
 public:
  // No layer: every input goes to the app.
  explicit OverlayInput(OverlayLayer* layer = nullptr) noexcept : layer_(layer) {}

  [[nodiscard]] bool capturing() const { return layer_ != nullptr && layer_->capturesInput(); }

  // One input of the platform, its pointer in output pixels. While the layer captures, it takes
  // every pointer and key input (true: the app must not see it): a release is its touch, a
  // press of Back its Back; the platform's repeats of a Back held from before close nothing.
  bool route(const InputEvent& e, bool repeat = false) {
    if (!capturing()) return false;
    if (e.type == InputEvent::Type::PointerUp) layer_->pointerUp(e.x, e.y);
    if (e.type == InputEvent::Type::KeyDown && e.key == Key::Back && !repeat) layer_->backPressed();
    return true;
  }

  // After every step and every input routed. When the layer begins to capture, whatever is held
  // then is released on it, not on the app: the app lets go of every key and the pointer (a
  // Cancel joins `app`); again when it stops, for anything pressed on the layer. True then.
  bool follow(std::vector<InputEvent>& app) {
    const bool up = capturing();
    if (up == up_) return false;
    up_ = up;
    app.push_back({InputEvent::Type::Cancel});
    return true;
  }

 private:
  OverlayLayer* layer_;
  bool up_ = false;  // the layer captured when last followed
};

}  // namespace sel
