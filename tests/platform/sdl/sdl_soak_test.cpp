// The SDL window under a seeded stream of synthesised SDL events: mouse (also the mouse SDL
// makes from touches), fingers, keys with repeats and releases of keys never pressed, resizes
// down to 1x1, minimise and restore, the app sent to the background and back, focus loss; the
// interstitial closed by touch and by Back. After every frame: nothing is held that is not held
// by the user, the numbers on screen are those of the state, and the ad checks of the AdTap
// (a new load after each close, no more requests than releases, the loaded banner at the
// bottom centre of the display).
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <set>

#include "sdl_harness.h"

namespace sel {
namespace {

struct KeyMap {
  SDL_Keycode code;
  Key key;
};
// The keys the window knows, written out again so that a mapping slip shows as a held key.
constexpr std::array<KeyMap, 37> kKnownKeys{{
    {SDLK_BACKSPACE, Key::Back}, {SDLK_AC_BACK, Key::Back}, {SDLK_SPACE, Key::Space},
    {SDLK_LCTRL, Key::Ctrl}, {SDLK_RCTRL, Key::Ctrl}, {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter},
    {SDLK_ESCAPE, Key::Escape}, {SDLK_MINUS, Key::Minus}, {SDLK_KP_MINUS, Key::Minus},
    {SDLK_0, Key::Digit0}, {SDLK_1, Key::Digit1}, {SDLK_2, Key::Digit2}, {SDLK_3, Key::Digit3},
    {SDLK_4, Key::Digit4}, {SDLK_5, Key::Digit5}, {SDLK_6, Key::Digit6}, {SDLK_7, Key::Digit7},
    {SDLK_8, Key::Digit8}, {SDLK_9, Key::Digit9}, {SDLK_KP_0, Key::Digit0}, {SDLK_KP_1, Key::Digit1},
    {SDLK_KP_2, Key::Digit2}, {SDLK_KP_3, Key::Digit3}, {SDLK_KP_4, Key::Digit4}, {SDLK_KP_5, Key::Digit5},
    {SDLK_KP_6, Key::Digit6}, {SDLK_KP_7, Key::Digit7}, {SDLK_KP_8, Key::Digit8}, {SDLK_KP_9, Key::Digit9},
    {SDLK_TAB, Key::Tab}, {SDLK_LSHIFT, Key::Shift}, {SDLK_RSHIFT, Key::Shift}, {SDLK_LEFT, Key::Left},
    {SDLK_UP, Key::Up}, {SDLK_RIGHT, Key::Right}, {SDLK_DOWN, Key::Down},
}};
constexpr std::array<SDL_Keycode, 3> kOtherKeys{SDLK_a, SDLK_F1, SDLK_PAGEUP};

class SdlSoak : public SdlWindow {
 protected:
  std::uint64_t below(std::uint64_t n) { return rng_() % n; }
  bool chance(double p) { return static_cast<double>(rng_() >> 11) * 0x1.0p-53 < p; }
  float unit() { return static_cast<float>(static_cast<double>(rng_() >> 11) * 0x1.0p-53); }

  void push(SDL_Event& e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  // The pointer over an element, in the window's bars, outside it, or far off.
  SDL_Point anywhere() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // On the menu, mostly what brings an interstitial up.
    if (rt().currentScreen() == "menu" && chance(0.5)) {
      static constexpr std::array<std::string_view, 4> ad{"PersonalityPlusButton", "KokologyButton", "BannerElement", "MbtiButton"};
      if (const Element* e = element(ad[below(ad.size())])) {
        const Box b = e->box();
        return windowPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2);
      }
    }
    const auto& els = rt().elements();
    if (chance(0.55) && !els.empty()) {
      const Box b = els[below(els.size())]->box();
      return windowPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    }
    if (chance(0.9)) {
      return {static_cast<int>(unit() * 1.5f * static_cast<float>(w)) - w / 4,
              static_cast<int>(unit() * 1.5f * static_cast<float>(h)) - h / 4};
    }
    constexpr std::array<int, 4> far{std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -100000, 100000};
    return {far[below(far.size())], far[below(far.size())]};
  }

  void mouseEvent() {
    SDL_Event e{};
    const std::uint64_t r = below(10);
    const SDL_Point p = anywhere();
    const bool fromTouch = chance(0.1);
    if (r < 3) {
      e.type = SDL_MOUSEMOTION;
      e.motion.x = p.x, e.motion.y = p.y;
      e.motion.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
      return push(e);
    }
    e.type = mouseDown_ ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
    if (chance(0.1)) e.type = e.type == SDL_MOUSEBUTTONUP ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = chance(0.9) ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    e.button.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    e.button.state = e.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = p.x, e.button.y = p.y;
    if (e.button.button == SDL_BUTTON_LEFT && !fromTouch) {
      mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
      if (!mouseDown_) ++releases_;
    }
    push(e);
  }

  void fingerEvent() {
    SDL_Event e{};
    const SDL_FingerID id = 1 + static_cast<SDL_FingerID>(below(3));
    const bool down = fingers_.contains(id);
    const std::uint64_t r = below(10);
    e.type = r < 3 ? SDL_FINGERMOTION : down ? SDL_FINGERUP : SDL_FINGERDOWN;
    if (r == 9) e.type = SDL_FINGERUP;  // a finger that was never down, now and then
    const bool fromMouse = chance(0.1);
    e.tfinger.touchId = fromMouse ? SDL_MOUSE_TOUCHID : 1;
    e.tfinger.fingerId = id;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const SDL_Point p = anywhere();
    e.tfinger.x = static_cast<float>(p.x) / static_cast<float>(w);
    e.tfinger.y = static_cast<float>(p.y) / static_cast<float>(h);
    if (!fromMouse && e.type == SDL_FINGERDOWN) fingers_.insert(id);
    if (!fromMouse && e.type == SDL_FINGERUP) {
      fingers_.erase(id);
      ++releases_;
    }
    push(e);
  }

  // A down for a key already down is the platform's repeat.
  void keyEvent() {
    SDL_Keycode k = chance(0.9) ? kKnownKeys[below(kKnownKeys.size())].code : kOtherKeys[below(kOtherKeys.size())];
    if (chance(0.3)) k = SDLK_BACKSPACE;
    const bool up = chance(keysDown_.contains(k) ? 0.5 : 0.15);
    SDL_Event e{};
    e.type = up ? SDL_KEYUP : SDL_KEYDOWN;
    e.key.state = up ? SDL_RELEASED : SDL_PRESSED;
    e.key.repeat = !up && keysDown_.contains(k) ? 1 : 0;
    e.key.keysym.sym = k;
    // Enter on a focused control is a tap on it.
    if (!up && !e.key.repeat && (k == SDLK_RETURN || k == SDLK_KP_ENTER)) ++releases_;
    if (up) keysDown_.erase(k);
    else keysDown_.insert(k);
    push(e);
  }

  void releaseEveryKey() {
    for (const SDL_Keycode k : keysDown_) {
      SDL_Event e{};
      e.type = SDL_KEYUP;
      e.key.state = SDL_RELEASED;
      e.key.keysym.sym = k;
      push(e);
    }
    keysDown_.clear();
  }

  void windowChange() {
    static constexpr std::array<SDL_Point, 8> sizes{{{1280, 720}, {1, 1}, {640, 360}, {480, 800},
                                                     {1600, 600}, {1, 300}, {300, 1}, {1024, 768}}};
    const std::uint64_t r = below(10);
    if (r < 5) {
      const SDL_Point s = chance(0.7) ? sizes[below(sizes.size())]
                                      : SDL_Point{1 + static_cast<int>(below(1600)), 1 + static_cast<int>(below(1000))};
      SDL_SetWindowSize(window_, s.x, s.y);
      return;
    }
    SDL_Event e{};
    if (r < 7) {
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = SDL_GetWindowID(window_);
      e.window.event = chance(0.5) ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
    } else if (r < 9) {
      e.type = chance(0.5) ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    } else {
      // SDL lets go of the keyboard when the window loses the focus.
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = SDL_GetWindowID(window_);
      e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      push(e);
      releaseEveryKey();
      e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    }
    push(e);
  }

  void closeInterstitial() {
    if (chance(0.5)) {
      if (keysDown_.contains(SDLK_BACKSPACE)) {
        key(SDL_KEYUP, SDLK_BACKSPACE);
        keysDown_.erase(SDLK_BACKSPACE);
      }
      key(SDL_KEYDOWN, SDLK_BACKSPACE);
      key(SDL_KEYUP, SDLK_BACKSPACE);
      return;
    }
    if (mouseDown_) mouse(SDL_MOUSEBUTTONUP, {0, 0});
    mouseDown_ = false;
    click(closeControl());
    releases_ += 2;
  }

  // One frame at a time, so that each frame's ad checks see that frame alone.
  // On the resting loop: each turn sleeps through what nothing changes in and runs the frame that
  // is due, as the window's run loop does.
  std::string frames(int n) {
    app_->pumpEvents();
    for (int left = n; left > 0;) {
      if (app_->paused()) return {};
      const Due due = app_->stepsUntilChange();
      const int chunk = std::min(left, due ? *due : left);
      app_->rest(chunk);
      left -= chunk;
      framesRun_ += static_cast<std::uint64_t>(chunk);
      std::array<bool, kKeyCount> held{};
      for (const KeyMap& m : kKnownKeys) {
        if (keysDown_.contains(m.code)) held[static_cast<std::size_t>(m.key)] = true;
      }
      std::string why = checkNothingHeldBeyond(rt(), held, mouseDown_ || !fingers_.empty());
      if (why.empty()) why = checkShownNumbers(rt(), assembly_->app().state);
      if (why.empty()) why = tap_->endFrame(app_->services().device, &ads(), releases_, false);
      releases_ = 0;
      if (!why.empty()) return why;
    }
    return {};
  }

  std::mt19937_64 rng_{20251224};
  std::set<SDL_Keycode> keysDown_;
  std::set<SDL_FingerID> fingers_;
  bool mouseDown_ = false;
  int releases_ = 0;  // pointer releases sent since the last frame: at most that many reach the app
  std::uint64_t framesRun_ = 0;
};

TEST_F(SdlSoak, RandomSdlEventsBreakNoInvariant) {
  toMenuWithAds();
  SimulatedAdOptions quick;
  quick.loadDelay = 0.1;
  ads().setOptions(quick);
  constexpr int kEvents = 8000;
  std::set<std::string> screens;
  std::uint64_t windowEvents = 0;
  for (int event = 0; event < kEvents; ++event) {
    const std::uint64_t r = below(100);
    if (ads().interstitialShowing() && r < 10) closeInterstitial();
    else if (r < 35) mouseEvent();
    else if (r < 60) fingerEvent();
    else if (r < 80) keyEvent();
    else if (r < 84) windowChange(), ++windowEvents;
    else if (r < 88) rt().goToScreen("menu");  // out of a long test now and then
    // The app must come back to the foreground to go on.
    if (app_->paused() && chance(0.3)) windowEvent(SDL_WINDOWEVENT_RESTORED);
    if (chance(0.6)) {
      const std::string why = frames(chance(0.9) ? 1 : 2 + static_cast<int>(below(40)));
      ASSERT_TRUE(why.empty()) << "event " << event << " on " << rt().currentScreen() << ": " << why;
    }
    screens.insert(rt().currentScreen());
    if (HasFatalFailure()) return;
  }
  const AdTap::Counts& c = tap_->counts();
  std::cout << kEvents << " SDL events (" << windowEvents << " window events), " << framesRun_ << " frames, "
            << screens.size() << " screens, " << c.records << " ad records, " << c.interstitials
            << " interstitials, " << c.closes << " closed" << std::endl;
  // A stream that never left the menu or never saw an ad would check little.
  EXPECT_GT(screens.size(), 5u);
  EXPECT_GT(c.interstitials, 0u);
  EXPECT_GT(c.closes, 0u);
}

}  // namespace
}  // namespace sel
