#pragma once
// The two tests followed as the monkey answers them. A test counts as complete when it was
// entered by the app's own flow at item 1 with its counters at 0, and left for its result by the
// app once past its last item, with no screen jump of the monkey's asked for on the way; then
// its sums are checked, and, when every answer could be told apart by the box it landed on, each
// counter against what the scoring key gives.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/runtime.h"
#include "shell/app_state.h"

namespace sel::monkey {

class TestFollower {
 public:
  // Takes the screens' places from the app's list.
  explicit TestFollower(const Runtime& rt);

  // A fresh app: no test under way, the letters hold test answers only.
  void restart();
  // The monkey asked for a screen itself: the test under way no longer counts.
  void jumped();
  // Letters set by hand through the prompt are no test answers: the letter checks wait for the
  // next reset.
  void promptSeen();
  [[nodiscard]] bool lettersTrusted() const noexcept { return lettersTrusted_; }

  // Before a frame: where its releases land. After it: the answers they gave.
  void lookBefore(const Runtime& rt, const AppState& st, const std::vector<InputEvent>& queued);
  void score(const AppState& st);
  // How many pointer releases (and Enter presses) reached the app in the last frame.
  [[nodiscard]] int releases() const noexcept { return before_.releases; }

  // The screen changed: a test ends or begins. Empty when all holds, else what broke.
  [[nodiscard]] std::string screenChanged(int from, int to, const AppState& st, const Dialogs& dialogs);
  // The counters of the test under way against the key, as far as its answers go.
  [[nodiscard]] std::string checkKeyed(const AppState& st) const;

  [[nodiscard]] int menu() const noexcept { return menu_; }
  std::uint64_t mbtiTests = 0, temperamentTests = 0, keyedTests = 0;

 private:
  // What a frame's input should do to a test, worked out before the frame from where its
  // releases land: the answer box (by side) under each, in order, and how many releases the app
  // got. The boxes are those before the frame; press feedback changes their size within it.
  struct Before {
    int screen = -1;
    int soal = 0;
    int releases = 0;
    std::vector<int> sides;  // 0 for A, 1 for B (to 3 for D); -1 over more than one box
  };

  int mbtiTest_ = -1, mbtiResult_ = -1, temperamentTest_ = -1, temperamentResult_ = -1, menu_ = -1;
  Before before_;
  bool jumpAsked_ = false;      // a goToScreen of the monkey's since the last change of screen
  bool lettersTrusted_ = true;  // the letters hold test answers only
  bool mbtiClean_ = false;
  bool temperamentClean_ = false;
  bool mbtiKeyed_ = false;  // every answer of this test was told apart by its side
  bool temperamentKeyed_ = false;
  std::array<int, 8> expected_{};        // the letters the key gives for the answers, in kMbtiLetters order
  std::array<int, 4> expectedCounts_{};  // jwbA .. jwbD the same way
};

}  // namespace sel::monkey
