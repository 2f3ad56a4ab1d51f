#pragma once
// The app in an SDL window: real SDL events in, frames out. The run loop keeps the logic to 60
// frames per second of logic time, and sleeps through the frames in which nothing can change
// (engine/rest.h); a test drives the same object with pushed SDL events and frames of its own
// (the SDL-event harness), or through the same resting path with rest().
// Implements: mouse (left button), touch (the first finger), keys, window resize, minimise and
// restore, the app going to the background; result cards kept as PNGs (sdl_share.h); the simulated ad service's layer above the app and
// its interstitial, which takes every touch and the Back key while it is up.
// Does not: multi-touch gestures (the app has none).
#include <SDL.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/frame_clock.h"
#include "engine/overlay.h"
#include "engine/presenter.h"
#include "engine/rest.h"
#include "engine/runtime.h"
#include "engine/services.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_services.h"
#include "platform/sdl/sdl_share.h"
#include "platform/sdl/x11_window_copy.h"
#include "platform/simulated/simulated_ad_service.h"
#include "text/font_set.h"

namespace sel {

struct SdlAssets {
  std::filesystem::path sprites;
  std::filesystem::path sounds;
};

class WindowedApp {
 public:
  // With `ads` false the app runs without any advertising.
  WindowedApp(SDL_Window* window, SDL_Renderer* renderer, const FontSet& fonts, const SdlAssets& assets,
              bool ads, SimulatedAdOptions adOptions = {});

  // What the app is made over, and then the app it shows (before the first frame).
  [[nodiscard]] Services services() noexcept { return {audio_, browser_, device_, sharing_}; }
  [[nodiscard]] AdService& adService() noexcept { return ads_; }
  void attach(Runtime& rt) noexcept { rt_ = &rt; }

  // Until the window is closed.
  int run();

  // For the harness: every SDL event waiting, then `n` logic frames (none while paused), then
  // the picture, presented if it changed.
  void pumpEvents();
  void frames(int n);
  // `n` steps of logic time as the run loop spends them (only those in which something can
  // change run; the events that came go to the last), then the picture as frames() presents it.
  void rest(int n);
  // Steps from now until something can change, the ad service's loads and records included.
  [[nodiscard]] Due stepsUntilChange();
  // Draws and presents the picture when it differs from the one on show, or always with `force`;
  // on a renderer that keeps its picture, only the part that changed is drawn again.
  void present(bool force = false);
  // How many pictures were presented, and how many pixels the last one drew again (for tests and
  // measurements).
  [[nodiscard]] long presents() const noexcept { return presents_; }
  [[nodiscard]] long lastRedrawnPixels() const noexcept { return redrawn_; }

  [[nodiscard]] SimulatedAdService& simulatedAds() noexcept { return simulated_; }
  [[nodiscard]] bool paused() const noexcept { return paused_; }
  [[nodiscard]] bool quit() const noexcept { return quit_; }

 private:
  SDL_FPoint pixel(float wx, float wy) const;
  DesignPoint designPoint(float wx, float wy) const;
  void logicFrame();
  void sleep(const FrameClock& clock, Uint64 since);
  void elapse(int steps, int maxFull);
  void pointer(InputEvent::Type type, float wx, float wy);
  bool toOverlay(const SDL_Event& e);
  void overlayChanged();
  void setPaused(bool p);
  void soundAway();
  void show(const SDL_Rect& area);
  void outputSize(int& w, int& h) const;
  void handle(const SDL_Event& e);

  SDL_Window* window_;
  const FontSet& fonts_;
  SdlAudio audio_;
  SdlBrowser browser_;
  SdlDevice device_;
  SdlSharing sharing_;
  SimulatedAdService simulated_;
  NullAdService none_;
  AdService& ads_;
  bool adsOn_;
  Runtime* rt_ = nullptr;
  SdlRenderer renderer_;
  SDL_Renderer* sdl_;
  std::vector<InputEvent> input_;
  DrawList adLayer_;
  // What is on show and what to draw again. SDL's software renderer draws into the window
  // itself and keeps the picture between presents; others do not.
  Presenter presenter_;
  bool keepsPicture_ = false;
  X11WindowCopy toX_;  // the changed part straight to an X server, where there is one
  // The output's size in pixels, asked of SDL once and again only after a window event (a
  // resize, a move to another display) says it may have changed.
  mutable int outputW_ = -1, outputH_ = -1;
  long presents_ = 0, redrawn_ = 0;
  OverlayInput overlay_;         // the ad layer's claim on the input
  SDL_FingerID finger_ = 0;      // the finger that plays, while one is down
  bool fingerDown_ = false;
  bool paused_ = false;
  bool hidden_ = false;  // unmapped: sound waits, the loop goes on
  bool quit_ = false;
  bool woken_ = false;  // an event came since the last step: the next step must run
};

}  // namespace sel
