#include "shell/navigation.h"

#include "shell/sprite_catalog.h"

namespace sel {

MenuButton::MenuButton(App& app) : TouchElement("MenuButton", app, kFeedbackGrow) {
  sprite = &sel::sprite("spr_menu_button");
  setLabel("MENU");
}

void MenuButton::onReleaseOver() { app_.rt.goToScreen(Runtime::kMenuScreen); }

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
  c.text(x, y, "DETAIL", {FontId::Soal, kBlack, HAlign::Center, VAlign::Middle});
}

DetailButton::DetailButton(App& app)
    : AnimatedControl("DetailButton", app, "spr_detail_button"), character_(&sel::sprite("spr_personality_char")) {}

// On a Kokology interpretation it moves on to the next story, and after the last back to the
// menu; everywhere else it opens the meaning page of the result.
void DetailButton::onReleaseOver() {
  AppState& st = app_.state;
  if (app_.rt.currentScreen() == "r_hasil3" && st.soal < 22) {
    st.soal += 1;
    app_.rt.goToScreen(st.soal > 21 ? Runtime::kMenuScreen : std::string_view("r_kokologi_tes"));
    return;
  }
  app_.rt.goToScreen("r_arti");
}

int temperamentCharacterFrame(std::string_view hasil) noexcept {
  if (hasil == "MELANKOLIS") return 0;
  if (hasil == "SANGUINIS") return 1;
  if (hasil == "KOLERIS") return 2;
  if (hasil == "PLEGMATIS") return 3;
  return -1;
}

void DetailButton::drawMain(Canvas& c) const {
  drawSelf(c);
  if (app_.rt.currentScreen() != "r_hasil2") return;
  const int frame = temperamentCharacterFrame(app_.state.hasil);
  if (frame < 0) return;
  c.sprite({character_, frame, x, y - kCharacterAboveDetail});
}

// One image frame every 200 frames: the eye changes its look now and then.
EyeDecoration::EyeDecoration(App& app) : AppElement("EyeDecoration", app) {
  sprite = &sel::sprite("spr_eye");
  imageSpeed = 0.005f;
}

SplashImage::SplashImage(App& app) : AppElement("SplashImage", app) {
  sprite = &sel::sprite("spr_splash");
  imageSpeed = 0.5f;
}

// Hold the last image for the frame that is still drawn before the menu comes.
void SplashImage::onAnimationEnd() {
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
