#pragma once
// Where the user is: how far through a test (a slim bar with "N / 60"), and which of the three
// description pages is on show (1 / 3). Both only draw; they take no touch and no key.
#include <cstdint>
#include <string>

#include "shell/app.h"

namespace sel {

struct ProgressLook {
  std::uint32_t fill;
  std::uint32_t track;
  float trackAlpha;
  std::uint32_t text;
};

// The item on show (`soal`) out of `total`, as "N / TOTAL" with a bar beside it; the element
// stands at the bar's middle, the label ends left of the bar.
class TestProgress final : public AppElement {
 public:
  TestProgress(App& app, int total, ProgressLook look)
      : AppElement("TestProgress", app), total_(total), look_(look) {}
  void drawLate(Canvas& c) const override;
  [[nodiscard]] std::string text() const;

 private:
  int total_;
  ProgressLook look_;
};

inline constexpr float kProgressWidth = 300;
inline constexpr float kProgressHeight = 12;
inline constexpr float kProgressGap = 18;  // between the label and the bar

// Page `page` of `pages`: a row of dots, the one on show filled, and "page / pages", on a
// light pill centred on the element.
class PageIndicator final : public AppElement {
 public:
  PageIndicator(App& app, int page, int pages, std::uint32_t colour)
      : AppElement("PageIndicator", app), page_(page), pages_(pages), colour_(colour) {}
  void drawLate(Canvas& c) const override;

 private:
  int page_, pages_;
  std::uint32_t colour_;
};

inline constexpr float kIndicatorWidth = 200;
inline constexpr float kIndicatorHeight = 56;

}  // namespace sel
