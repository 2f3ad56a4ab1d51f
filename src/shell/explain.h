#pragma once
// The notes beside the results (content/result_notes.txt) and the small round "i" on a
// result's bars that opens, as a message, what the result's numbers mean. The control is a
// picture only: screen readers hear its name, and it takes the focus like any other control.
// Nothing is kept: the message goes away with OK, Escape or Back.
#include <string>
#include <string_view>

#include "shell/press_feedback.h"

namespace sel {

// A text of the notes without its trailing break; "{type}" in it becomes `type`.
[[nodiscard]] std::string noteText(std::string_view key, std::string_view field, std::string_view type = {});

class ExplainButton final : public TouchElement {
 public:
  // `notes` names the result whose explanation it opens: "mbti" or "temperament".
  ExplainButton(App& app, std::string notes);
  void onReleaseOver() override;
  // In the late pass, above the sheet the MBTI result lays under its bars in that pass.
  void drawMain(Canvas&) const override {}
  void drawLate(Canvas& c) const override { drawSelf(c); }
  [[nodiscard]] ElementSemantics semantics() const override;

 private:
  std::string notes_;
};

}  // namespace sel
