// The SDL window itself, driven by SDL events pushed into its queue (tests/sdl_harness.h).
#include "sdl_harness.h"

namespace sel {
namespace {

TEST_F(SdlWindow, AClickAndATouchEachPressTheButtonOnce) {
  toMenuWithAds();
  clickElement("InfoButton");
  run(1);
  EXPECT_EQ(rt().currentScreen(), "r_help");
  clickElement("MenuButton");
  run(1);
  ASSERT_EQ(rt().currentScreen(), "menu");
  const Element* info = element("InfoButton");
  ASSERT_NE(info, nullptr);
  const SDL_Point p = windowPoint(info->x, info->y);
  finger(SDL_FINGERDOWN, 7, static_cast<float>(p.x) / 1280, static_cast<float>(p.y) / 720);
  finger(SDL_FINGERDOWN, 8, 0.01f, 0.01f);  // a second finger plays no part
  finger(SDL_FINGERUP, 8, 0.01f, 0.01f);
  finger(SDL_FINGERUP, 7, static_cast<float>(p.x) / 1280, static_cast<float>(p.y) / 720);
  run(1);
  EXPECT_EQ(rt().currentScreen(), "r_help");
}

// Hold Back, tap a test button (the interstitial comes up), let go of Back on the ad, close it:
// the app must not go on believing Back is held.
TEST_F(SdlWindow, AKeyReleasedWhileTheInterstitialIsUpIsNotLeftHeld) {
  toMenuWithAds();
  key(SDL_KEYDOWN, SDLK_BACKSPACE);
  run(1);
  ASSERT_TRUE(rt().keyHeld(Key::Back));
  clickElement("PersonalityPlusButton");
  run(1);
  ASSERT_TRUE(ads().interstitialShowing());
  key(SDL_KEYUP, SDLK_BACKSPACE);
  run(2);
  EXPECT_FALSE(rt().keyHeld(Key::Back)) << "let go on the ad";
  click(closeControl());
  run(60);
  ASSERT_FALSE(ads().interstitialShowing());
  EXPECT_EQ(rt().currentScreen(), "r_tes1");
  rt().dialogs().answer(Dialogs::Button::Ok);  // the test's own intro message
  run(2);
  EXPECT_EQ(rt().dialogs().text(), nullptr) << "no question opened by itself";
  EXPECT_FALSE(rt().keyHeld(Key::Back));
  key(SDL_KEYDOWN, SDLK_BACKSPACE);  // the next real press is heard
  key(SDL_KEYUP, SDLK_BACKSPACE);
  run(1);
  ASSERT_NE(rt().dialogs().text(), nullptr);
  EXPECT_EQ(*rt().dialogs().text(), "BACK TO MENU ?");
}

// A tap on the menu's banner brings the ad up while a second press (on the info button) is
// down; that press is released on the ad, so the button must not stay pressed, and its release
// must not run it.
TEST_F(SdlWindow, ThePointerHeldWhenTheInterstitialComesUpIsLetGo) {
  toMenuWithAds();
  const Element* info = element("InfoButton");
  ASSERT_NE(info, nullptr);
  const float idle = info->xscale;
  clickElement("BannerElement");
  mouse(SDL_MOUSEBUTTONDOWN, windowPoint(info->x, info->y));
  run(1);
  ASSERT_TRUE(ads().interstitialShowing());
  ASSERT_GT(info->xscale, idle) << "pressed as the ad came up";
  mouse(SDL_MOUSEBUTTONUP, windowPoint(info->x, info->y));
  run(1);
  click(closeControl());
  run(2);
  ASSERT_FALSE(ads().interstitialShowing());
  EXPECT_EQ(rt().currentScreen(), "menu");
  EXPECT_FLOAT_EQ(info->xscale, idle) << "left pressed";

  // A press that began on the ad, which Back then closes, ends over the info button: the app
  // never saw that press, so its release runs nothing.
  run(120);
  clickElement("BannerElement");
  run(1);
  ASSERT_TRUE(ads().interstitialShowing());
  mouse(SDL_MOUSEBUTTONDOWN, windowPoint(info->x, info->y));
  key(SDL_KEYDOWN, SDLK_BACKSPACE);
  key(SDL_KEYUP, SDLK_BACKSPACE);
  run(1);
  ASSERT_FALSE(ads().interstitialShowing());
  mouse(SDL_MOUSEBUTTONUP, windowPoint(info->x, info->y));
  run(2);
  EXPECT_EQ(rt().currentScreen(), "menu");
}

// Back held from before the tap repeats while the ad is up; only a fresh press closes it.
TEST_F(SdlWindow, KeyRepeatsDoNotCloseTheInterstitial) {
  toMenuWithAds();
  key(SDL_KEYDOWN, SDLK_BACKSPACE);
  run(1);
  clickElement("PersonalityPlusButton");
  run(1);
  ASSERT_TRUE(ads().interstitialShowing());
  for (int k = 0; k < 60; ++k) {
    key(SDL_KEYDOWN, SDLK_BACKSPACE, true);
    run(1);
  }
  EXPECT_TRUE(ads().interstitialShowing());
  key(SDL_KEYUP, SDLK_BACKSPACE);
  key(SDL_KEYDOWN, SDLK_BACKSPACE);
  run(1);
  EXPECT_FALSE(ads().interstitialShowing());
}

TEST_F(SdlWindow, TheBannerFollowsTheWindowWhenItIsResized) {
  toMenuWithAds();
  for (const SDL_Point size : {SDL_Point{640, 360}, SDL_Point{1200, 700}, SDL_Point{1600, 600},
                               SDL_Point{480, 800}, SDL_Point{1280, 720}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    SDL_SetWindowSize(window_, size.x, size.y);
    run(2);
    int w = 0, h = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(renderer_, &w, &h), 0);
    ASSERT_EQ(w, size.x);
    const RectCmd b = ads().bannerRect();
    EXPECT_NEAR(b.x + b.w / 2, w / 2.0, 1) << "centred";
    EXPECT_NEAR(b.y + b.h, h, 1) << "on the bottom edge";
    EXPECT_GE(b.x, 0);
    EXPECT_LE(b.x + b.w, w + 0.5);
    // And drawn there: the banner's yellow just above the bottom edge, in the middle.
    EXPECT_EQ(pixel(w / 2 - static_cast<int>(b.w / 4), h - static_cast<int>(b.h / 2) + 2) & 0xFFFFFF, 0xFDE68Au);
  }
}

TEST_F(SdlWindow, MinimisedTheAppStandsStillAndGoesOnWhenRestored) {
  toMenuWithAds();
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  run(1);
  ASSERT_TRUE(app_->paused());
  const auto frames = rt().frameCount();
  run(30);
  EXPECT_EQ(rt().frameCount(), frames);
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  run(3);
  EXPECT_FALSE(app_->paused());
  EXPECT_EQ(rt().frameCount(), frames + 3);
}

}  // namespace
}  // namespace sel
