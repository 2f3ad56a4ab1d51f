#pragma once
// The base of every element on a screen. Each handler is an empty virtual; an element overrides
// the ones it needs. The runtime calls them in one fixed order (see runtime.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/sprite.h"

namespace sel {

// What an element is in the semantic tree (engine/semantics.h). Its words are the texts it drew
// in the frame: a control is named by those that stand on it, unless it says its name here (a
// control that is only a picture); the others are static texts.
struct ElementSemantics {
  bool control = false;    // reacts to touch: a button, which the keyboard can focus
  std::string name;        // a control's own name, in place of the words on it (in the page's language)
  bool announces = false;  // its texts are news when they change: the item on show, a result
  std::string announcement;  // what the news says, where it says more or other than its texts
  std::string picture;     // what a picture it draws beside itself says, where it says something
  Box pictureBox;

  bool operator==(const ElementSemantics&) const = default;

  [[nodiscard]] static ElementSemantics button(std::string_view ownName = {}) {
    ElementSemantics s;
    s.control = true;
    s.name = std::string(ownName);
    return s;
  }
  [[nodiscard]] static ElementSemantics news() {
    ElementSemantics s;
    s.announces = true;
    return s;
  }
};

class Element {
 public:
  explicit Element(std::string_view className) : className_(className) {}
  virtual ~Element() = default;
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  // Handlers, in the words the whole app uses.
  virtual void onCreate() {}
  virtual void onScreenStart() {}
  virtual void onScreenEnd() {}
  virtual void onStep() {}  // every frame, after the frame's input
  // Whether onStep, run now, could change anything. Most handlers follow the app state and have
  // nothing left to do once they have run; one that does keeps the loop stepping (engine/rest.h).
  // An element that overrides onStep says here when it has work.
  [[nodiscard]] virtual bool stepHasWork() const { return false; }
  virtual void onPress() {}
  virtual void onReleaseOver() {}
  virtual void onReleaseAnywhere() {}
  virtual void onTap() {}
  virtual void onKeyDown(Key) {}  // again every frame while the key is held
  virtual void onKeyRelease(Key) {}
  virtual void onAnimationEnd() {}
  // Drawing changes no state. The main pass shows the sprite unless an element draws its own.
  virtual void drawMain(Canvas& c) const { drawSelf(c); }
  virtual void drawLate(Canvas&) const {}
  virtual void drawOverlay(Canvas&) const {}

  [[nodiscard]] virtual ElementSemantics semantics() const { return {}; }

  void drawSelf(Canvas& c) const;
  // Advances the image by its speed; true when it has passed its last frame.
  bool advanceAnimation() noexcept;
  [[nodiscard]] Box box() const noexcept;

  [[nodiscard]] std::string_view className() const noexcept { return className_; }
  [[nodiscard]] const std::string& label() const noexcept { return label_; }
  void setLabel(std::string label) { label_ = std::move(label); }

  // The sprite: what the element shows and where.
  const SpriteInfo* sprite = nullptr;
  float x = 0, y = 0;
  float xscale = 1, yscale = 1;
  std::uint32_t tint = kWhite;
  float alpha = 1;
  float imageIndex = 0;
  float imageSpeed = 0;
  bool visible = true;  // a hidden element neither draws nor reacts to input
  int reading = 0;      // its words' place in the reading order, before rows (Placement::reading)

 private:
  std::string_view className_;
  std::string label_;  // caption or key; the automation script selects by it
};

}  // namespace sel
