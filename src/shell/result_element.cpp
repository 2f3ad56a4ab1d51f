/*
 * Turns key events into screen changes and counter edits. back_ lets just one of the two handlers
 * act on Back, so one stroke asks for the menu once.
 */
#include "shell/result_element.h"

#include "shell/screen_ids.h"

namespace sel {

void ResultElement::onKeyDown(Key k) {
  if (k == Key::Back && back_ == BackOn::Press) app_.rt.goToScreen(screen::kMenu);
}

void ResultElement::onKeyRelease(Key k) {
  if (k == Key::Space) app_.rt.goToNextScreen();
  if (k == Key::Back && back_ == BackOn::Release) app_.rt.goToScreen(screen::kMenu);
  if (k == Key::Ctrl) counterDebugPrompt(app_);
}

void counterDebugPrompt(App& app) {
  for (const char letter : {'i', 'e', 's', 'n', 't', 'f', 'j', 'p'}) {
    const std::string text{static_cast<char>(letter - 'a' + 'A'), ' '};
    // letter is captured by value, so each callback keeps its own after the loop moves on.
    app.rt.dialogs().promptInteger(
        text, [&app, letter] { return *letterCounter(app.state, letter); },
        [&app, letter](int v) { *letterCounter(app.state, letter) = v; });
  }
}

}  // namespace sel
