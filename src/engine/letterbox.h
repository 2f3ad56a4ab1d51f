#pragma once
// The 1920 x 1080 design fitted into a display of any size: scaled to fit, centred, the rest
// left as bars. Every back end maps pointers and draws through this one rule.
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

// However small the display gets, the scale stays a usable number.
[[nodiscard]] inline Letterbox letterboxFor(float w, float h) noexcept {
  Letterbox l;
  l.scale = std::max(1e-3f, std::min(w / kDesignWidth, h / kDesignHeight));
  l.offX = std::floor((w - kDesignWidth * l.scale) / 2);
  l.offY = std::floor((h - kDesignHeight * l.scale) / 2);
  return l;
}

// The design scaled up to cover the whole display, centred, its overflow cut off: how a
// screen's background is drawn under the design box so that the bars show it too.
[[nodiscard]] inline Letterbox coverFor(float w, float h) noexcept {
  Letterbox l;
  l.scale = std::max(1e-3f, std::max(w / kDesignWidth, h / kDesignHeight));
  l.offX = std::floor((w - kDesignWidth * l.scale) / 2);
  l.offY = std::floor((h - kDesignHeight * l.scale) / 2);
  return l;
}

}  // namespace sel
