#pragma once
// The SDL window under test, driven by SDL events pushed into its queue: the offscreen video
// driver, dummy audio and SDL's software renderer, so it runs anywhere without a display. The
// app is put together as main does it, with an AdTap between it and the simulated ad service.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "app/assembly.h"
#include "app/assets.h"
#include "monkey/invariants.h"
#include "platform/recording/recording.h"
#include "platform/sdl/sdl_window.h"

namespace sel {

class SdlWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // The window's pixels stay in memory: no GL library is loaded to show them.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("SELVARIN", 0, 0, 1280, 720, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    // Put together as main does it: the window's services under the app.
    fonts_ = std::make_unique<FontSet>(assetDir() / "fonts");
    app_ = std::make_unique<WindowedApp>(window_, renderer_, *fonts_, SdlAssets{assetDir() / "sprites", soundDir()}, true);
    // The tap passes every ad call through unchanged; the soak reads what went by. Links are
    // recorded rather than handed to the desktop, which would start a browser for each.
    tap_ = std::make_unique<AdTap>(app_->adService());
    const Services window = app_->services();
    assembly_ = std::make_unique<AppAssembly>(Services{window.audio, links_, window.device, window.sharing}, *tap_, *fonts_);
    app_->attach(assembly_->runtime());
    assembly_->start();
  }
  // A fresh app in a fresh window, as at the start of the test.
  void reopen() {
    TearDown();
    SetUp();
  }
  void TearDown() override {
    assembly_.reset();
    tap_.reset();
    app_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  void run(int frames) {
    app_->pumpEvents();
    app_->frames(frames);
  }
  Runtime& rt() { return assembly_->runtime(); }
  SimulatedAdService& ads() { return app_->simulatedAds(); }

  // Window coordinates of a design point, for the window's size now.
  SDL_Point windowPoint(float x, float y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Letterbox l = letterboxFor(static_cast<float>(w), static_cast<float>(h));
    return {static_cast<int>(x * l.scale + l.offX), static_cast<int>(y * l.scale + l.offY)};
  }
  const Element* element(std::string_view cls) {
    for (const auto& e : rt().elements()) {
      if (e->className() == cls) return e.get();
    }
    return nullptr;
  }

  void mouse(Uint32 type, SDL_Point p) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = p.x;
    e.button.y = p.y;
    SDL_PushEvent(&e);
  }
  void click(SDL_Point p) {
    mouse(SDL_MOUSEBUTTONDOWN, p);
    mouse(SDL_MOUSEBUTTONUP, p);
  }
  void clickElement(std::string_view cls) {
    const Element* e = element(cls);
    ASSERT_NE(e, nullptr) << cls << " on " << rt().currentScreen();
    const Box b = e->box();
    click(windowPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2));
  }
  void finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    SDL_PushEvent(&e);
  }
  void key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
  }
  void windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(window_);
    SDL_PushEvent(&e);
  }

  // From the splash to the menu, with the interstitial loaded and the banner in place.
  void toMenuWithAds() {
    for (int k = 0; k < 400 && !(rt().currentScreen() == "menu" && ads().bannerOnShow() &&
                                  ads().interstitialStatus() == "Ready"); ++k) {
      run(1);
    }
    ASSERT_EQ(rt().currentScreen(), "menu");
    ASSERT_TRUE(ads().bannerOnShow());
  }
  // The ad's close control, in window coordinates.
  SDL_Point closeControl() {
    DrawList list;
    Canvas c(list, rt().layouts());
    ads().draw(c);
    for (const DrawCmd& d : list) {
      if (d.kind == DrawCmd::Kind::Text && d.text.text == "TUTUP") {
        return {static_cast<int>(d.text.lines[0].x + d.text.lines[0].width / 2),
                static_cast<int>(d.text.lines[0].baseline - 8)};
      }
    }
    ADD_FAILURE() << "no close control drawn";
    return {0, 0};
  }
  // A digest of every pixel of the window.
  std::uint64_t pictureDigest() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
    std::uint64_t d = 1469598103934665603ull;
    for (const std::uint32_t p : px) d = (d ^ (p & 0xFFFFFF)) * 1099511628211ull;
    return d;
  }
  std::uint32_t pixel(int x, int y) {
    std::uint32_t p = 0;
    const SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    return p & 0xFFFFFF;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FontSet> fonts_;
  std::unique_ptr<WindowedApp> app_;
  RecordingBrowser links_;
  std::unique_ptr<AdTap> tap_;
  std::unique_ptr<AppAssembly> assembly_;
};

}  // namespace sel
