/*
 * A button's label is also its key: releasing over it copies the label into `hasil` before the
 * meaning page opens, since that page looks its text up by `hasil`.
 */
#include "types/browsers.h"

#include "shell/screen_ids.h"
#include "shell/sprite_catalog.h"

namespace sel {

BrowserButton::BrowserButton(std::string_view className, App& app, const Feedback& fb,
                             std::string_view spriteName, std::string key)
    : TouchElement(className, app, fb) {
  sprite = &sel::sprite(spriteName);
  setLabel(std::move(key));
}

void BrowserButton::onReleaseOver() {
  app_.state.hasil = label();
  app_.rt.goToScreen(screen::kMeaning);
}

void BrowserButton::drawMain(Canvas& c) const {
  drawSelf(c);
  drawCaption(c, FontId::Arti);
}

TypeButton::TypeButton(App& app, std::string key)
    : BrowserButton("TypeButton", app, kFeedbackGrow, "spr_type_button", std::move(key)) {}

void TypeButton::onKeyRelease(Key k) {
  // The label check leaves the Back key to one button; without it all the type buttons on the
  // screen would answer the same key release.
  if (k == Key::Back && label() == "INTP") app_.rt.goToScreen(screen::kJudging);
}

TemperamentButton::TemperamentButton(App& app, std::string key)
    : BrowserButton("TemperamentButton", app, kFeedbackGrowAndClick, "spr_temperament_button",
                    std::move(key)) {}

void TemperamentButton::onKeyRelease(Key k) {
  // One temperament button answers Back, chosen by its label.
  if (k == Key::Back && label() == "SANGUINIS") app_.rt.goToScreen(screen::kAboutPersonalityPlus);
}

}  // namespace sel
