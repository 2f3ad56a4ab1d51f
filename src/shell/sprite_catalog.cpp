/*
 * Copies the asset manifest into a table at compile time and searches it by name from front to
 * back. The table lives as long as the program, so the pointers, references and span handed out
 * stay valid.
 */
#include "shell/sprite_catalog.h"

#include <array>
#include <stdexcept>
#include <string>

#include "asset_manifest.h"

namespace sel {
namespace {

// The asset manifest holds every sprite's name, frames, size and origin.
constexpr auto kSprites = [] {
  std::array<SpriteInfo, manifest::kSprites.size()> sprites{};
  for (std::size_t k = 0; k < sprites.size(); ++k) {
    const manifest::Sprite& s = manifest::kSprites[k];
    sprites[k] = {s.name, s.frames, s.width, s.height, s.originX, s.originY};
  }
  return sprites;
}();

}  // namespace

const SpriteInfo* findSprite(std::string_view name) noexcept {
  // Taken by reference: the address of a copy would dangle after return.
  for (const auto& s : kSprites) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const SpriteInfo& sprite(std::string_view name) {
  if (const auto* s = findSprite(name)) return *s;
  throw std::invalid_argument("unknown sprite: " + std::string(name));
}

std::span<const SpriteInfo> allSprites() noexcept { return kSprites; }

}  // namespace sel
