#pragma once
// The bars of the results, on their screens and on the result cards: how answers split between
// the two letters of an MBTI dimension, what share of the answers each temperament has, and
// the drawing of a bar. The rules hold for any counter the counter prompt can set.
#include <array>
#include <cstdint>

#include "engine/draw_list.h"

namespace sel {

enum class Side : std::uint8_t { First, Second, Neither };

// One dimension's answers as one bar: the first letter's share of the two counters, from 0 to
// 1. A negative counter counts as no answers; when neither side has any, the bar stands at the
// middle and neither side is stronger.
struct Split {
  double first = 0.5;
  Side stronger = Side::Neither;
};
[[nodiscard]] Split splitOf(long long first, long long second) noexcept;
// The split as two whole percentages that add up to 100 (the first side's).
[[nodiscard]] int splitPercent(const Split& s) noexcept;

// Each count's share of the four, 0 to 1, negative counts as none; all 0 when there are no
// answers at all.
[[nodiscard]] std::array<double, 4> sharesOf(const std::array<int, 4>& counts) noexcept;

// How far through a test of `total` items the item `n` is, 0 to 1, whatever `n` holds.
[[nodiscard]] double progressOf(int n, int total) noexcept;

// Colour `t` of the way from `a` to `b` (0xRRGGBB).
[[nodiscard]] std::uint32_t mixColour(std::uint32_t a, std::uint32_t b, double t) noexcept;

// A pill of `w` x `h` with its left edge at x and its middle at y, filled from the left for
// `fraction` of its length over the track.
void drawBar(Canvas& c, float x, float y, float w, float h, double fraction, std::uint32_t fill,
             std::uint32_t track, float trackAlpha = 1);
// A pill split in two at the split: the first side from the left, the second from the right,
// with a light seam between them.
void drawSplitBar(Canvas& c, float x, float y, float w, float h, const Split& s, std::uint32_t first,
                  std::uint32_t second);

// The app's palette, for what the core draws itself.
inline constexpr std::uint32_t kTeal = 0x0F766E;
inline constexpr std::uint32_t kOcean = 0x1F6F8B;
inline constexpr std::uint32_t kCoral = 0xC2410C;
inline constexpr std::uint32_t kBerry = 0xBE185D;
inline constexpr std::uint32_t kViolet = 0x6D28D9;
inline constexpr std::uint32_t kSlate = 0x334155;
inline constexpr std::uint32_t kInk = 0x1E293B;

}  // namespace sel
