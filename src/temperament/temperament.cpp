/*
 * Carries the forty-item test from the answer tiles to the shareable card, with AppState as the
 * link between the parts. A release over a tile adds one to that tile's count (jwbA to jwbD) and
 * moves `soal` on; once `soal` has passed 40, the control's next step goes to the result screen.
 * There the panel writes a clear winner's name into `hasil`, and the card reads both `hasil` and
 * the counts. Index 0 to 3 stands for the same temperament in the counts, names, labels and
 * colours, so their orders must change together.
 */
#include "temperament/temperament.h"

#include <cmath>
#include <limits>

#include "content/content.h"
#include "shell/screen_ids.h"
#include "shell/sprite_catalog.h"
#include "types/descriptions.h"

namespace sel {
namespace {

int* count(AppState& st, int column) noexcept {
  // `column` is not checked: it must be 0 to 3, as the four tile classes pass it. The pointers
  // lead into `st`, so the caller changes the state itself.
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
  if (stepHasWork()) app_.rt.goToScreen(screen::kTemperamentResult);
}

// `soal` is the number of the item on show, from 1. The fortieth answer makes it 41, the first
// value for which this holds.
bool TemperamentTestControl::stepHasWork() const { return app_.state.soal > kTemperamentItems; }

void TemperamentTestControl::drawLate(Canvas& c) const {
  c.text(kDesignWidth / 2, 18, std::string(kItemLabel) + std::to_string(app_.state.soal),
         {FontId::Small, kBlack, HAlign::Center, VAlign::Middle});
}

TemperamentAnswerTile::TemperamentAnswerTile(std::string_view className, App& app, int column)
    : TouchElement(className, app, kFeedbackTemperamentTile), column_(column) {
  sprite = &sel::sprite("spr_pplus_tile");
  // Column 0 gives the label "A", column 3 gives "D".
  setLabel(std::string(1, static_cast<char>('A' + column)));
}

// An answer counts only while an item is on show: a second touch in the frame of the fortieth
// answer, before the result screen comes, is no 41st answer.
void TemperamentAnswerTile::onReleaseOver() {
  if (app_.state.soal < 1 || app_.state.soal > kTemperamentItems) return;
  int& c = *count(app_.state, column_);
  if (c < std::numeric_limits<int>::max()) ++c;  // a count set from outside cannot wrap
  // The item moves on even when the count stands at its limit, so the test can still end.
  app_.state.soal += 1;
}

void TemperamentAnswerTile::drawLate(Canvas& c) const {
  const int soal = app_.state.soal;
  const auto& items = temperamentItems();
  // The content may hold fewer items than the test counts; past its end the tile draws no
  // statement instead of reading outside the list.
  if (soal < 1 || soal > kTemperamentItems || soal > static_cast<int>(items.size())) return;
  // Items are numbered from 1 but stored from 0: item 40 is items[39].
  const TemperamentItem& item = items[static_cast<std::size_t>(soal - 1)];
  c.text(x, y, item.statements[static_cast<std::size_t>(column_)],
         {FontId::Small, kBlack, HAlign::Center, VAlign::Middle, 1200, 32});
}

// --- the result -------------------------------------------------------------------------------

std::string_view strictWinner(int a, int b, int c, int d) noexcept {
  const int v[4] = {a, b, c, d};
  for (int k = 0; k < 4; ++k) {
    bool above = true;
    // Skipping m == k matters, since no count is higher than itself. With 12, 12, 9, 7 the first
    // two block each other and nobody wins; with 13, 12, 9, 6 the first is above the rest and
    // SANGUINIS is returned. Four zeros also give no winner.
    for (int m = 0; m < 4; ++m) above = above && (m == k || v[k] > v[m]);
    if (above) return kTemperamentNames[static_cast<std::size_t>(k)];
  }
  return {};
}

// One answer of 40 is 2.5 percent, so 13 answers make 32.5, shown as 33. As each count is rounded
// by itself, the four need not add up to 100: 13, 13, 13 and 1 show 33, 33, 33 and 3.
long long temperamentPercent(int c) noexcept { return std::llround(c * 2.5); }

// A shared top leaves `hasil` as it was: empty after a test, the browsed key after a browser.
void TemperamentResultPanel::pick() {
  AppState& st = app_.state;
  const std::string_view w = strictWinner(st.jwbA, st.jwbB, st.jwbC, st.jwbD);
  if (!w.empty()) st.hasil = std::string(w);
}

// True just when pick() would change `hasil`. It has to follow pick()'s rule: if the two drifted
// apart, a step could be reported as idle while the result still had to be written.
bool TemperamentResultPanel::stepHasWork() const {
  const AppState& st = app_.state;
  const std::string_view w = strictWinner(st.jwbA, st.jwbB, st.jwbC, st.jwbD);
  return !w.empty() && st.hasil != w;
}

std::array<int, 4> temperamentCounts(const AppState& st) noexcept { return {st.jwbA, st.jwbB, st.jwbC, st.jwbD}; }

namespace {

// The winner's bar in its full colour, the others paler, so the winner shows at a glance.
std::uint32_t barColour(std::size_t k, std::string_view winner) {
  const bool wins = winner == kTemperamentNames[k];
  // Without a winner no bar is paled: a tie shows four full colours.
  return wins || winner.empty() ? kTemperamentColours[k] : mixColour(kTemperamentColours[k], kWhite, 0.45);
}

}  // namespace

void TemperamentResultPanel::drawMain(Canvas& c) const {
  const TextStyle line{FontId::Soal, kBlack, HAlign::Center, VAlign::Middle};
  const auto counts = temperamentCounts(app_.state);
  // The bars take their length from sharesOf, while the printed figure is the count times 2.5.
  const auto shares = sharesOf(counts);
  const std::string_view winner = strictWinner(counts[0], counts[1], counts[2], counts[3]);
  for (std::size_t k = 0; k < 4; ++k) {
    // The rows stand at y, y + 60, y + 120 and y + 180, and text and bar use the same row.
    const float row = y + kTemperamentLineStep * static_cast<float>(k);
    c.text(x, row, std::string(kTemperamentLabels[k]) + std::to_string(temperamentPercent(counts[k])) + "%", line);
    drawBar(c, kTemperamentBarLeft, row, kTemperamentBarWidth, kTemperamentBarHeight, shares[k], barColour(k, winner),
            kWhite, 0.85f);
  }
}

// --- the card ---------------------------------------------------------------------------------

namespace {

// Cuts blanks and line ends from the end only; a string of nothing else comes back empty.
std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

// The name and the picture follow `hasil`, as the character above the Detail button does; the
// bars follow the counts.
void drawTemperamentCard(const App& app, Canvas& c) {
  const std::string& name = app.state.hasil;
  // The frame doubles as the test for a temperament: an empty `hasil` or a type such as "INTP"
  // gives -1, and the card then shows the tie text without name or picture.
  const int frame = temperamentCharacterFrame(name);
  c.text(kCardMiddle, 360, cardText("temperament", "intro"), {FontId::Arti, kSlate, HAlign::Center, VAlign::Middle});
  if (frame >= 0) {
    c.text(kCardMiddle, 460, name, {FontId::Big, kInk, HAlign::Center, VAlign::Middle});
    // A temperament without a catalogue entry loses just its title line; name and picture are
    // still drawn.
    if (const TemperamentDescription* d = findTemperamentDescription(name)) {
      c.text(kCardMiddle, 555, trimmed(d->title), {FontId::Soal, kCoral, HAlign::Center, VAlign::Middle, kCardTextWidth, 40});
    }
    c.sprite({&sprite("spr_personality_char"), frame, kCardMiddle, 740, 0.62f, 0.62f});
  } else {
    c.text(kCardMiddle, 470, cardText("temperament", "tie"),
           {FontId::Soal, kCoral, HAlign::Center, VAlign::Middle, kCardTextWidth, 40});
  }
  const auto counts = temperamentCounts(app.state);
  const auto shares = sharesOf(counts);
  // Taken from the counts and not from `hasil`, so with tied counts no row is stressed even if
  // `hasil` holds a browsed temperament.
  const std::string_view winner = strictWinner(counts[0], counts[1], counts[2], counts[3]);
  constexpr float kLeft = 120, kRight = 960;
  for (std::size_t k = 0; k < 4; ++k) {
    // Rows at 930, 1002, 1074 and 1146; the words stand 22 above the row and the bar 12 below it.
    const float row = 930 + 72 * static_cast<float>(k);
    const bool wins = winner == kTemperamentNames[k];
    const TextStyle label{wins ? FontId::Soal : FontId::Small, wins ? kTemperamentColours[k] : kInk, HAlign::Left,
                          VAlign::Middle};
    c.text(kLeft, row - 22, cardText("temperament_name", kTemperamentNames[k]), label);
    TextStyle share = label;
    share.halign = HAlign::Right;
    c.text(kRight, row - 22, std::to_string(std::lround(shares[k] * 100)) + "%", share);
    drawBar(c, kLeft, row + 12, kRight - kLeft, 18, shares[k], barColour(k, winner), 0xF1F5F9);
  }
}

}  // namespace

CardMaker temperamentCard() {
  CardMaker m;
  m.ready = [](const App& app) {
    const auto counts = temperamentCounts(app.state);
    const auto shares = sharesOf(counts);
    // With no share above zero there is no result to put on a card.
    return shares[0] + shares[1] + shares[2] + shares[3] > 0;
  };
  m.draw = drawTemperamentCard;
  m.family = 1;
  m.fileName = [](const App& app) {
    // The same frame test as in the drawing, so file name, title and picture agree on whether
    // there is a temperament to name.
    return "SELVARIN-" + (temperamentCharacterFrame(app.state.hasil) >= 0 ? app.state.hasil : std::string("TEMPERAMEN"));
  };
  m.title = [](const App& app) {
    const std::string& name = app.state.hasil;
    return cardText("temperament", "title") + (temperamentCharacterFrame(name) >= 0 ? ": " + name : std::string());
  };
  return m;
}

// The picture's frames have their own order, not that of the tiles: SANGUINIS is column 0 but
// frame 1, MELANKOLIS column 2 but frame 0. A column index must therefore not be used as a frame.
// The match is exact, case included.
int temperamentCharacterFrame(std::string_view hasil) noexcept {
  if (hasil == "MELANKOLIS") return 0;
  if (hasil == "SANGUINIS") return 1;
  if (hasil == "KOLERIS") return 2;
  if (hasil == "PLEGMATIS") return 3;
  return -1;
}

}  // namespace sel
