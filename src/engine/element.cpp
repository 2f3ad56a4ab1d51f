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
  float l = x - sprite->originX * xscale;
  float r = l + sprite->width * xscale;
  float t = y - sprite->originY * yscale;
  float b = t + sprite->height * yscale;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return {l, t, r, b};
}

}  // namespace sel
