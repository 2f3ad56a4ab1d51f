#pragma once
#include <span>
#include <string_view>
#include <utility>

namespace sel {

struct Box {
  float left = 0, top = 0, right = 0, bottom = 0;
  [[nodiscard]] bool contains(float x, float y) const noexcept {
    return x >= left && x < right && y >= top && y < bottom;
  }
  bool operator==(const Box&) const = default;
};

// An image with animation frames, in design units. The back end finds its pixels by name.
struct SpriteInfo {
  std::string_view name;
  int frames = 1;
  float width = 0;
  float height = 0;
  float originX = 0;
  float originY = 0;
};

// Where a sprite drawn with its origin at (x, y) and these scales lies. A negative scale mirrors
// it round its origin. Hit boxes and both renderers use this one rule.
[[nodiscard]] inline Box spriteBox(const SpriteInfo& s, float x, float y, float xscale, float yscale) noexcept {
  float l = x - s.originX * xscale, r = l + s.width * xscale;
  float t = y - s.originY * yscale, b = t + s.height * yscale;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return {l, t, r, b};
}

}  // namespace sel
