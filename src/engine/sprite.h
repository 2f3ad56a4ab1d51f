#pragma once
#include <span>
#include <string_view>

namespace sel {

// An image with animation frames, in design units. The back end finds its pixels by name.
struct SpriteInfo {
  std::string_view name;
  int frames = 1;
  float width = 0;
  float height = 0;
  float originX = 0;
  float originY = 0;
};

}  // namespace sel
