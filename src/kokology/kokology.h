#pragma once
// The Kokology quiz: 21 stories, three or four answers each, and an interpretation for every
// answer. Nothing is counted: each answer opens its own reading, and the Detail button walks on.
#include <string>
#include <vector>

#include "mbti/mbti.h"
#include "shell/press_feedback.h"
#include "shell/test_control.h"

namespace sel {

struct KokologyStory {
  std::string story;
  std::vector<std::string> answers;   // 3 or 4
  std::vector<std::string> meanings;  // one per answer
};

// The story of number `n` (1..21), or nullptr.
[[nodiscard]] const KokologyStory* kokologyStory(int n);
// The interpretation of (story, answer), or nullptr when the pair has none.
[[nodiscard]] const std::string* kokologyMeaning(int story, int answer);

inline constexpr int kKokologyStories = 21;

class KokologyStoryControl final : public TestControl {
 public:
  explicit KokologyStoryControl(App& app) : TestControl("KokologyStoryControl", app) {}
  void onCreate() override;
  void onScreenStart() override;
  void onStep() override;
  void drawOverlay(Canvas& c) const override;

 private:
  void showFourthAnswer();
};

class KokologyAnswerButton final : public TouchElement {
 public:
  KokologyAnswerButton(App& app, int number);
  void onReleaseOver() override;
  [[nodiscard]] int number() const noexcept { return number_; }

 private:
  int number_;
};

class KokologyInterpretationView final : public ResultElement {
 public:
  explicit KokologyInterpretationView(App& app)
      : ResultElement("KokologyInterpretationView", app, BackOn::Press) {}
  void drawMain(Canvas& c) const override;
};

}  // namespace sel
