#include "mbti/mbti.h"

#include <cmath>
#include <limits>

#include "content/content.h"
#include "mbti/scoring_key.h"
#include "shell/sprite_catalog.h"
#include "types/descriptions.h"

namespace sel {

int* letterCounter(AppState& st, char letter) noexcept {
  switch (letter) {
    case 'i': return &st.i;
    case 'e': return &st.e;
    case 's': return &st.s;
    case 'n': return &st.n;
    case 't': return &st.t;
    case 'f': return &st.f;
    case 'j': return &st.j;
    case 'p': return &st.p;
    default: return nullptr;
  }
}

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

// The statements stand on the boxes, wherever the layout put them.
void MbtiTestControl::onScreenStart() {
  for (const auto& e : app_.rt.elements()) {
    if (e->className() == "MbtiAnswerBoxA") ax_ = e->x, ay_ = e->y;
    if (e->className() == "MbtiAnswerBoxB") bx_ = e->x, by_ = e->y;
  }
}

void MbtiTestControl::onScreenEnd() { app_.rt.stopSound(kSndTestMusic); }

void MbtiTestControl::onStep() {
  if (app_.state.soal > kMbtiItems) app_.rt.goToScreen("r_hasil");
}

void MbtiTestControl::drawLate(Canvas& c) const {
  const int soal = app_.state.soal;
  const TextStyle style{FontId::Soal, kBlack, HAlign::Center, VAlign::Middle, 1200, 32};
  c.text(kDesignWidth / 2, 18, "Pernyataan " + std::to_string(soal),
         {FontId::Soal, kBlack, HAlign::Center, VAlign::Middle});
  const auto& items = mbtiStatements();
  if (soal < 1 || soal > static_cast<int>(items.size())) return;
  const StatementPair& item = items[static_cast<std::size_t>(soal - 1)];
  c.text(ax_, ay_, item.a, style);
  c.text(bx_, by_, item.b, style);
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
  placeTemperamentInfoPanel(app_, panelPlaced_);
}

void ResultElement::onKeyDown(Key k) {
  if (k == Key::Back && back_ == BackOn::Press) app_.rt.goToScreen(Runtime::kMenuScreen);
}

void ResultElement::onKeyRelease(Key k) {
  if (k == Key::Space) app_.rt.goToNextScreen();
  if (k == Key::Back && back_ == BackOn::Release) app_.rt.goToScreen(Runtime::kMenuScreen);
  if (k == Key::Ctrl) counterDebugPrompt(app_);
}

void MbtiResultPanel::drawOverlay(Canvas& c) const {
  if (app_.rt.currentScreen() == "r_hasil") {
    const TextStyle line{FontId::Soal, kBlack, HAlign::Center, VAlign::Middle};
    float row = y;
    for (const ResultLine& l : kResultLines) {
      const int counter = *letterCounter(app_.state, l.letter);
      c.text(kDesignWidth / 2, row, l.label + std::to_string(letterPercent(counter)) + "%", line);
      row += 64;
    }
    c.text(kDesignWidth / 2, y + 530, app_.state.hasil,
           {FontId::Big, kBlack, HAlign::Center, VAlign::Middle});
  }
  drawMeaningPage(app_, c);
  drawCharacteristicsPage(app_, c);
  drawAdvicePage(app_, c);
}

void counterDebugPrompt(App& app) {
  for (const char letter : {'i', 'e', 's', 'n', 't', 'f', 'j', 'p'}) {
    const std::string text{static_cast<char>(letter - 'a' + 'A'), ' '};
    app.rt.dialogs().promptInteger(
        text, [&app, letter] { return *letterCounter(app.state, letter); },
        [&app, letter](int v) { *letterCounter(app.state, letter) = v; });
  }
}

}  // namespace sel
