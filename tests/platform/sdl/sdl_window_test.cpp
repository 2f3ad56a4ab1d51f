// The SDL window itself, driven by SDL events pushed into its queue (tests/support/sdl_harness.h).
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "sdl_harness.h"

#include <cstdlib>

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

// A still screen costs no drawing at all; a change redraws only its part, and that part drawn
// again gives the same pixels as the whole picture drawn anew.
TEST_F(SdlWindow, OnlyWhatChangedIsDrawnAndItLooksTheSameAsAWholeFrame) {
  toMenuWithAds();
  clickElement("MbtiButton");
  run(2);
  ASSERT_EQ(rt().currentScreen(), "r_tes_mbti");
  ASSERT_TRUE(ads().interstitialShowing());
  key(SDL_KEYDOWN, SDLK_BACKSPACE);  // the ad the tap brought up
  key(SDL_KEYUP, SDLK_BACKSPACE);
  run(2);
  ASSERT_FALSE(ads().interstitialShowing());
  rt().dialogs().answer(Dialogs::Button::Ok);
  run(2);
  const long presents = app_->presents();
  run(120);
  EXPECT_EQ(app_->presents(), presents) << "the still test screen was drawn again";

  // A press on an answer box grows it: a small part of the window is drawn again.
  const Element* box = element("MbtiAnswerBoxA");
  ASSERT_NE(box, nullptr);
  mouse(SDL_MOUSEBUTTONDOWN, windowPoint(box->x, box->y));
  run(1);
  ASSERT_EQ(app_->presents(), presents + 1);
  EXPECT_LT(app_->lastRedrawnPixels(), 1280L * 720 / 2);
  const auto pixels = [this] {
    std::vector<std::uint32_t> out(1280 * 720);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), 1280 * 4);
    return out;
  };
  const std::vector<std::uint32_t> partial = pixels();
  app_->present(true);
  EXPECT_EQ(app_->lastRedrawnPixels(), 1280L * 720);
  const std::vector<std::uint32_t> whole = pixels();
  std::size_t differing = 0;
  for (std::size_t k = 0; k < whole.size(); ++k) differing += partial[k] != whole[k] ? 1 : 0;
  EXPECT_EQ(differing, 0u);
  mouse(SDL_MOUSEBUTTONUP, windowPoint(0, 0));
  run(1);
}

// Every key the app knows, from each SDL key that stands for it; a platform repeat is no press,
// and a key the app does not know is nothing.
TEST_F(SdlWindow, EachSdlKeyArrivesAsTheAppsKey) {
  struct Case {
    SDL_Keycode sdl;
    Key key;
  };
  std::vector<Case> cases{
      {SDLK_BACKSPACE, Key::Back}, {SDLK_AC_BACK, Key::Back},   {SDLK_SPACE, Key::Space},
      {SDLK_LCTRL, Key::Ctrl},     {SDLK_RCTRL, Key::Ctrl},     {SDLK_RETURN, Key::Enter},
      {SDLK_KP_ENTER, Key::Enter}, {SDLK_ESCAPE, Key::Escape},  {SDLK_MINUS, Key::Minus},
      {SDLK_TAB, Key::Tab},        {SDLK_LSHIFT, Key::Shift},   {SDLK_RSHIFT, Key::Shift},
      {SDLK_LEFT, Key::Left},      {SDLK_UP, Key::Up},          {SDLK_RIGHT, Key::Right},
      {SDLK_DOWN, Key::Down},
      {SDLK_KP_MINUS, Key::Minus}, {SDLK_KP_0, Key::Digit0},
  };
  for (int d = 0; d <= 9; ++d) {
    cases.push_back({SDLK_0 + d, static_cast<Key>(static_cast<int>(Key::Digit0) + d)});
    if (d > 0) cases.push_back({SDLK_KP_1 + d - 1, static_cast<Key>(static_cast<int>(Key::Digit0) + d)});
  }
  run(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.sdl));
    key(SDL_KEYDOWN, c.sdl);
    run(1);
    EXPECT_TRUE(rt().keyHeld(c.key));
    key(SDL_KEYUP, c.sdl);
    run(1);
    EXPECT_FALSE(rt().keyHeld(c.key));
  }
  key(SDL_KEYDOWN, SDLK_SPACE, true);  // a repeat with no press before it
  key(SDL_KEYDOWN, SDLK_a);
  run(1);
  for (int k = 0; k < kKeyCount; ++k) EXPECT_FALSE(rt().keyHeld(static_cast<Key>(k))) << k;
}

// A point of the window reaches the app as the design point under it, bars and all: for windows
// wider and taller than the design, a click or a touch two pixels inside a button's corner
// presses it, two pixels outside does not.
TEST_F(SdlWindow, WindowPointsBecomeDesignPointsAcrossTheLetterbox) {
  toMenuWithAds();
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1280, 720}, Size{1600, 600}, Size{700, 1000}, Size{1000, 700}}) {
    SDL_SetWindowSize(window_, size.w, size.h);
    run(1);
    const Letterbox l = rt().letterbox(static_cast<float>(size.w), static_cast<float>(size.h));
    for (const char* cls : {"TypeBrowserButton", "MbtiButton"}) {
      const Element* e = element(cls);
      ASSERT_NE(e, nullptr);
      const float idle = e->xscale;
      const Box b = e->box();
      struct Probe {
        const char* what;
        float x, y;  // window pixels
        bool inside;
      };
      const float left = b.left * l.scale + l.offX, top = b.top * l.scale + l.offY;
      const float right = b.right * l.scale + l.offX, bottom = b.bottom * l.scale + l.offY;
      const std::vector<Probe> probes{
          {"inside the top left", std::ceil(left) + 2, std::ceil(top) + 2, true},
          {"left of it", std::floor(left) - 2, std::ceil(top) + 2, false},
          {"above it", std::ceil(left) + 2, std::floor(top) - 2, false},
          {"inside the bottom right", std::floor(right) - 2, std::floor(bottom) - 2, true},
          {"right of it", std::ceil(right) + 2, std::floor(bottom) - 2, false},
          {"below it", std::floor(right) - 2, std::ceil(bottom) + 2, false},
      };
      for (const Probe& p : probes) {
        for (const bool touch : {false, true}) {
          SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " " << cls << " " << p.what
                                          << (touch ? " by touch" : " by mouse"));
          if (touch) {
            finger(SDL_FINGERDOWN, 3, p.x / static_cast<float>(size.w), p.y / static_cast<float>(size.h));
          } else {
            mouse(SDL_MOUSEBUTTONDOWN, {static_cast<int>(p.x), static_cast<int>(p.y)});
          }
          run(1);
          EXPECT_EQ(e->xscale > idle, p.inside);
          // Let go over nothing that acts: the top left corner of the window.
          if (touch) {
            finger(SDL_FINGERUP, 3, 0, 0);
          } else {
            mouse(SDL_MOUSEBUTTONUP, {0, 0});
          }
          run(1);
          ASSERT_EQ(rt().currentScreen(), "menu");
          ASSERT_FLOAT_EQ(e->xscale, idle);
        }
      }
    }
  }
}

// While the interstitial is up it has every touch and key: the button under it is not pressed,
// Space does not reach the app, a touch on its close control closes it; then the app hears the
// next click again.
TEST_F(SdlWindow, WhileTheInterstitialIsUpItTakesEveryTouchAndKey) {
  toMenuWithAds();
  clickElement("BannerElement");
  run(1);
  ASSERT_TRUE(ads().interstitialShowing());
  const Element* info = element("InfoButton");
  ASSERT_NE(info, nullptr);
  const float idle = info->xscale;
  const SDL_Point onInfo = windowPoint(info->x, info->y);
  mouse(SDL_MOUSEBUTTONDOWN, onInfo);
  finger(SDL_FINGERDOWN, 4, static_cast<float>(onInfo.x) / 1280, static_cast<float>(onInfo.y) / 720);
  key(SDL_KEYDOWN, SDLK_SPACE);
  run(1);
  EXPECT_FLOAT_EQ(info->xscale, idle) << "the button under the ad was pressed";
  EXPECT_FALSE(rt().keyHeld(Key::Space));
  mouse(SDL_MOUSEBUTTONUP, onInfo);
  finger(SDL_FINGERUP, 4, static_cast<float>(onInfo.x) / 1280, static_cast<float>(onInfo.y) / 720);
  key(SDL_KEYUP, SDLK_SPACE);
  run(1);
  EXPECT_EQ(rt().currentScreen(), "menu");
  ASSERT_TRUE(ads().interstitialShowing()) << "only its close control closes it";

  const SDL_Point close = closeControl();
  finger(SDL_FINGERDOWN, 5, static_cast<float>(close.x) / 1280, static_cast<float>(close.y) / 720);
  finger(SDL_FINGERUP, 5, static_cast<float>(close.x) / 1280, static_cast<float>(close.y) / 720);
  run(1);
  EXPECT_FALSE(ads().interstitialShowing()) << "a touch on the close control";
  EXPECT_EQ(rt().currentScreen(), "menu");
  run(2);
  clickElement("InfoButton");
  run(1);
  EXPECT_EQ(rt().currentScreen(), "r_help");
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

// In the window the banner covers nothing of the app: on the menu, a result and the advice page
// it leads to, at a landscape window, a phone's landscape and a portrait window, the banner's
// middle shows the banner's own colour and the design ends above it. With
// SELVARIN_WINDOW_SHOTS=DIR the windows are kept as PNGs there, to be looked at.
TEST_F(SdlWindow, TheBannerCoversNothingOfTheApp) {
  toMenuWithAds();
  const char* dir = std::getenv("SELVARIN_WINDOW_SHOTS");
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1280, 720}, Size{915, 412}, Size{412, 915}, Size{2400, 1080}, Size{1440, 1080}}) {
    SDL_SetWindowSize(window_, size.w, size.h);
    for (const char* screen : {"menu", "r_hasil", "r_saranDanKerja"}) {
      SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " " << screen);
      rt().goToScreen(screen == std::string("r_saranDanKerja") ? "r_hasil" : screen);
      run(60);  // the banner loads anew on each screen that holds one
      if (screen == std::string("r_saranDanKerja")) {
        assembly_->app().state.hasil = "ENTP";
        rt().goToScreen(screen);
        run(2);
      }
      ASSERT_TRUE(ads().bannerOnShow());
      app_->present(true);
      const RectCmd b = ads().bannerRect();
      EXPECT_EQ(pixel(static_cast<int>(b.x + b.w / 2), static_cast<int>(b.y + b.h - 6)), 0xFDE68Au);
      const Letterbox l = rt().letterbox(static_cast<float>(size.w), static_cast<float>(size.h));
      EXPECT_LE(l.offY + kDesignHeight * l.scale, b.y + 0.5f);
      if (dir) keepShot(std::string(dir) + "/" + screen + "_" + std::to_string(size.w) + "x" + std::to_string(size.h));
    }
  }
  // With the shots: the focus ring on each control of the menu, in the first window.
  if (!dir) return;
  SDL_SetWindowSize(window_, 1280, 720);
  rt().goToScreen("menu");
  run(60);
  for (std::size_t k = 0; k < rt().semantics().controls().size(); ++k) {
    key(SDL_KEYDOWN, SDLK_TAB);
    key(SDL_KEYUP, SDLK_TAB);
    run(1);
    app_->present(true);
    keepShot(std::string(dir) + "/focus_" + std::to_string(k + 1));
  }
}

// The same SDL events twice: once with every frame run, once on the resting loop, which runs only
// the frames in which something can change. What the app keeps and the window shows must be the
// same at each input and at the end; the ads load and show on their own timers meanwhile.
TEST_F(SdlWindow, TheRestingLoopShowsWhatSteppingEveryFrameShows) {
  struct Seen {
    std::uint64_t frame;
    std::string screen, state;
    std::uint64_t picture;
    bool interstitial;
    bool operator==(const Seen&) const = default;
    [[nodiscard]] std::string text() const {
      return "frame " + std::to_string(frame) + " " + screen + " picture " + std::to_string(picture) +
             (interstitial ? " ad" : "") + " " + state;
    }
  };
  using Act = std::function<void()>;
  const auto clickOn = [this](std::string cls, int k = 1) -> Act {
    return [this, cls, k] {
      int seen = 0;
      for (const auto& e : rt().elements()) {
        if (e->className() != cls || ++seen != k) continue;
        const Box b = e->box();
        click(windowPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2));
      }
    };
  };
  const auto press = [this](SDL_Keycode k) -> Act {
    return [this, k] {
      key(SDL_KEYDOWN, k);
      key(SDL_KEYUP, k);
    };
  };
  const std::vector<std::pair<int, Act>> script{
      {240, clickOn("InfoButton")},  {100, clickOn("NextArrow")},     {150, clickOn("MenuButton")},
      {300, clickOn("MbtiButton")},  {40, press(SDLK_BACKSPACE)},    {60, clickOn("MbtiButton")},
      {30, press(SDLK_RETURN)},      {20, clickOn("MbtiAnswerBoxA")}, {3, clickOn("MbtiAnswerBoxB")},
      {90, press(SDLK_BACKSPACE)},   {10, press(SDLK_TAB)},          {5, press(SDLK_RETURN)},  // YA
      {200, clickOn("TypeBrowserButton")},
      {50, clickOn("TypeButton", 3)}, {120, clickOn("NextArrow")},   {400, nullptr},
  };
  const auto look = [this] {
    return Seen{rt().frameCount(), rt().currentScreen(), assembly_->app().state.describe(), pictureDigest(),
                ads().interstitialShowing()};
  };
  std::vector<Seen> seen[2];
  long presents[2] = {};
  for (int resting = 0; resting < 2; ++resting) {
    if (resting) reopen();
    const auto wait = [&](int n) {
      if (!resting) {
        for (int k = 0; k < n; ++k) run(1);
        return;
      }
      app_->pumpEvents();
      app_->rest(n);
    };
    for (const auto& [frames, act] : script) {
      wait(frames);
      seen[resting].push_back(look());
      if (!act) break;
      act();
      wait(1);
      seen[resting].push_back(look());
    }
    presents[resting] = app_->presents();
  }
  ASSERT_EQ(seen[1].size(), seen[0].size());
  for (std::size_t k = 0; k < seen[0].size(); ++k) {
    EXPECT_EQ(seen[1][k].text(), seen[0][k].text()) << "at point " << k;
  }
  std::set<std::string> screens;
  for (const Seen& s : seen[0]) screens.insert(s.screen);
  EXPECT_GE(screens.size(), 5u);
  EXPECT_LE(presents[1], presents[0]);
}

}  // namespace
}  // namespace sel
