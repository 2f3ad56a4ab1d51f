#pragma once
// The keys of the three result screens, in one place: Back goes to the menu at once, without a
// question (on its press or on its release, as the screen has it), a released Space moves on
// along the screen list, a released Ctrl opens the counter prompts.
#include <cstdint>

#include "shell/app.h"

namespace sel {

class ResultElement : public AppElement {
 public:
  enum class BackOn : std::uint8_t { Press, Release };
  ResultElement(std::string_view className, App& app, BackOn back)
      : AppElement(className, app), back_(back) {}
  void onKeyDown(Key k) override;
  void onKeyRelease(Key k) override;
  [[nodiscard]] ElementSemantics semantics() const override { return ElementSemantics::news(); }

 private:
  BackOn back_;
};

// Eight integer prompts, "I " to "P ", one after the other, each showing the counter's value as
// it stands; a cancelled or unreadable answer keeps that value. Used on every result screen.
void counterDebugPrompt(App& app);

}  // namespace sel
