#pragma once
// The SDL window under test, driven by SDL events pushed into its queue: the offscreen video
// driver, dummy audio and SDL's software renderer, so it runs anywhere without a display. The
// app is put together as main does it, with an AdTap between it and the simulated ad service,
// and with cards saved into a folder of the test's own (never the user's pictures).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/assembly.h"
#include "app/assets.h"
#include "monkey/invariants.h"
#include "platform/recording/recording.h"
#include "platform/sdl/sdl_window.h"
#include "temp_folder.h"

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
    sharing_ = std::make_unique<SdlSharing>(*fonts_, assetDir() / "sprites", pictures_.path());
    const Services window = app_->services();
    assembly_ = std::make_unique<AppAssembly>(Services{window.audio, links_, window.device, *sharing_}, *tap_, *fonts_);
    app_->attach(assembly_->runtime());
    assembly_->start();
  }
  // A fresh app in a fresh window, as at the start of the test.
  void reopen() {
    TearDown();
    SetUp();
  }
  void TearDown() override {
    expectWholeCards();
    assembly_.reset();
    tap_.reset();
    sharing_.reset();
    app_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  // Every card a test saved is a whole PNG.
  void expectWholeCards() const {
    for (const auto& e : std::filesystem::directory_iterator(pictures_.path())) {
      std::ifstream in(e.path(), std::ios::binary);
      const std::string png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      EXPECT_TRUE(png.size() > 20 && png.compare(0, 4, "\x89PNG") == 0 && png.compare(png.size() - 8, 4, "IEND") == 0)
          << e.path() << " is not a whole card";
    }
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
    const Letterbox l = rt().letterbox(static_cast<float>(w), static_cast<float>(h));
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
  // The window's pixels as NAME.png, to be looked at.
  void keepShot(const std::string& name) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(shot, nullptr);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
    EXPECT_EQ(IMG_SavePNG(shot, (name + ".png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(shot);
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
  test::TempFolder pictures_{"selvarin-pictures"};
  std::unique_ptr<SdlSharing> sharing_;
  std::unique_ptr<AdTap> tap_;
  std::unique_ptr<AppAssembly> assembly_;
};

}  // namespace sel
