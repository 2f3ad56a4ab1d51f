/*
 * Turns raw counters into fractions and paints fractions as pills. Counts below zero are raised to
 * 0 before they are summed, and an empty total returns early, so no division by zero occurs.
 */
#include "shell/result_bars.h"

#include <algorithm>
#include <cmath>

namespace sel {

// In double: two counters near the int limit still add up without overflow.
Split splitOf(long long first, long long second) noexcept {
  const double a = static_cast<double>(std::max(0LL, first));
  const double b = static_cast<double>(std::max(0LL, second));
  if (a + b <= 0) return {};
  return {a / (a + b), a > b ? Side::First : b > a ? Side::Second : Side::Neither};
}

// Round only this side and take the other as 100 minus it. For 1 against 7, 12.5 gives 13 and 87;
// rounding both would give 13 and 88.
int splitPercent(const Split& s) noexcept { return static_cast<int>(std::lround(s.first * 100)); }

std::array<double, 4> sharesOf(const std::array<int, 4>& counts) noexcept {
  double sum = 0;
  for (const int c : counts) sum += std::max(0, c);
  std::array<double, 4> out{};
  if (sum <= 0) return out;
  for (std::size_t k = 0; k < 4; ++k) out[k] = std::max(0, counts[k]) / sum;
  return out;
}

double progressOf(int n, int total) noexcept {
  if (total <= 0) return 0;
  return std::clamp(static_cast<double>(n) / total, 0.0, 1.0);
}

std::uint32_t mixColour(std::uint32_t a, std::uint32_t b, double t) noexcept {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    // Each channel is mixed alone; t must stay within 0 to 1, or a result could spill into the
    // neighbouring channel.
    out |= static_cast<std::uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
  }
  return out;
}

void drawBar(Canvas& c, float x, float y, float w, float h, double fraction, std::uint32_t fill,
             std::uint32_t track, float trackAlpha) {
  c.rect({x, y - h / 2, w, h, h / 2, track, trackAlpha});
  fraction = std::clamp(fraction, 0.0, 1.0);
  if (fraction <= 0) return;
  // A sliver is still a round end, not a speck.
  const float filled = std::max(h, static_cast<float>(w * fraction));
  c.rect({x, y - h / 2, filled, h, h / 2, fill});
}

void drawSplitBar(Canvas& c, float x, float y, float w, float h, const Split& s, std::uint32_t first,
                  std::uint32_t second) {
  const float at = x + static_cast<float>(w * std::clamp(s.first, 0.0, 1.0));
  // The second side fills the whole pill, then the first is painted over its left part, so this
  // order matters.
  c.rect({x, y - h / 2, w, h, h / 2, second});
  if (at > x) c.rect({x, y - h / 2, std::max(h, at - x), h, h / 2, first});
  // No seam when one side has everything.
  if (at > x && at < x + w) c.rect({at - 2, y - h / 2, 4, h, 0, kWhite});
}

}  // namespace sel
