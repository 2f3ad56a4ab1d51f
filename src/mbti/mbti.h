#pragma once
// The MBTI test screen, its answer boxes and the result element.
#include <string>

#include "shell/press_feedback.h"
#include "shell/result_bars.h"
#include "shell/result_element.h"
#include "shell/share.h"
#include "shell/test_control.h"

namespace sel {

// The heading of the item on show, the intro message, the test music, and the move to the
// result once the last item is answered.
class MbtiTestControl final : public TestControl {
 public:
  explicit MbtiTestControl(App& app) : TestControl("MbtiTestControl", app) {}
  void onCreate() override;
  void onScreenEnd() override;
  void onStep() override;
  [[nodiscard]] bool stepHasWork() const override;
  void drawLate(Canvas& c) const override;
  [[nodiscard]] ElementSemantics semantics() const override;
};

// A box raises the letter the scoring key gives it for the item on show, and shows that item's
// statement for its side.
class MbtiAnswerBox : public TouchElement {
 public:
  MbtiAnswerBox(std::string_view className, App& app, bool boxA);
  void onReleaseOver() override;
  void drawLate(Canvas& c) const override;

 private:
  bool boxA_;
};

class MbtiAnswerBoxA final : public MbtiAnswerBox {
 public:
  explicit MbtiAnswerBoxA(App& app) : MbtiAnswerBox("MbtiAnswerBoxA", app, true) {}
};

class MbtiAnswerBoxB final : public MbtiAnswerBox {
 public:
  explicit MbtiAnswerBoxB(App& app) : MbtiAnswerBox("MbtiAnswerBoxB", app, false) {}
};

// Which page a result element stands on: the percentages and type, or one of the three
// description pages that follow them.
enum class MbtiPage : std::uint8_t { Result, Meaning, Characteristics, Advice };

// Derives `hasil` from the letter counters while an MBTI run is on, and draws its page: the
// percentage lines from `y` down and the type below them, or a description page.
class MbtiResultPanel final : public ResultElement {
 public:
  MbtiResultPanel(App& app, MbtiPage page)
      : ResultElement("MbtiResultPanel", app, BackOn::Release), page_(page) {}
  void onScreenStart() override { derive(); }
  void onStep() override;
  [[nodiscard]] bool stepHasWork() const override;
  void drawLate(Canvas& c) const override;
  void drawOverlay(Canvas& c) const override;
  [[nodiscard]] std::string letters() const;

 private:
  void derive();
  MbtiPage page_;
  std::string letters_[4];
  bool panelPlaced_ = false;
};

// The percentage lines of the result, one below the other, and the type under them.
inline constexpr float kResultLineStep = 64;
inline constexpr float kResultTypeBelow = 530;

// Each dimension's bar stands right of its two lines, level with the gap between them, with
// its two letters at its ends.
inline constexpr float kDimensionBarLeft = 1345;
inline constexpr float kDimensionBarWidth = 370;
inline constexpr float kDimensionBarHeight = 22;
inline constexpr float kDimensionLetterGap = 45;  // from a bar end to its letter's middle
// The bar of dimension `d` for a panel whose first line stands at `panelY`.
[[nodiscard]] constexpr float dimensionBarY(float panelY, int d) noexcept {
  return panelY + kResultLineStep * (2 * static_cast<float>(d) + 0.5f);
}
// The light sheet under the bars reaches down to hold the notes under the last bar and the
// explanation's control below them, which stands this far under the first line.
inline constexpr float kExplainBelowFirstLine = kResultLineStep * 7 + 105;
inline constexpr float kExplainX = kDimensionBarLeft + kDimensionBarWidth + kDimensionLetterGap;

// The dimensions in the order of the lines: the first letter's counter against the second's.
struct Dimension {
  char first, second;
};
inline constexpr Dimension kDimensions[4] = {{'i', 'e'}, {'s', 'n'}, {'t', 'f'}, {'j', 'p'}};
[[nodiscard]] Split dimensionSplit(const AppState& st, int dimension) noexcept;

// The card of an MBTI result: the type, its nickname and the four bars.
[[nodiscard]] CardMaker mbtiCard();

inline constexpr std::string_view kMbtiIntro =
    "TERDAPAT 60 SOAL,  PILIH JAWABAN SESUAI KEPRIBADIAN ATAU SIFAT ANDA !!!";

// The eight result lines, top to bottom.
struct ResultLine {
  const char* label;
  char letter;
};
inline constexpr ResultLine kResultLines[8] = {
    {"INTROVERT (I) = ", 'i'}, {"EKTROVERT (E) = ", 'e'}, {"SENSING (S) = ", 's'},
    {"INTUITION (N) = ", 'n'}, {"THINGKING (T) = ", 't'}, {"FEELING (F) = ", 'f'},
    {"JUDGING (J) = ", 'j'},   {"PERCEIVING (P) = ", 'p'},
};

}  // namespace sel
