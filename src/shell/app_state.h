#pragma once
// The sixteen fields every screen shares during one run. Nothing here is stored: closing the
// app loses it. Readers look again every frame; nobody is told of a change.
#include <array>
#include <string>
#include <string_view>

namespace sel {

struct AppState {
  int soal = 1;  // current item of the running test, from 1; one past the last ends it
  // MBTI letter counters.
  int i = 0, e = 0, s = 0, n = 0, t = 0, f = 0, j = 0, p = 0;
  // Personality Plus tallies: A Sanguinis, B Koleris, C Melankolis, D Plegmatis.
  int jwbA = 0, jwbB = 0, jwbC = 0, jwbD = 0;
  int jawab = 0;      // last Kokology answer 1..4; 0 until the first one
  std::string hasil;  // result type: an MBTI code, a temperament name, or empty
  int play = 0;       // 1 while an MBTI run owns `hasil`

  // Field access by name, for the automation script and the counter prompt.
  [[nodiscard]] int* intField(std::string_view name) noexcept;
  [[nodiscard]] std::string describe() const;
};

// The MBTI counter of a letter (one of "iesntfjp"); nullptr for any other character.
[[nodiscard]] int* letterCounter(AppState& st, char letter) noexcept;
[[nodiscard]] inline const int* letterCounter(const AppState& st, char letter) noexcept {
  return letterCounter(const_cast<AppState&>(st), letter);
}

inline constexpr std::array<std::string_view, 16> kStateFields{
    "soal", "i", "e", "s", "n", "t", "f", "j", "p",
    "jwbA", "jwbB", "jwbC", "jwbD", "jawab", "hasil", "play"};

// What one main-menu element puts back when it is created. Every element that resets a field
// gives it the same value, so their order on a screen never matters.
struct ResetRow {
  bool letters;      // the eight MBTI counters to 0
  bool temperament;  // jwbA .. jwbD to 0
};
inline constexpr ResetRow kResetLetters{true, false};      // six of the seven menu elements
inline constexpr ResetRow kResetTemperament{false, true};  // the Personality Plus element

void applyReset(AppState& s, ResetRow row) noexcept;

}  // namespace sel
