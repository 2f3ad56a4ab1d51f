/*
 * Works out how much of the picture differs between two draw lists, and whether their backgrounds
 * match. changedArea() compares the lists position by position and joins the inkBox() of each
 * differing command, old and new, into one rectangle. backdrop() and sameBackdrop() look only at
 * the first command.
 */
#include "engine/damage.h"

#include "engine/letterbox.h"

#include <algorithm>

namespace sel {
namespace {

// Boxes without area are dropped, as they would otherwise stretch the union to a place where
// nothing is drawn. The negated test also drops boxes with NaN edges.
void grow(std::optional<Box>& area, const Box& b) {
  if (!(b.right > b.left && b.bottom > b.top)) return;
  if (!area) {
    area = b;
    return;
  }
  area->left = std::min(area->left, b.left);
  area->top = std::min(area->top, b.top);
  area->right = std::max(area->right, b.right);
  area->bottom = std::max(area->bottom, b.bottom);
}

}  // namespace

Box inkBox(const DrawCmd& c, const FontMetrics& metrics) noexcept {
  switch (c.kind) {
    case DrawCmd::Kind::Sprite: {
      const SpriteCmd& s = c.sprite;
      if (!s.sprite) return {};
      return spriteBox(*s.sprite, s.x, s.y, s.xscale, s.yscale);
    }
    case DrawCmd::Kind::Rect: return {c.rect.x, c.rect.y, c.rect.x + c.rect.w, c.rect.y + c.rect.h};
    case DrawCmd::Kind::Text: {
      // Descent is negative below the baseline. With ascent 30 and descent -10, over is 10, and a
      // line on baseline 100 reaches from 60 to 120.
      const FontId f = c.text.style.font;
      // Italic-free glyphs overhang their advance by a fraction of the font's height at most.
      const float over = (metrics.ascent(f) - metrics.descent(f)) / 4;
      std::optional<Box> area;
      for (const PlacedLine& l : c.text.lines) {
        grow(area, {l.x - over, l.baseline - metrics.ascent(f) - over, l.x + l.width + over,
                    l.baseline - metrics.descent(f) + over});
      }
      return area.value_or(Box{});
    }
  }
  return {};
}

std::optional<Box> changedArea(const DrawList& before, const DrawList& after, const FontMetrics& metrics) {
  std::optional<Box> area;
  const std::size_t common = std::min(before.size(), after.size());
  for (std::size_t k = 0; k < common; ++k) {
    if (before[k] == after[k]) continue;
    // The old place needs redrawing to remove what stood there, the new one to show what stands
    // there now.
    grow(area, inkBox(before[k], metrics));
    grow(area, inkBox(after[k], metrics));
  }
  // At most one of these two loops runs, for the longer list; its extra commands count as changed.
  for (std::size_t k = common; k < before.size(); ++k) grow(area, inkBox(before[k], metrics));
  for (std::size_t k = common; k < after.size(); ++k) grow(area, inkBox(after[k], metrics));
  return area;
}

// The result points into the list, so it must not outlive the list or a change to it.
const SpriteCmd* backdrop(const DrawList& list) noexcept {
  if (list.empty() || list.front().kind != DrawCmd::Kind::Sprite || !list.front().sprite.sprite) return nullptr;
  const SpriteCmd& s = list.front().sprite;
  const Box b = spriteBox(*s.sprite, s.x, s.y, s.xscale, s.yscale);
  const bool covers = b.left <= 0 && b.top <= 0 && b.right >= kDesignWidth && b.bottom >= kDesignHeight;
  return covers ? &s : nullptr;
}

bool sameBackdrop(const DrawList& a, const DrawList& b) noexcept {
  const SpriteCmd* x = backdrop(a);
  const SpriteCmd* y = backdrop(b);
  // With a pointer missing, this is true only if both are null: two lists without a backdrop count
  // as the same.
  if (!x || !y) return x == y;
  return *x == *y;
}

}  // namespace sel
