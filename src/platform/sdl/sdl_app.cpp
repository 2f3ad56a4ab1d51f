#include "platform/sdl/sdl_app.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iostream>
#include <memory>

#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "script/script.h"

namespace sel {
namespace {

bool isPhone() {
  const char* p = SDL_GetPlatform();
  return SDL_strcmp(p, "Android") == 0 || SDL_strcmp(p, "iOS") == 0;
}

}  // namespace

// --- the window -------------------------------------------------------------------------------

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
  std::error_code error;
  if (std::filesystem::is_directory(script, error)) {
    std::cerr << "selvarin: cannot read the script " << script.string() << ": it is a directory\n";
    return 2;
  }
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
