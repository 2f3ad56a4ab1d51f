#pragma once
// Font metrics without a font: every glyph is 10 wide, a line `lineHeight` tall with three
// quarters of it above the baseline.
#include "engine/text_layout.h"

namespace sel::test {

class FakeMetrics : public FontMetrics {
 public:
  explicit FakeMetrics(float lineHeight = 20) : lineHeight_(lineHeight) {}

  float advance(FontId, char32_t, char32_t) const override {
    ++advances;
    return 10;
  }
  float lineHeight(FontId) const override { return lineHeight_; }
  float ascent(FontId) const override { return lineHeight_ * 0.75f; }
  float descent(FontId) const override { return -lineHeight_ * 0.25f; }

  mutable int advances = 0;  // how much measuring was done, for the cache tests

 private:
  float lineHeight_;
};

}  // namespace sel::test
