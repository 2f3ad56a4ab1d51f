#include "platform/sdl/sdl_app.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "ads/ad_service.h"
#include "ads/simulated_ad_service.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_services.h"
#include "script/script.h"
#include "shell/screens.h"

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
    default: break;
  }
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<Key>(static_cast<int>(Key::Digit1) + (k - SDLK_KP_1));
  if (k == SDLK_KP_0) return Key::Digit0;
  return std::nullopt;
}

bool isPhone() {
  const char* p = SDL_GetPlatform();
  return SDL_strcmp(p, "Android") == 0 || SDL_strcmp(p, "iOS") == 0;
}

}  // namespace

// --- the window -------------------------------------------------------------------------------

namespace {

class WindowedApp {
 public:
  WindowedApp(SDL_Window* w, SDL_Renderer* r, bool ads)
      : window_(w),
        fonts_(assetDir() / "fonts"),
        audio_(soundDir()),
        device_(r),
        simulated_(device_.displayWidth(), device_.displayHeight()),
        ads_(ads ? static_cast<AdService&>(simulated_) : static_cast<AdService&>(none_)),
        adsOn_(ads),
        rt_(Services{audio_, browser_, device_}, fonts_),
        app_(rt_, ads_),
        renderer_(r, fonts_, assetDir() / "sprites"),
        sdl_(r) {}

  int run() {
    rt_.setScreens(buildScreens(app_));
    rt_.start();
    constexpr Uint64 kNeverStepped = 0;
    Uint64 last = kNeverStepped;
    double pending = 0;
    const double tick = 1.0 / kFramesPerSecond;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!quit_) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) handle(e);
      if (paused_) {
        SDL_WaitEvent(nullptr);
        last = kNeverStepped;
        continue;
      }
      const Uint64 now = SDL_GetPerformanceCounter();
      pending += last == kNeverStepped ? tick : static_cast<double>(now - last) / freq;
      last = now;
      // Logic steps at 60 per second whatever the display does; a long stall drops frames.
      int w = 0, h = 0;
      SDL_GetRendererOutputSize(sdl_, &w, &h);
      simulated_.setDisplay(w, h);
      for (int steps = 0; pending >= tick && steps < 5; ++steps, pending -= tick) {
        if (adsOn_) simulated_.advance(tick);
        rt_.frame(input_);
        input_.clear();
      }
      if (pending > tick) pending = 0;
      renderer_.render(rt_.drawList(), w, h);
      if (adsOn_) drawAds();
      SDL_RenderPresent(sdl_);
      SDL_Delay(1);
    }
    return 0;
  }

 private:
  // Window coordinates to output pixels (they differ on high-density displays).
  SDL_FPoint pixel(int wx, int wy) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    const float sx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1;
    const float sy = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1;
    return {static_cast<float>(wx) * sx, static_cast<float>(wy) * sy};
  }

  SDL_FPoint designPoint(int wx, int wy) const {
    const SDL_FPoint p = pixel(wx, wy);
    return renderer_.toDesign(p.x, p.y);
  }

  // The ad service's layer lies above the app, in display pixels.
  void drawAds() {
    adLayer_.clear();
    Canvas c(adLayer_, rt_.layouts());
    simulated_.draw(c);
    renderer_.renderPixels(adLayer_);
  }

  // While the test interstitial covers the app it takes every touch and the Back key.
  bool toInterstitial(const SDL_Event& e) {
    if (!adsOn_ || !simulated_.interstitialShowing()) return false;
    if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
      const SDL_FPoint p = pixel(e.button.x, e.button.y);
      simulated_.pointer(p.x, p.y, true);
    }
    if (e.type == SDL_KEYDOWN && keyOf(e.key.keysym.sym) == Key::Back) simulated_.backKey();
    return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
           e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
  }

  void setPaused(bool p) {
    if (p == paused_) return;
    paused_ = p;
    if (p) audio_.pauseAll();
    else audio_.resumeAll();
  }

  void handle(const SDL_Event& e) {
    if (toInterstitial(e)) return;
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_APP_WILLENTERBACKGROUND: setPaused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: setPaused(false); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) setPaused(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) setPaused(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT) break;
        const SDL_FPoint p = designPoint(e.button.x, e.button.y);
        input_.push_back({e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                         : InputEvent::Type::PointerUp, p.x, p.y});
        break;
      }
      case SDL_MOUSEMOTION: {
        const SDL_FPoint p = designPoint(e.motion.x, e.motion.y);
        input_.push_back({InputEvent::Type::PointerMove, p.x, p.y});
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

  SDL_Window* window_;
  FontSet fonts_;
  SdlAudio audio_;
  SdlBrowser browser_;
  SdlDevice device_;
  SimulatedAdService simulated_;
  NullAdService none_;
  AdService& ads_;
  bool adsOn_;
  Runtime rt_;
  App app_;
  SdlRenderer renderer_;
  SDL_Renderer* sdl_;
  std::vector<InputEvent> input_;
  DrawList adLayer_;
  bool paused_ = false;
  bool quit_ = false;
};

}  // namespace

int runWindowed(bool ads) {
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "selvarin: cannot start SDL: " << SDL_GetError() << '\n';
    return 1;
  }
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (isPhone() ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
  SDL_Window* window = SDL_CreateWindow("SELVARIN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1280, 720, flags);
  if (!window) {
    std::cerr << "selvarin: cannot open a window: " << SDL_GetError() << '\n';
    SDL_Quit();
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  int status = 1;
  if (renderer) {
    try {
      status = WindowedApp(window, renderer, ads).run();
    } catch (const std::exception& e) {
      std::cerr << "selvarin: " << e.what() << '\n';
    }
    SDL_DestroyRenderer(renderer);
  } else {
    std::cerr << "selvarin: cannot draw: " << SDL_GetError() << '\n';
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}

// --- headless ---------------------------------------------------------------------------------

struct SoftwareShooter::Impl {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderer> sdl;
};

SoftwareShooter::SoftwareShooter(const FontSet& fonts) : impl_(new Impl) {
  impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  if (impl_->surface) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
  if (impl_->renderer) impl_->sdl = std::make_unique<SdlRenderer>(impl_->renderer, fonts, assetDir() / "sprites");
}

SoftwareShooter::~SoftwareShooter() {
  impl_->sdl.reset();
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->surface) SDL_FreeSurface(impl_->surface);
  delete impl_;
}

bool SoftwareShooter::shoot(const DrawList& list, const std::string& path, std::string& why) {
  if (!impl_->sdl) {
    why = SDL_GetError();
    return false;
  }
  impl_->sdl->render(list, 1920, 1080);
  SDL_RenderPresent(impl_->renderer);
  if (path.empty()) return true;
  if (IMG_SavePNG(impl_->surface, path.c_str()) != 0) {
    why = "cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

std::uint32_t SoftwareShooter::pixel(int x, int y) const {
  if (!impl_->surface || x < 0 || y < 0 || x >= 1920 || y >= 1080) return 0;
  const auto* row = static_cast<const Uint8*>(impl_->surface->pixels) + y * impl_->surface->pitch;
  return reinterpret_cast<const Uint32*>(row)[x];
}

int runScript(const std::filesystem::path& script) {
  std::ifstream in(script);
  if (!in) {
    std::cerr << "selvarin: cannot read the script " << script.string() << '\n';
    return 2;
  }
  try {
    Session session;
    std::unique_ptr<SoftwareShooter> shooter;
    ScriptRunner runner(
        session,
        [&](const DrawList& list, const std::string& path, std::string& why) {
          if (!shooter) shooter = std::make_unique<SoftwareShooter>(session.fonts);
          return shooter->shoot(list, path, why);
        },
        std::cout);
    const ScriptResult r = runner.run(in);
    if (r.status != 0) std::cerr << script.string() << ": " << r.message << '\n';
    return r.status;
  } catch (const std::exception& e) {
    std::cerr << "selvarin: " << e.what() << '\n';
    return 2;
  }
}

int runScreenshot(const std::filesystem::path& png, int frames) {
  try {
    Session session;
    session.frames(frames);
    SoftwareShooter shooter(session.fonts);
    std::string why;
    if (!shooter.shoot(session.rt.drawList(), png.string(), why)) {
      std::cerr << "selvarin: " << why << '\n';
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "selvarin: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace sel
