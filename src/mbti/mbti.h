#pragma once
// The MBTI test screen, its answer boxes, the result element and the counter prompt.
#include <string>

#include "shell/press_feedback.h"
#include "shell/test_control.h"

namespace sel {

class MbtiTestControl final : public TestControl {
 public:
  explicit MbtiTestControl(App& app) : TestControl("MbtiTestControl", app) {}
  void onCreate() override;
  void onScreenStart() override;
  void onScreenEnd() override;
  void onStep() override;
  void drawLate(Canvas& c) const override;

 private:
  float ax_ = 960, ay_ = 400, bx_ = 960, by_ = 700;  // where the boxes stand
};

class MbtiAnswerBox : public TouchElement {
 public:
  MbtiAnswerBox(std::string_view className, App& app, bool boxA);
  void onReleaseOver() override;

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

// The keys of the three result screens, in one place: Back goes to the menu at once, without a
// question (on its press or on its release, as the screen has it), a released Space moves on
// along the screen list, a released Ctrl opens the counter prompts.
class ResultElement : public AppElement {
 public:
  enum class BackOn : std::uint8_t { Press, Release };
  ResultElement(std::string_view className, App& app, BackOn back)
      : AppElement(className, app), back_(back) {}
  void onKeyDown(Key k) override;
  void onKeyRelease(Key k) override;

 private:
  BackOn back_;
};

// Derives `hasil` from the letter counters while an MBTI run is on, shows the percentages on
// r_hasil and draws the description pages wherever it stands.
class MbtiResultPanel final : public ResultElement {
 public:
  explicit MbtiResultPanel(App& app) : ResultElement("MbtiResultPanel", app, BackOn::Release) {}
  void onScreenStart() override { derive(); }
  void onStep() override;
  void drawOverlay(Canvas& c) const override;
  [[nodiscard]] std::string letters() const;

 private:
  void derive();
  std::string letters_[4];
  bool panelPlaced_ = false;
};

// Eight integer prompts, "I " to "P ", one after the other, each showing the counter's value as
// it stands; a cancelled or unreadable answer keeps that value. Used on every result screen.
void counterDebugPrompt(App& app);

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
