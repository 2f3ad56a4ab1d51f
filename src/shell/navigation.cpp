/*
 * Supplies controls and pictures for the screens: the way back to the menu, the detail button, the
 * splash and plain images. Constructors pick a sprite from the catalog, and some set how fast its
 * images advance. The detail button is steered by the action it is given, which supplies its name
 * and, if wanted, a character picture. The splash moves on by itself when its animation ends.
 */
#include "shell/navigation.h"

#include <cctype>

#include "shell/screen_ids.h"
#include "shell/sprite_catalog.h"

namespace sel {

MenuButton::MenuButton(App& app) : TouchElement("MenuButton", app, kFeedbackGrow) {
  sprite = &sel::sprite("spr_menu_button");
  setLabel("MENU");
}

void MenuButton::onReleaseOver() { app_.rt.goToScreen(screen::kMenu); }

void MenuButton::drawOverlay(Canvas& c) const { drawCaption(c, FontId::Small); }

AnimatedControl::AnimatedControl(std::string_view className, App& app, std::string_view spriteName)
    : AppElement(className, app) {
  sprite = &sel::sprite(spriteName);
  imageSpeed = kControlImageSpeed;
}

DetailLabelButton::DetailLabelButton(App& app)
    : AnimatedControl("DetailLabelButton", app, "spr_detail_label") {
  setLabel("DETAIL");
}

void DetailLabelButton::drawMain(Canvas& c) const {
  drawSelf(c);
  c.text(x, y, "DETAIL", {FontId::Soal, kBlack, HAlign::Center, VAlign::Middle}, Lang::English);
}

void openMeaningPage(App& app) { app.rt.goToScreen(screen::kMeaning); }

DetailButton::DetailButton(App& app, DetailAction action)
    : AnimatedControl("DetailButton", app, "spr_detail_button"),
      action_(std::move(action)),
      character_(&sel::sprite("spr_personality_char")) {}

void DetailButton::drawMain(Canvas& c) const {
  drawSelf(c);
  // `character` may be unset, and a negative frame from it also means no picture; `name` is called
  // without such a check.
  const int frame = action_.character ? action_.character(app_) : -1;
  if (frame < 0) return;
  c.sprite({character_, frame, x, y - kCharacterAboveDetail});
}

// The character above the button is the temperament in `hasil`: "Karakter Sanguinis".
ElementSemantics DetailButton::semantics() const {
  ElementSemantics s = ElementSemantics::button(action_.name(app_));
  const int frame = action_.character ? action_.character(app_) : -1;
  if (frame < 0) return s;
  std::string name = app_.state.hasil;
  // Starts at 1 to keep the first letter as it is: SANGUINIS becomes Sanguinis. The cast is needed
  // because tolower is undefined for a negative char.
  for (std::size_t k = 1; k < name.size(); ++k) name[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[k])));
  s.picture = "Karakter " + name;
  // Uses the same position as drawMain, so a change to the offset has to be made in both.
  s.pictureBox = spriteBox(*character_, x, y - kCharacterAboveDetail, 1, 1);
  return s;
}

// One image frame every 200 frames: the eye changes its look now and then.
EyeDecoration::EyeDecoration(App& app) : AppElement("EyeDecoration", app) {
  sprite = &sel::sprite("spr_eye");
  imageSpeed = 0.005f;
}

SplashImage::SplashImage(App& app) : AppElement("SplashImage", app) {
  sprite = &sel::sprite("spr_splash");
  // Half an image a frame: each image stays for two frames, so 20 images would take 40.
  imageSpeed = 0.5f;
}

// Hold the last image for the frame that is still drawn before the menu comes.
void SplashImage::onAnimationEnd() {
  // Images count from 0, so the last of 10 is 9; speed 0 then keeps it from moving on.
  imageIndex = static_cast<float>(sprite->frames - 1);
  imageSpeed = 0;
  app_.rt.goToNextScreen();
}

Picture::Picture(std::string_view spriteName, int frame, float scale) : Element("Picture") {
  sprite = &sel::sprite(spriteName);
  imageIndex = static_cast<float>(frame);
  xscale = yscale = scale;
}

Background::Background(std::string_view spriteName) : Element("Background") {
  sprite = &sel::sprite(spriteName);
}

}  // namespace sel
