#pragma once
// How clear each preference of an MBTI result is, and the type next door: beside each
// dimension's bar a word for the stronger side's share of the dimension's answers, and under a
// thin one the type that differs from the result in that letter alone. A tap on that type opens
// its description pages as the type browser does. The bands are explained where their words
// are kept (content/result_notes.txt).
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/app.h"
#include "shell/press_feedback.h"

namespace sel {

enum class Clarity : std::uint8_t { None, Tie, Slight, Moderate, Clear };

// The stronger side's share as a whole percentage (50 to 100), and up to which share each
// band reaches.
inline constexpr int kSlightUpTo = 59;
inline constexpr int kModerateUpTo = 74;
[[nodiscard]] Clarity clarityOfShare(int strongerPercent) noexcept;

// A dimension of the result (0 I/E, 1 S/N, 2 T/F, 3 J/P) from its two counters: no word while
// neither side has an answer, a tie when both have as many, else the band of the stronger share.
[[nodiscard]] Clarity dimensionClarity(const AppState& st, int dimension) noexcept;
// The word of a band (empty for None).
[[nodiscard]] std::string clarityWord(Clarity c);
// Whether the dimension is close enough for the type next door to be named.
[[nodiscard]] inline bool isThin(Clarity c) noexcept { return c == Clarity::Tie || c == Clarity::Slight; }

// The type the counters give, by the result's own rule (a tie goes to E, N, F and P).
[[nodiscard]] std::string typeOfCounters(const AppState& st);
// `type` with the letter of `dimension` turned to its other side ("ISTJ", 0 gives "ESTJ").
[[nodiscard]] std::string neighbourType(std::string_view type, int dimension);

// Where a dimension's note stands: under its bar, from the left letter's disc to the right one.
inline constexpr float kNoteBelowBar = 56;
inline constexpr float kNoteLeft = 1275;   // the clarity word's left edge
inline constexpr float kNoteRight = 1785;  // the type next door's right edge
inline constexpr float kNeighbourChipWidth = 340;

// The clarity word of one dimension, left under its bar.
class ClarityNote final : public AppElement {
 public:
  ClarityNote(App& app, int dimension) : AppElement("ClarityNote", app), dimension_(dimension) {}
  void drawLate(Canvas& c) const override;

 private:
  int dimension_;
};

// The type next door of one dimension, right under its bar; it stands only while the dimension
// is thin. A tap writes that type into `hasil` and ends the run's hold on it (`play` 0, as after
// the menu's reset), so the pages show the neighbour as they do a browsed type, and Back leads
// home from there as it does after the browser.
class NeighbourLink final : public TouchElement {
 public:
  NeighbourLink(App& app, int dimension);
  void onScreenStart() override { refresh(); }
  void onStep() override { refresh(); }
  [[nodiscard]] bool stepHasWork() const override;
  void onReleaseOver() override;
  // In the late pass, above the sheet the result panel lays under the bars in that pass.
  void drawMain(Canvas&) const override {}
  void drawLate(Canvas& c) const override;
  [[nodiscard]] ElementSemantics semantics() const override;

 private:
  // Whether it stands and which type it names follow the counters (the counter prompt may
  // change them): the one thing it does every frame.
  void refresh();
  [[nodiscard]] std::string wantedLabel() const;  // empty while it does not stand
  int dimension_;
};

}  // namespace sel
