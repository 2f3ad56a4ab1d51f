#include "platform/sdl/sdl_window.h"

#include <cmath>
#include <optional>


namespace sel {
namespace {

std::optional<Key> keyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::Ctrl;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return Key::Minus;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::Shift;
    case SDLK_LEFT: return Key::Left;
    case SDLK_UP: return Key::Up;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_DOWN: return Key::Down;
    default: break;
  }
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<Key>(static_cast<int>(Key::Digit1) + (k - SDLK_KP_1));
  if (k == SDLK_KP_0) return Key::Digit0;
  return std::nullopt;
}

}  // namespace

WindowedApp::WindowedApp(SDL_Window* w, SDL_Renderer* r, const FontSet& fonts, const SdlAssets& assets,
                         bool ads, SimulatedAdOptions adOptions)
    : window_(w),
      fonts_(fonts),
      audio_(assets.sounds),
      device_(r),
      sharing_(fonts, assets.sprites),
      simulated_(device_.displayWidth(), device_.displayHeight(), adOptions),
      ads_(ads ? static_cast<AdService&>(simulated_) : static_cast<AdService&>(none_)),
      adsOn_(ads),
      renderer_(r, fonts, assets.sprites),
      sdl_(r),
      toX_(w),
      overlay_(ads ? &simulated_ : nullptr) {
  SDL_RendererInfo info{};
  keepsPicture_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  presenter_.setKeepsPicture(keepsPicture_);
}

// Logic runs at 60 steps a second of logic time, but only the steps in which something can
// change are run: the loop sleeps until the next of them is due or an event comes, and counts
// the steps it slept through on waking. An event runs its step at once rather than at the next
// tick, unless the step before it already ran early. A picture is drawn only when something in
// it changed.
int WindowedApp::run() {
  FrameClock clock;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  while (!quit_) {
    pumpEvents();
    if (quit_) break;
    if (paused_) {
      SDL_WaitEvent(nullptr);
      clock.reset();
      last = SDL_GetPerformanceCounter();
      continue;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    int steps = clock.advance(static_cast<double>(now - last) / freq);
    last = now;
    if (steps == 0 && woken_ && clock.stepEarly()) steps = 1;
    elapse(steps, FrameClock::kMaxStepsAtOnce);
    present();
    sleep(clock, last);
  }
  // The window goes at once: what is left to do (the music's device lets its last buffers
  // drain, up to a second and a half) is done out of sight.
  SDL_HideWindow(window_);
  return 0;
}

// Until the next step that is due, counted from `since`, or until an event arrives (it stays in
// the queue for the next turn); with nothing due, until an event. An event that could not run
// its step early waits for the moment it may.
void WindowedApp::sleep(const FrameClock& clock, Uint64 since) {
  double until = 0;
  if (woken_) {
    until = clock.untilEarlyStep();
  } else if (const Due due = stepsUntilChange()) {
    until = clock.untilNextStep() + (*due - 1) * FrameClock::kStep;
  } else {
    SDL_WaitEvent(nullptr);
    return;
  }
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const double left = until - static_cast<double>(SDL_GetPerformanceCounter() - since) / freq;
  // Rounded up: a wake a little late finds its step due, one a little early would sleep again.
  const int ms = static_cast<int>(std::ceil(left * 1000));
  if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

void WindowedApp::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

void WindowedApp::frames(int n) {
  for (int k = 0; k < n && !paused_; ++k) logicFrame();
  present();
}

// The input that came goes to the last of the steps: it arrived after the others were due.
void WindowedApp::elapse(int steps, int maxFull) {
  if (steps <= 0 || paused_) return;
  std::vector<InputEvent> arrived;
  arrived.swap(input_);
  const bool woken = woken_ || !arrived.empty();
  woken_ = false;
  const auto skip = [this](int n) {
    if (rt_) rt_->skipSteps(n);
    if (!adsOn_) return;
    int w = 0, h = 0;
    outputSize(w, h);
    simulated_.setDisplay(w, h);
    for (int k = 0; k < n; ++k) simulated_.advance(FrameClock::kStep);
  };
  const int before = woken ? steps - 1 : steps;
  const int ran = runDueSteps(before, [this] { return stepsUntilChange(); }, skip, [this] { logicFrame(); }, maxFull);
  if (!woken) return;
  input_.insert(input_.end(), arrived.begin(), arrived.end());
  if (ran < maxFull) logicFrame();
  woken_ = !input_.empty();
}

// Nothing stalls here: every step that is due runs.
void WindowedApp::rest(int n) {
  elapse(n, n);
  present();
}

// The app's own answer, and the window's: an event waiting for its step, an ad load under way or
// a record to hand over.
Due WindowedApp::stepsUntilChange() {
  if (!rt_) return std::nullopt;
  return nextStepDue(rt_->stepsUntilChange(), woken_ || !input_.empty(), adsOn_ && simulated_.eventsOnTheirWay());
}

// The ad service learns the display's size before the frame, so that the controller can place
// the banner for it.
void WindowedApp::logicFrame() {
  int w = 0, h = 0;
  outputSize(w, h);
  simulated_.setDisplay(w, h);
  if (adsOn_) simulated_.advance(FrameClock::kStep);
  if (rt_) rt_->frame(input_);
  input_.clear();
  woken_ = false;
  overlayChanged();
  audio_.idle();
}

void WindowedApp::outputSize(int& w, int& h) const {
  if (outputW_ < 0) {
    outputW_ = outputH_ = 0;
    if (SDL_GetRendererOutputSize(sdl_, &outputW_, &outputH_) != 0) outputW_ = outputH_ = 0;
  }
  w = outputW_;
  h = outputH_;
}

// The presenter says what changed since the picture on show; only that is drawn and sent.
void WindowedApp::present(bool force) {
  if (!rt_) return;
  int w = 0, h = 0;
  outputSize(w, h);
  adLayer_.clear();
  if (adsOn_) {
    Canvas c(adLayer_, rt_->layouts());
    simulated_.draw(c);
  }
  if (force) presenter_.invalidate();
  const Picture picture{rt_->drawList(), rt_->bannerStrip(), adLayer_, w, h};
  if (!presenter_.differs(picture)) return;
  const std::optional<Redraw> redraw = presenter_.plan(picture, fonts_);
  presenter_.shown(picture);
  if (!redraw) return;
  const SDL_Rect area{redraw->area.x, redraw->area.y, redraw->area.w, redraw->area.h};
  renderer_.fitAbove(picture.bannerStrip);
  renderer_.render(rt_->drawList(), w, h, &area);
  renderer_.renderPixels(adLayer_, &area);
  show(area);
  ++presents_;
  redrawn_ = static_cast<long>(area.w) * area.h;
}

// SDL's software renderer draws into the window's own surface: only the part drawn again is
// sent to the window system (a small animation is a small copy, not the whole window).
void WindowedApp::show(const SDL_Rect& area) {
  if (keepsPicture_ && SDL_RenderFlush(sdl_) == 0) {
    if (toX_.available() && toX_.send(SDL_GetWindowSurface(window_), area)) return;
    if (SDL_UpdateWindowSurfaceRects(window_, &area, 1) == 0) return;
  }
  SDL_RenderPresent(sdl_);
}

// Window coordinates to output pixels (they differ on high-density displays).
SDL_FPoint WindowedApp::pixel(float wx, float wy) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  outputSize(ow, oh);
  const float sx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1;
  const float sy = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1;
  return {wx * sx, wy * sy};
}

DesignPoint WindowedApp::designPoint(float wx, float wy) const {
  const SDL_FPoint p = pixel(wx, wy);
  int w = 0, h = 0;
  outputSize(w, h);
  return presenter_.toDesign(p.x, p.y, w, h);
}

// When the ad layer begins or stops taking the input, the app lets go of what is held; so does
// the finger that played.
void WindowedApp::overlayChanged() {
  if (overlay_.follow(input_)) fingerDown_ = false;
}

// While the ad layer takes the input it gets every touch and key (the SDL mouse made from a
// touch, and the touch made from the mouse, go nowhere), in output pixels.
bool WindowedApp::toOverlay(const SDL_Event& e) {
  if (!overlay_.capturing()) return false;
  if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
    const SDL_FPoint p = pixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    overlay_.route({InputEvent::Type::PointerUp, p.x, p.y});
  }
  if (e.type == SDL_FINGERUP && e.tfinger.touchId != SDL_MOUSE_TOUCHID) {
    int ow = 0, oh = 0;
    outputSize(ow, oh);
    overlay_.route({InputEvent::Type::PointerUp, e.tfinger.x * static_cast<float>(ow), e.tfinger.y * static_cast<float>(oh)});
  }
  if (e.type == SDL_KEYDOWN) {
    if (const auto k = keyOf(e.key.keysym.sym)) overlay_.route({InputEvent::Type::KeyDown, 0, 0, *k}, e.key.repeat != 0);
  }
  overlayChanged();
  return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
         e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION ||
         e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
}

void WindowedApp::setPaused(bool p) {
  if (p == paused_) return;
  paused_ = p;
  soundAway();
}

// Sound waits while the window is minimised, hidden or in the background.
void WindowedApp::soundAway() {
  if (paused_ || hidden_) audio_.pauseAll();
  else audio_.resumeAll();
}

void WindowedApp::pointer(InputEvent::Type type, float wx, float wy) {
  const DesignPoint p = designPoint(wx, wy);
  input_.push_back({type, p.x, p.y});
}

// Touch arrives as finger events; SDL's mouse events made from them (and its touches made from
// the mouse) are left out, so that each touch counts once. One finger plays at a time.
void WindowedApp::handle(const SDL_Event& e) {
  // Any event may change something (a resize moves the banner): its step runs.
  woken_ = true;
  if (toOverlay(e)) return;
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_APP_WILLENTERBACKGROUND: setPaused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: setPaused(false); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      outputW_ = -1;
      toX_.surfaceMayChange();
      break;
    case SDL_WINDOWEVENT:
      outputW_ = -1;  // the size may have changed, and with it the window's surface
      toX_.surfaceMayChange();
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) setPaused(true);
      if (e.window.event == SDL_WINDOWEVENT_RESTORED) setPaused(false);
      if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_SHOWN) {
        hidden_ = e.window.event == SDL_WINDOWEVENT_HIDDEN;
        soundAway();
      }
      // What the window showed may be gone: the next picture is drawn whole.
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: presenter_.invalidate(); break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
      pointer(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
              static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      pointer(InputEvent::Type::PointerMove, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      if (e.type == SDL_FINGERDOWN) {
        if (fingerDown_) break;
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
      } else if (!fingerDown_ || e.tfinger.fingerId != finger_) {
        break;
      }
      if (e.type == SDL_FINGERUP) fingerDown_ = false;
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window_, &ww, &wh);
      const auto type = e.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                        : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                 : InputEvent::Type::PointerMove;
      pointer(type, e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) break;
      if (auto k = keyOf(e.key.keysym.sym)) {
        input_.push_back({e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, 0, 0, *k});
      }
      break;
    default: break;
  }
}

}  // namespace sel
