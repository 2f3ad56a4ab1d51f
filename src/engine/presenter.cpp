/*
 * Works out the smallest rectangle of output that must be drawn again to turn the picture on show
 * into a new one. The plan compares the new picture with copies kept from the last one, turns the
 * differences into pixel rectangles, unites them and clips them to the output. Planning changes no
 * state; only reporting a picture as shown moves the baseline and ends a forced redraw, so that
 * report must follow each present.
 */
#include "engine/presenter.h"

#include <algorithm>
#include <cmath>

#include "engine/damage.h"

namespace sel {

// At scale 0.5 with no offset, 101 to 200 across becomes 50 to 100, then 48 to 102 with the
// margin: x 48, w 54.
PixelRect pixelBox(const Box& b, const Letterbox& l) noexcept {
  const auto left = static_cast<int>(std::floor(b.left * l.scale + l.offX)) - 2;
  const auto top = static_cast<int>(std::floor(b.top * l.scale + l.offY)) - 2;
  const auto right = static_cast<int>(std::ceil(b.right * l.scale + l.offX)) + 2;
  const auto bottom = static_cast<int>(std::ceil(b.bottom * l.scale + l.offY)) + 2;
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

PixelRect unite(const PixelRect& a, const PixelRect& b) noexcept {
  // An empty rectangle at 0, 0 would otherwise stretch the union to the output's corner.
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
  return {l, t, std::max(a.x + a.w, b.x + b.w) - l, std::max(a.y + a.h, b.y + b.h) - t};
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) noexcept {
  const int l = std::max(a.x, b.x), t = std::max(a.y, b.y);
  const int r = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
  if (r <= l || bottom <= t) return {};
  return {l, t, r - l, bottom - t};
}

bool touches(const PixelRect& a, const PixelRect& b) noexcept {
  // Strict comparisons: rectangles that only share an edge do not touch.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

PixelRect designPixels(const Letterbox& l) noexcept {
  return {static_cast<int>(l.offX), static_cast<int>(l.offY), static_cast<int>(std::lround(kDesignWidth * l.scale)),
          static_cast<int>(std::lround(kDesignHeight * l.scale))};
}

bool Presenter::differs(const Picture& p) const {
  return mustRedraw_ || !anything_ || p.w != w_ || p.h != h_ || p.bannerStrip != shownStrip_ || p.app != app_ ||
         p.ads != ads_;
}

// The whole output when it lost its picture, changed size, or the design moved (the banner's
// strip) or has a new background (it shows in the bars as well); else the part where the
// commands differ, the app's through the letterbox and the ad layer's as they are.
std::optional<Redraw> Presenter::plan(const Picture& p, const FontMetrics& metrics) const {
  if (!differs(p)) return std::nullopt;
  Redraw r;
  r.letterbox = letterboxFor(static_cast<float>(p.w), static_cast<float>(p.h), p.bannerStrip);
  const PixelRect output{0, 0, p.w, p.h};
  r.whole = mustRedraw_ || !keepsPicture_ || !anything_ || p.w != w_ || p.h != h_ || p.bannerStrip != shownStrip_ ||
            !sameBackdrop(app_, p.app);
  if (r.whole) {
    r.area = output;
  } else {
    if (auto a = changedArea(app_, p.app, metrics)) r.area = unite(r.area, pixelBox(*a, r.letterbox));
    if (auto b = changedArea(ads_, p.ads, metrics)) r.area = unite(r.area, pixelBox(*b));
    r.area = intersect(r.area, output);
  }
  // Also reached with an output of zero size; a forced redraw then stays pending.
  if (r.area.empty()) return std::nullopt;
  return r;
}

void Presenter::shown(const Picture& p) {
  // Copied, since a Picture only refers to its lists.
  app_ = p.app;
  ads_ = p.ads;
  shownStrip_ = p.bannerStrip;
  w_ = p.w;
  h_ = p.h;
  anything_ = true;
  mustRedraw_ = false;
}

}  // namespace sel
