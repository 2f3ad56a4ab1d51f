#pragma once
// The 1920 x 1080 design fitted into a display of any size: scaled to fit, centred, the rest
// left as bars. While an ad banner shows along the bottom edge, the design is fitted into the
// part of the display above the banner's strip, so the banner never covers the app. Every back
// end maps pointers and draws through this one rule.
#include <algorithm>
#include <cmath>

namespace sel {

inline constexpr float kDesignWidth = 1920;
inline constexpr float kDesignHeight = 1080;

struct Letterbox {
  float scale = 1;  // display pixels per design unit
  float offX = 0;   // display pixels left of the design box
  float offY = 0;   // display pixels above it

  [[nodiscard]] float designX(float px) const noexcept { return (px - offX) / scale; }
  [[nodiscard]] float designY(float py) const noexcept { return (py - offY) / scale; }
};

// The design at `scale` pixels a unit, centred on a w x h display.
[[nodiscard]] inline Letterbox centredAt(float w, float h, float scale) noexcept {
  Letterbox l;
  l.scale = std::max(1e-3f, scale);  // however small the display gets, a usable number
  l.offX = std::floor((w - kDesignWidth * l.scale) / 2);
  l.offY = std::floor((h - kDesignHeight * l.scale) / 2);
  return l;
}

// `bannerStrip`: the display pixels along the bottom edge that a banner takes (0 without one).
// The design keeps at least the upper half of the display, however small a window gets.
[[nodiscard]] inline Letterbox letterboxFor(float w, float h, float bannerStrip = 0) noexcept {
  const float above = std::max(1.f, h - std::clamp(bannerStrip, 0.f, h / 2));
  return centredAt(w, above, std::min(w / kDesignWidth, above / kDesignHeight));
}

// The design scaled up to cover the whole display, centred, its overflow cut off: how a
// screen's background is drawn under the design box so that the bars show it too.
[[nodiscard]] inline Letterbox coverFor(float w, float h) noexcept {
  return centredAt(w, h, std::max(w / kDesignWidth, h / kDesignHeight));
}

}  // namespace sel
