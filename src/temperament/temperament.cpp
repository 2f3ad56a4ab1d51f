#include "temperament/temperament.h"

#include <cmath>
#include <limits>

#include "content/content.h"
#include "shell/screen_ids.h"
#include "shell/sprite_catalog.h"

namespace sel {
namespace {

int* count(AppState& st, int column) noexcept {
  int* const counts[] = {&st.jwbA, &st.jwbB, &st.jwbC, &st.jwbD};
  return counts[column];
}

}  // namespace

// --- the test screen --------------------------------------------------------------------------

void TemperamentTestControl::onCreate() {
  app_.rt.dialogs().showMessage(std::string(kTemperamentIntro));
  app_.rt.loopSound(kSndTestMusic);
  app_.ads.hideBanner();
}

// However the screen is left, the test music ends with it.
void TemperamentTestControl::onScreenEnd() { app_.rt.stopSound(kSndTestMusic); }

void TemperamentTestControl::onStep() {
  if (app_.state.soal > kTemperamentItems) app_.rt.goToScreen(screen::kTemperamentResult);
}

void TemperamentTestControl::drawLate(Canvas& c) const {
  c.text(kDesignWidth / 2, 18, "Pernyataan " + std::to_string(app_.state.soal),
         {FontId::Small, kBlack, HAlign::Center, VAlign::Middle});
}

TemperamentAnswerTile::TemperamentAnswerTile(std::string_view className, App& app, int column)
    : TouchElement(className, app, kFeedbackTemperamentTile), column_(column) {
  sprite = &sel::sprite("spr_pplus_tile");
  setLabel(std::string(1, static_cast<char>('A' + column)));
}

// An answer counts only while an item is on show: a second touch in the frame of the fortieth
// answer, before the result screen comes, is no 41st answer.
void TemperamentAnswerTile::onReleaseOver() {
  if (app_.state.soal < 1 || app_.state.soal > kTemperamentItems) return;
  int& c = *count(app_.state, column_);
  if (c < std::numeric_limits<int>::max()) ++c;  // a count set from outside cannot wrap
  app_.state.soal += 1;
}

void TemperamentAnswerTile::drawLate(Canvas& c) const {
  const int soal = app_.state.soal;
  const auto& items = temperamentItems();
  if (soal < 1 || soal > kTemperamentItems || soal > static_cast<int>(items.size())) return;
  const TemperamentItem& item = items[static_cast<std::size_t>(soal - 1)];
  c.text(x, y, item.statements[static_cast<std::size_t>(column_)],
         {FontId::Small, kBlack, HAlign::Center, VAlign::Middle, 1200, 32});
}

// --- the result -------------------------------------------------------------------------------

std::string_view strictWinner(int a, int b, int c, int d) noexcept {
  const int v[4] = {a, b, c, d};
  for (int k = 0; k < 4; ++k) {
    bool above = true;
    for (int m = 0; m < 4; ++m) above = above && (m == k || v[k] > v[m]);
    if (above) return kTemperamentNames[static_cast<std::size_t>(k)];
  }
  return {};
}

long long temperamentPercent(int c) noexcept { return std::llround(c * 2.5); }

// A shared top leaves `hasil` as it was: empty after a test, the browsed key after a browser.
void TemperamentResultPanel::pick() {
  AppState& st = app_.state;
  const std::string_view w = strictWinner(st.jwbA, st.jwbB, st.jwbC, st.jwbD);
  if (!w.empty()) st.hasil = std::string(w);
}

void TemperamentResultPanel::drawMain(Canvas& c) const {
  const TextStyle line{FontId::Soal, kBlack, HAlign::Center, VAlign::Middle};
  const AppState& st = app_.state;
  const int counts[] = {st.jwbA, st.jwbB, st.jwbC, st.jwbD};
  for (std::size_t k = 0; k < 4; ++k) {
    c.text(x, y + kTemperamentLineStep * static_cast<float>(k),
           std::string(kTemperamentLabels[k]) + std::to_string(temperamentPercent(counts[k])) + "%", line);
  }
}

int temperamentCharacterFrame(std::string_view hasil) noexcept {
  if (hasil == "MELANKOLIS") return 0;
  if (hasil == "SANGUINIS") return 1;
  if (hasil == "KOLERIS") return 2;
  if (hasil == "PLEGMATIS") return 3;
  return -1;
}

}  // namespace sel
