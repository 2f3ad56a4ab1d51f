#include "mbti/mbti.h"

#include <cmath>
#include <limits>

#include "content/content.h"
#include "mbti/scoring_key.h"
#include "shell/screen_ids.h"
#include "shell/sprite_catalog.h"
#include "types/descriptions.h"

namespace sel {

// In double and a 64-bit result: the counter prompt can set any int, and 15 x 100 of the
// largest one is still exact enough to round (14316557647 for 2147483647).
long long letterPercent(int counter) noexcept {
  return std::llround(static_cast<double>(counter) / 15.0 * 100.0);
}

// --- the test screen --------------------------------------------------------------------------

void MbtiTestControl::onCreate() {
  app_.rt.dialogs().showMessage(std::string(kMbtiIntro));
  app_.rt.loopSound(kSndTestMusic);
}

void MbtiTestControl::onScreenEnd() { app_.rt.stopSound(kSndTestMusic); }

void MbtiTestControl::onStep() {
  if (app_.state.soal > kMbtiItems) app_.rt.goToScreen(screen::kMbtiResult);
}

void MbtiTestControl::drawLate(Canvas& c) const {
  c.text(kDesignWidth / 2, 18, "Pernyataan " + std::to_string(app_.state.soal),
         {FontId::Soal, kBlack, HAlign::Center, VAlign::Middle});
}

MbtiAnswerBox::MbtiAnswerBox(std::string_view className, App& app, bool boxA)
    : TouchElement(className, app, kFeedbackMbtiBox), boxA_(boxA) {
  sprite = &sel::sprite("spr_mbti_box");
  setLabel(boxA ? "A" : "B");
}

// The counter is chosen with the item from before the advance. Past the last item (a second
// touch in the frame of the 60th answer) nothing counts.
void MbtiAnswerBox::onReleaseOver() {
  AppState& st = app_.state;
  if (st.soal < 1 || st.soal > kMbtiItems) return;
  const ScoreKey& key = kMbtiScoringKey[static_cast<std::size_t>(st.soal - 1)];
  int& counter = *letterCounter(st, boxA_ ? key.a : key.b);
  if (counter < std::numeric_limits<int>::max()) ++counter;  // the counter prompt may have set it
  st.soal += 1;
}

void MbtiAnswerBox::drawLate(Canvas& c) const {
  const int soal = app_.state.soal;
  const auto& items = mbtiStatements();
  if (soal < 1 || soal > static_cast<int>(items.size())) return;
  const StatementPair& item = items[static_cast<std::size_t>(soal - 1)];
  c.text(x, y, boxA_ ? item.a : item.b, {FontId::Soal, kBlack, HAlign::Center, VAlign::Middle, 1200, 32});
}

// --- the result -------------------------------------------------------------------------------

// Strict comparisons: a tie goes to E, N, F and P.
void MbtiResultPanel::derive() {
  const AppState& st = app_.state;
  letters_[0] = st.i > st.e ? "I" : "E";
  letters_[1] = st.s > st.n ? "S" : "N";
  letters_[2] = st.t > st.f ? "T" : "F";
  letters_[3] = st.j > st.p ? "J" : "P";
  if (st.play == 1) app_.state.hasil = letters();
}

std::string MbtiResultPanel::letters() const {
  return letters_[0] + letters_[1] + letters_[2] + letters_[3];
}

void MbtiResultPanel::onStep() {
  derive();
  if (page_ == MbtiPage::Characteristics) placeTemperamentInfoPanel(app_, panelPlaced_);
}

void MbtiResultPanel::drawOverlay(Canvas& c) const {
  switch (page_) {
    case MbtiPage::Result: {
      const TextStyle line{FontId::Soal, kBlack, HAlign::Center, VAlign::Middle};
      float row = y;
      for (const ResultLine& l : kResultLines) {
        const int counter = *letterCounter(app_.state, l.letter);
        c.text(kDesignWidth / 2, row, l.label + std::to_string(letterPercent(counter)) + "%", line);
        row += kResultLineStep;
      }
      c.text(kDesignWidth / 2, y + kResultTypeBelow, app_.state.hasil,
             {FontId::Big, kBlack, HAlign::Center, VAlign::Middle});
      return;
    }
    case MbtiPage::Meaning: return drawMeaningPage(app_, c);
    case MbtiPage::Characteristics: return drawCharacteristicsPage(app_, c);
    case MbtiPage::Advice: return drawAdvicePage(app_, c);
  }
}

}  // namespace sel
