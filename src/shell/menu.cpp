/*
 * Makes the main menu work: its elements clear shared state when created, then lead to a test, a
 * browser, the info screen or the store on release. MenuElement carries the common part, steered
 * by a reset row, and the subclasses add music, ad and banner calls to it. A subclass that
 * overrides onCreate calls the base version first, since the reset happens only there. The sound
 * switch stands apart and changes the runtime's mute setting instead.
 */
#include "shell/menu.h"

#include "shell/screen_ids.h"
#include "shell/sprite_catalog.h"

namespace sel {

MenuElement::MenuElement(std::string_view className, App& app, std::string caption, FontId font,
                         std::string_view spriteName, ResetRow reset)
    : TouchElement(className, app, kFeedbackGrowAndClick), font_(font), reset_(reset) {
  // The qualifier is needed: inside the class, `sprite` alone means the member, which hides the
  // function.
  sprite = &sel::sprite(spriteName);
  setLabel(std::move(caption));
}

// A row clears either the letters or the tallies, so it takes Personality Plus beside another menu
// element to clear both.
void MenuElement::onCreate() { applyReset(app_.state, reset_); }

void MenuElement::drawMain(Canvas& c) const {
  drawSelf(c);
  drawCaption(c, font_);
}

// --- MBTI -------------------------------------------------------------------------------------

MbtiButton::MbtiButton(App& app)
    : MenuElement("MbtiButton", app, "MBTI", FontId::Soal, "spr_btn_mbti", kResetLetters) {}

void MbtiButton::onCreate() {
  MenuElement::onCreate();
  // Called for its effect: the first request starts the ad controller, which then polls at the
  // start of each frame.
  app_.adController();
  app_.rt.loopSound(kSndMenuMusic);
}

// Pairs with the loop begun in onCreate, so that the menu music does not carry on into the next
// screen.
void MbtiButton::onScreenEnd() { app_.rt.stopSound(kSndMenuMusic); }

// The MBTI test is the screen right after the menu; `play` marks the run before we go there.
void MbtiButton::onReleaseOver() {
  app_.state.play = 1;
  // Depends on the order of the screen list, where the other buttons name their screen by id.
  app_.rt.goToNextScreen();
}

void MbtiButton::onTap() {
  // A reference to the controller's own flag, so writing 0 uses up the loaded ad: a second tap
  // shows none until another load raises it to 1. The two other test buttons call showInterstitial
  // without this check.
  int& loaded = app_.adController().interstitialLoaded();
  if (loaded == 1) {
    loaded = 0;
    app_.ads.showInterstitial();
  }
}

// Title and description stand at fixed places of the screen, wherever the button is.
void MbtiButton::drawMain(Canvas& c) const {
  MenuElement::drawMain(c);
  constexpr float middle = kDesignWidth / 2;
  c.text(middle + 300, 80, kMenuTitle, {FontId::Soal, kBlack, HAlign::Center, VAlign::Middle});
  c.text(middle + 350, 200, kMenuDescription,
         {FontId::Small, kBlack, HAlign::Center, VAlign::Middle, 1200, 40});
}

// --- Personality Plus, Kokology, Info ---------------------------------------------------------

PersonalityPlusButton::PersonalityPlusButton(App& app)
    : MenuElement("PersonalityPlusButton", app, "PERSONALITY PLUS", FontId::Soal, "spr_btn_pplus",
                  kResetTemperament) {}

void PersonalityPlusButton::onReleaseOver() { app_.rt.goToScreen(screen::kTemperamentTest); }
void PersonalityPlusButton::onTap() { app_.ads.showInterstitial(); }

KokologyButton::KokologyButton(App& app)
    : MenuElement("KokologyButton", app, "Kokology", FontId::Soal, "spr_btn_kokology",
                  kResetLetters) {}

// The Kokology quiz keeps its music through every story; coming back to the menu ends it.
void KokologyButton::onCreate() {
  MenuElement::onCreate();
  app_.rt.stopSound(kSndTestMusic);
}

void KokologyButton::onReleaseOver() { app_.rt.goToScreen(screen::kKokologyStory); }
void KokologyButton::onTap() { app_.ads.showInterstitial(); }

InfoButton::InfoButton(App& app)
    : MenuElement("InfoButton", app, "INFO", FontId::Soal, "spr_btn_info", kResetLetters) {}

void InfoButton::onReleaseOver() { app_.rt.goToScreen(screen::kAbout); }

// --- Browsers and the store -------------------------------------------------------------------

TemperamentBrowserButton::TemperamentBrowserButton(App& app)
    : MenuElement("TemperamentBrowserButton", app, "Personality plus", FontId::Small,
                  "spr_btn_browser_pplus", kResetLetters) {}

void TemperamentBrowserButton::onCreate() {
  MenuElement::onCreate();
  app_.ads.hideBanner();
}

void TemperamentBrowserButton::onReleaseOver() { app_.rt.goToScreen(screen::kTemperamentBrowser); }

TypeBrowserButton::TypeBrowserButton(App& app)
    : MenuElement("TypeBrowserButton", app, "16 Personality", FontId::Small, "spr_btn_browser_16",
                  kResetLetters) {}

void TypeBrowserButton::onCreate() {
  MenuElement::onCreate();
  app_.ads.hideBanner();
}

void TypeBrowserButton::onReleaseOver() { app_.rt.goToScreen(screen::kTypeBrowser); }

MoreAppsButton::MoreAppsButton(App& app)
    : MenuElement("MoreAppsButton", app, "Aplikasi Lainnya", FontId::Soal, "spr_btn_more",
                  kResetLetters) {}

void MoreAppsButton::onCreate() {
  MenuElement::onCreate();
  app_.ads.hideBanner();
}

// `storeHost` supplies scheme and host and should end without a slash, as the path begins with
// one.
std::string MoreAppsButton::storeUrl() const {
  return app_.config.storeHost + "/store/apps/developer?id=Marvok";
}

void MoreAppsButton::onReleaseOver() { app_.rt.browser().openUrl(storeUrl(), "_blank"); }

// --- the sound switch -------------------------------------------------------------------------

SoundToggle::SoundToggle(App& app) : TouchElement("SoundToggle", app, kFeedbackGrow) {
  sprite = &sel::sprite("spr_sound_toggle");
}

// The mute setting lives in the runtime, so a newly created switch must read it to show the right
// picture: 1 when muted, 0 when not.
void SoundToggle::onCreate() { imageIndex = app_.rt.muted() ? 1 : 0; }

void SoundToggle::onReleaseOver() {
  app_.rt.setMuted(!app_.rt.muted());
  imageIndex = app_.rt.muted() ? 1 : 0;
}

// Named by what it does.
ElementSemantics SoundToggle::semantics() const {
  return ElementSemantics::button(app_.rt.muted() ? kSoundOnName : kSoundOffName);
}

}  // namespace sel
