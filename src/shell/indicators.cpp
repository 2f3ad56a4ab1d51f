/*
 * Draws test progress from the shared item number and a page position fixed at construction, both
 * laid out around the element's centre.
 */
#include "shell/indicators.h"

#include "shell/result_bars.h"

namespace sel {

std::string TestProgress::text() const {
  return std::to_string(app_.state.soal) + " / " + std::to_string(total_);
}

void TestProgress::drawLate(Canvas& c) const {
  // The bar is centred on x: at a width of 300 it begins at x - 150, and the label ends 18 further
  // left, at x - 168.
  const float left = x - kProgressWidth / 2;
  c.text(left - kProgressGap, y, text(), {FontId::Small, look_.text, HAlign::Right, VAlign::Middle});
  drawBar(c, left, y, kProgressWidth, kProgressHeight, progressOf(app_.state.soal, total_), look_.fill,
          look_.track, look_.trackAlpha);
}

void PageIndicator::drawLate(Canvas& c) const {
  c.rect({x - kIndicatorWidth / 2, y - kIndicatorHeight / 2 + 4, kIndicatorWidth, kIndicatorHeight,
          kIndicatorHeight / 2, kInk, 0.08f});
  c.rect({x - kIndicatorWidth / 2, y - kIndicatorHeight / 2, kIndicatorWidth, kIndicatorHeight,
          kIndicatorHeight / 2, kWhite, 0.92f});
  constexpr float kDot = 14, kDotStep = 24;
  // With three pages the dots are centred at x - 70, x - 46 and x - 22. The label ends at x + 74,
  // so more pages move the dots towards it.
  const float first = x - kIndicatorWidth / 2 + 30;
  for (int k = 1; k <= pages_; ++k) {
    const float cx = first + kDotStep * static_cast<float>(k - 1);
    c.rect({cx - kDot / 2, y - kDot / 2, kDot, kDot, kDot / 2, colour_, k == page_ ? 1.f : 0.25f});
  }
  c.text(x + kIndicatorWidth / 2 - 26, y, std::to_string(page_) + " / " + std::to_string(pages_),
         {FontId::Small, kInk, HAlign::Right, VAlign::Middle});
}

}  // namespace sel
