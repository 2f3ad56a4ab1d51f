#include "engine/element.h"

#include <cmath>

namespace sel {

void Element::drawSelf(Canvas& c) const {
  if (sprite == nullptr) return;
  const int frame = static_cast<int>(std::floor(imageIndex));
  c.sprite({sprite, frame, x, y, xscale, yscale, tint, alpha});
}

bool Element::advanceAnimation() noexcept {
  if (sprite == nullptr || imageSpeed == 0) return false;
  imageIndex += imageSpeed;
  const auto frames = static_cast<float>(sprite->frames);
  if (imageIndex >= frames) {
    imageIndex -= frames * std::floor(imageIndex / frames);
    return true;
  }
  if (imageIndex < 0) imageIndex += frames * std::ceil(-imageIndex / frames);
  return false;
}

// The box follows the scale, so a grown button is also easier to hit; a mirrored scale flips
// the box round its origin.
Box Element::box() const noexcept {
  if (sprite == nullptr) return {x, y, x, y};
  return spriteBox(*sprite, x, y, xscale, yscale);
}

}  // namespace sel
