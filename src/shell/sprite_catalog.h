#pragma once
// Every image the app draws: its name (the SVG files are assets/sprites/<name>_<frame>.svg),
// its number of animation frames, its size in design units and its origin (anchor) inside it.
#include <string_view>

#include "engine/sprite.h"

namespace sel {

[[nodiscard]] const SpriteInfo* findSprite(std::string_view name) noexcept;
[[nodiscard]] const SpriteInfo& sprite(std::string_view name);  // throws on an unknown name
[[nodiscard]] std::span<const SpriteInfo> allSprites() noexcept;

}  // namespace sel
