#pragma once
// What a back end puts on its output, and where: the app's draw list (design units, fitted
// through the letterbox of the output's size and the banner's strip), the ad layer above it
// (output pixels), and the part of the output that must be drawn again since the picture on
// show. A back end asks here, rasterises that area of the new picture, presents it and tells
// the presenter it did; it maps its pointer here too, through the letterbox of the output as it
// is now. Nothing else in a back end works out damage or the letterbox.
#include <optional>

#include "engine/draw_list.h"
#include "engine/letterbox.h"
#include "engine/rest.h"

namespace sel {

// A point of the design, in design units.
struct DesignPoint {
  float x = 0, y = 0;
};

// A rectangle of output pixels.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  [[nodiscard]] bool empty() const noexcept { return w <= 0 || h <= 0; }
  bool operator==(const PixelRect&) const = default;
};

// The output pixels a box covers through `l`, rounded outwards with a margin for the rounding of
// each picture's place (a box in output pixels goes through the default, identity letterbox).
[[nodiscard]] PixelRect pixelBox(const Box& b, const Letterbox& l = {}) noexcept;
[[nodiscard]] PixelRect unite(const PixelRect& a, const PixelRect& b) noexcept;
[[nodiscard]] PixelRect intersect(const PixelRect& a, const PixelRect& b) noexcept;
[[nodiscard]] bool touches(const PixelRect& a, const PixelRect& b) noexcept;
// The design box's pixels through `l`.
[[nodiscard]] PixelRect designPixels(const Letterbox& l) noexcept;

// One picture: what the app drew, the banner's strip it was drawn for, the ad layer, the output.
struct Picture {
  const DrawList& app;
  float bannerStrip = 0;
  const DrawList& ads;
  int w = 0, h = 0;
};

// What to draw of a picture: the area of the output, and the app's letterbox in it.
struct Redraw {
  PixelRect area;
  Letterbox letterbox;
  bool whole = false;  // the whole output (the bars included) is drawn again
};

class Presenter {
 public:
  // `keepsPicture`: the output holds its pixels between presents, so only what changed need be
  // drawn; without it every present draws the whole output.
  explicit Presenter(bool keepsPicture = true) noexcept : keepsPicture_(keepsPicture) {}

  void setKeepsPicture(bool keeps) noexcept { keepsPicture_ = keeps; }
  // The output lost what it showed (exposed, resized, a picture finished loading): the next
  // picture is drawn whole.
  void invalidate() noexcept { mustRedraw_ = true; }

  // Whether `p` differs from the picture on show, or the output must be drawn again.
  [[nodiscard]] bool differs(const Picture& p) const;
  // What to draw of `p` over the picture on show; nothing when no pixel changes.
  [[nodiscard]] std::optional<Redraw> plan(const Picture& p, const FontMetrics& metrics) const;
  // `p` is now the picture on show.
  void shown(const Picture& p);

  // The letterbox a pointer at an output of w x h pixels goes through: the design as the picture
  // on show places it (its banner strip) in the output as it is now.
  [[nodiscard]] Letterbox letterbox(int w, int h) const noexcept {
    return letterboxFor(static_cast<float>(w), static_cast<float>(h), shownStrip_);
  }
  // An output pixel's design point.
  [[nodiscard]] DesignPoint toDesign(float px, float py, int w, int h) const noexcept {
    const Letterbox l = letterbox(w, h);
    return {l.designX(px), l.designY(py)};
  }
  [[nodiscard]] float shownStrip() const noexcept { return shownStrip_; }

 private:
  bool keepsPicture_;
  bool mustRedraw_ = true;
  bool anything_ = false;  // a picture has been shown
  DrawList app_, ads_;
  float shownStrip_ = 0;
  int w_ = 0, h_ = 0;
};

// When a back end's loop must next step: the runtime's answer (engine/rest.h), and the very
// next step while an input waits for its step or the ad service has a record on its way.
[[nodiscard]] inline Due nextStepDue(Due app, bool inputWaiting, bool adEventsOnTheirWay) noexcept {
  return inputWaiting || adEventsOnTheirWay ? Due{1} : app;
}

}  // namespace sel
