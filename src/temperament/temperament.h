#pragma once
// The Personality Plus test: 40 items of four statements, one tile per temperament, and the
// result that picks the temperament chosen most often.
#include <array>
#include <string>

#include "shell/press_feedback.h"
#include "shell/result_bars.h"
#include "shell/result_element.h"
#include "shell/share.h"
#include "shell/test_control.h"

namespace sel {

// The heading of the item on show, the intro message, the test music, and the move to the
// result once the last item is answered.
class TemperamentTestControl final : public TestControl {
 public:
  explicit TemperamentTestControl(App& app) : TestControl("TemperamentTestControl", app) {}
  void onCreate() override;
  void onScreenEnd() override;
  void onStep() override;
  [[nodiscard]] bool stepHasWork() const override;
  void drawLate(Canvas& c) const override;
};

// Tile A counts Sanguinis, B Koleris, C Melankolis, D Plegmatis, on every item, and shows its
// column's statement of the item on show.
class TemperamentAnswerTile : public TouchElement {
 public:
  TemperamentAnswerTile(std::string_view className, App& app, int column);
  void onReleaseOver() override;
  void drawLate(Canvas& c) const override;

 private:
  int column_;
};

class TemperamentAnswerTileA final : public TemperamentAnswerTile {
 public:
  explicit TemperamentAnswerTileA(App& app) : TemperamentAnswerTile("TemperamentAnswerTileA", app, 0) {}
};
class TemperamentAnswerTileB final : public TemperamentAnswerTile {
 public:
  explicit TemperamentAnswerTileB(App& app) : TemperamentAnswerTile("TemperamentAnswerTileB", app, 1) {}
};
class TemperamentAnswerTileC final : public TemperamentAnswerTile {
 public:
  explicit TemperamentAnswerTileC(App& app) : TemperamentAnswerTile("TemperamentAnswerTileC", app, 2) {}
};
class TemperamentAnswerTileD final : public TemperamentAnswerTile {
 public:
  explicit TemperamentAnswerTileD(App& app) : TemperamentAnswerTile("TemperamentAnswerTileD", app, 3) {}
};

// Picks the temperament chosen most often and shows the four shares.
class TemperamentResultPanel final : public ResultElement {
 public:
  explicit TemperamentResultPanel(App& app) : ResultElement("TemperamentResultPanel", app, BackOn::Press) {}
  void onScreenStart() override { pick(); }
  void onStep() override { pick(); }
  [[nodiscard]] bool stepHasWork() const override;
  void drawMain(Canvas& c) const override;

 private:
  void pick();
};

// The share lines stand one below the other from the element's y; each line's bar stands
// right of it, level with it.
inline constexpr float kTemperamentLineStep = 60;
inline constexpr float kTemperamentBarLeft = 1230;
inline constexpr float kTemperamentBarWidth = 340;
inline constexpr float kTemperamentBarHeight = 20;

// Each temperament's colour, as its character wears it: Sanguinis, Koleris, Melankolis,
// Plegmatis.
inline constexpr std::array<std::uint32_t, 4> kTemperamentColours{0xEA6A12, 0xD33A2C, 0x2563EB, 0x16A34A};

// The four counts, A to D.
[[nodiscard]] std::array<int, 4> temperamentCounts(const AppState& st) noexcept;

// The card of a temperament result: the temperament with its title and character, and the four
// bars.
[[nodiscard]] CardMaker temperamentCard();

// Frame of the temperament's character picture (spr_personality_char), or -1 when `hasil` is no
// temperament.
[[nodiscard]] int temperamentCharacterFrame(std::string_view hasil) noexcept;

// The winner when one count is strictly higher than the other three, or empty.
[[nodiscard]] std::string_view strictWinner(int a, int b, int c, int d) noexcept;
// A count of the 40 answers as a percentage: c x 2.5, halves rounded away from zero.
[[nodiscard]] long long temperamentPercent(int count) noexcept;

inline constexpr int kTemperamentItems = 40;
inline constexpr std::string_view kTemperamentIntro =
    "TERDAPAT 40 SOAL,  PILIH JAWABAN SESUAI KEPRIBADIAN ATAU SIFAT ANDA !!!";
inline constexpr std::array<std::string_view, 4> kTemperamentNames{"SANGUINIS", "KOLERIS",
                                                                  "MELANKOLIS", "PLEGMATIS"};
inline constexpr std::array<std::string_view, 4> kTemperamentLabels{
    "SANGUINIS  = ", "KOLERIS (E) = ", "MELANKOLIS (S) = ", "PLEGMATIS (N) = "};

}  // namespace sel
