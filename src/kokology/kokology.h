#pragma once
// The Kokology quiz: 21 stories, three or four answers each, and an interpretation for every
// answer. Nothing is counted: each answer opens its own reading, and the Detail button walks on.
#include <string>
#include <vector>

#include "shell/press_feedback.h"
#include "shell/result_element.h"
#include "shell/share.h"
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

// The story on show with its heading, the test music, and the end of the quiz.
class KokologyStoryControl final : public TestControl {
 public:
  explicit KokologyStoryControl(App& app) : TestControl("KokologyStoryControl", app) {}
  void onCreate() override;
  void onStep() override;
  [[nodiscard]] bool stepHasWork() const override;
  void drawOverlay(Canvas& c) const override;
  [[nodiscard]] ElementSemantics semantics() const override;
};

// Answer `number` of the story on show: it shows that answer, and stands only on stories that
// have one (the fourth is hidden from the first frame of a three-answer story on).
class KokologyAnswerButton final : public TouchElement {
 public:
  KokologyAnswerButton(App& app, int number);
  void onScreenStart() override { showIfAnswered(); }
  void onStep() override { showIfAnswered(); }
  [[nodiscard]] bool stepHasWork() const override { return visible != answered(); }
  void onReleaseOver() override;
  void drawOverlay(Canvas& c) const override;

 private:
  void showIfAnswered() { visible = answered(); }
  [[nodiscard]] bool answered() const;
  int number_;
};

class KokologyInterpretationView final : public ResultElement {
 public:
  explicit KokologyInterpretationView(App& app)
      : ResultElement("KokologyInterpretationView", app, BackOn::Press) {}
  void drawMain(Canvas& c) const override;
};

// What the Detail button does under an interpretation: on to the next story, and after the last
// one back to the menu. Once `soal` has passed the last story it opens the meaning page instead,
// as it does under the other results.
void nextKokologyStory(App& app);
// What the Detail button under an interpretation is called, by where it leads.
[[nodiscard]] std::string nextKokologyStoryName(const App& app);

// The card of an interpretation: the story's number, the answer chosen and what it says. A
// story has no bars: the reading of the answer is the result a user would show.
[[nodiscard]] CardMaker kokologyCard();
// An interpretation as the card shows it: without the breaks and the indent around it.
[[nodiscard]] std::string cardReading(std::string_view meaning);
// An answer of `story` as the card shows it, a line of its own: an answer that completes the
// story's last sentence ("ruangan penuh buku ...") begins with a capital there, and the bare
// numbers of the jar story read as the percentages they are ("25%").
[[nodiscard]] std::string cardAnswer(int story, std::string_view answer);

}  // namespace sel
