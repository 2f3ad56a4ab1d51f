#pragma once
// Which part of the picture a frame changed: the commands of two draw lists are compared in
// order, and every one that differs adds where it was and where it is now. Redrawing the whole
// list clipped to that area gives the same pixels as drawing it all, so a back end that keeps
// its last picture need only redraw this much.
#include <optional>

#include "engine/draw_list.h"

namespace sel {

// Where a command can put ink, in the units of its list (design units, or pixels for a layer
// drawn at scale 1); a text's box allows for glyphs that reach past their advance.
[[nodiscard]] Box inkBox(const DrawCmd& c, const FontMetrics& metrics) noexcept;

// The smallest box that holds every difference, or nothing when the two lists draw the same.
[[nodiscard]] std::optional<Box> changedArea(const DrawList& before, const DrawList& after,
                                             const FontMetrics& metrics);

// The screen's background: the list's first command when it is a picture over the whole design
// box, which a back end also draws, scaled to cover, in the bars around that box.
[[nodiscard]] const SpriteCmd* backdrop(const DrawList& list) noexcept;

// Whether two lists have the same background, so the bars need not be drawn again.
[[nodiscard]] bool sameBackdrop(const DrawList& a, const DrawList& b) noexcept;

}  // namespace sel
