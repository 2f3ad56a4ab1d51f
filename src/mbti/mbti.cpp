#include "mbti/mbti.h"

#include <cmath>
#include <limits>

#include "content/content.h"
#include "engine/semantics.h"
#include "mbti/clarity.h"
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
  if (stepHasWork()) app_.rt.goToScreen(screen::kMbtiResult);
}

bool MbtiTestControl::stepHasWork() const { return app_.state.soal > kMbtiItems; }

void MbtiTestControl::drawLate(Canvas& c) const {
  c.text(kDesignWidth / 2, 18, std::string(kItemLabel) + std::to_string(app_.state.soal),
         {FontId::Soal, kBlack, HAlign::Center, VAlign::Middle});
}

// The next item is heard whole: its number and the two statements to choose from.
ElementSemantics MbtiTestControl::semantics() const {
  ElementSemantics s = TestControl::semantics();
  const int soal = app_.state.soal;
  const auto& items = mbtiStatements();
  if (soal < 1 || soal > static_cast<int>(items.size())) return s;
  const StatementPair& item = items[static_cast<std::size_t>(soal - 1)];
  s.announcement = std::string(kItemLabel) + std::to_string(soal) + "\n" + spokenText(item.a) + "\n" + spokenText(item.b);
  return s;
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

Split dimensionSplit(const AppState& st, int dimension) noexcept {
  const Dimension& d = kDimensions[dimension];
  return splitOf(*letterCounter(st, d.first), *letterCounter(st, d.second));
}

namespace {

// The bar of one dimension with its two letters; the stronger letter stands in a filled disc.
// Its letters repeat what the lines beside it say, so they only decorate.
void drawDimensionBar(Canvas& c, const AppState& st, int dimension, float y) {
  const Split s = dimensionSplit(st, dimension);
  const auto strong = [&](Side side) { return s.stronger == side; };
  drawSplitBar(c, kDimensionBarLeft, y, kDimensionBarWidth, kDimensionBarHeight, s,
               strong(Side::First) ? kTeal : mixColour(kTeal, kWhite, 0.55),
               strong(Side::Second) ? kOcean : mixColour(kOcean, kWhite, 0.55));
  const Dimension& d = kDimensions[dimension];
  const float at[2] = {kDimensionBarLeft - kDimensionLetterGap,
                       kDimensionBarLeft + kDimensionBarWidth + kDimensionLetterGap};
  const char letters[2] = {d.first, d.second};
  for (int k = 0; k < 2; ++k) {
    const bool marked = strong(k == 0 ? Side::First : Side::Second);
    constexpr float kDisc = 50;
    if (marked) c.rect({at[k] - kDisc / 2, y - kDisc / 2, kDisc, kDisc, kDisc / 2, k == 0 ? kTeal : kOcean});
    c.setDecoration(true);
    c.text(at[k], y, std::string(1, static_cast<char>(letters[k] - 'a' + 'A')),
           {FontId::Soal, marked ? kWhite : kSlate, HAlign::Center, VAlign::Middle});
    c.setDecoration(false);
  }
}

}  // namespace

// Strict comparisons: a tie goes to E, N, F and P.
void MbtiResultPanel::derive() {
  const std::string type = typeOfCounters(app_.state);
  for (std::size_t k = 0; k < 4; ++k) letters_[k] = type.substr(k, 1);
  if (app_.state.play == 1) app_.state.hasil = letters();
}

std::string MbtiResultPanel::letters() const {
  return letters_[0] + letters_[1] + letters_[2] + letters_[3];
}

void MbtiResultPanel::onStep() {
  derive();
  if (page_ == MbtiPage::Characteristics) placeTemperamentInfoPanel(app_, panelPlaced_);
}

bool MbtiResultPanel::stepHasWork() const {
  const std::string type = typeOfCounters(app_.state);
  if (type != letters() || (app_.state.play == 1 && app_.state.hasil != type)) return true;
  return page_ == MbtiPage::Characteristics && temperamentInfoPanelDue(app_, panelPlaced_);
}

// The split of each dimension, beside its two lines, under the lines' own pass.
void MbtiResultPanel::drawLate(Canvas& c) const {
  if (page_ != MbtiPage::Result) return;
  // A light sheet keeps the bars apart from the background's pattern.
  c.rect({kDimensionBarLeft - 95, y - 10, kDimensionBarWidth + 190, kExplainBelowFirstLine + 65, 36, kWhite, 0.7f});
  for (int d = 0; d < 4; ++d) drawDimensionBar(c, app_.state, d, dimensionBarY(y, d));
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

// --- the card ---------------------------------------------------------------------------------

namespace {

// A dimension on the card: both poles with their shares above a full-width bar, the stronger
// one in bold and in colour.
void drawCardDimension(Canvas& c, const AppState& st, int dimension, float y) {
  const Split s = dimensionSplit(st, dimension);
  const Dimension& d = kDimensions[dimension];
  const int first = splitPercent(s);
  const auto label = [](char letter, int percent) {
    const char up = static_cast<char>(letter - 'a' + 'A');
    return cardText("pole", std::string(1, up)) + " (" + up + ") " + std::to_string(percent) + "%";
  };
  const auto style = [&](Side side, HAlign h) {
    const bool strong = s.stronger == side;
    return TextStyle{strong ? FontId::Soal : FontId::Small, strong ? (side == Side::First ? kTeal : kOcean) : kInk, h,
                     VAlign::Middle};
  };
  constexpr float kLeft = 120, kRight = 960;
  c.text(kLeft, y - 30, label(d.first, first), style(Side::First, HAlign::Left));
  c.text(kRight, y - 30, label(d.second, 100 - first), style(Side::Second, HAlign::Right));
  // How clear the lead is, between the two poles.
  const std::string word = clarityWord(dimensionClarity(st, dimension));
  if (!word.empty()) c.text(kCardMiddle, y - 30, word, {FontId::Small, kSlate, HAlign::Center, VAlign::Middle});
  drawSplitBar(c, kLeft, y + 16, kRight - kLeft, 26, s,
               s.stronger == Side::First ? kTeal : mixColour(kTeal, kWhite, 0.55),
               s.stronger == Side::Second ? kOcean : mixColour(kOcean, kWhite, 0.55));
}

void drawMbtiCard(const App& app, Canvas& c) {
  const MbtiDescription* type = findMbtiDescription(app.state.hasil);
  c.text(kCardMiddle, 360, cardText("mbti", "intro"), {FontId::Arti, kSlate, HAlign::Center, VAlign::Middle});
  c.text(kCardMiddle, 460, app.state.hasil, {FontId::Big, kInk, HAlign::Center, VAlign::Middle});
  if (type) {
    c.text(kCardMiddle, 570, type->nickname,
           {FontId::Soal, kTeal, HAlign::Center, VAlign::Middle, kCardTextWidth, 40});
  }
  for (int d = 0; d < 4; ++d) drawCardDimension(c, app.state, d, 720 + 130 * static_cast<float>(d));
}

}  // namespace

CardMaker mbtiCard() {
  CardMaker m;
  m.ready = [](const App& app) { return findMbtiDescription(app.state.hasil) != nullptr; };
  m.draw = drawMbtiCard;
  m.family = 0;
  m.fileName = [](const App& app) { return "SELVARIN-MBTI-" + app.state.hasil; };
  m.title = [](const App& app) { return cardText("mbti", "title") + ": " + app.state.hasil; };
  return m;
}

}  // namespace sel
