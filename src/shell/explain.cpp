/*
 * Turns entries of the result notes into text, for the message the button opens and for its spoken
 * name.
 */
#include "shell/explain.h"

#include "content/content.h"
#include "shell/sprite_catalog.h"

namespace sel {

std::string noteText(std::string_view key, std::string_view field, std::string_view type) {
  std::string s = entryLine(resultNotes(), key, field);
  // Six is the length of "{type}"; only the first one is replaced, and an empty `type` just
  // removes it.
  if (const std::size_t at = s.find("{type}"); at != std::string::npos) s.replace(at, 6, type);
  return s;
}

ExplainButton::ExplainButton(App& app, std::string notes)
    : TouchElement("ExplainButton", app, kFeedbackGrow), notes_(std::move(notes)) {
  sprite = &sel::sprite("spr_explain_button");
}

void ExplainButton::onReleaseOver() { app_.rt.dialogs().showMessage(noteText(notes_, "explain")); }

ElementSemantics ExplainButton::semantics() const { return ElementSemantics::button(noteText(notes_, "control")); }

}  // namespace sel
