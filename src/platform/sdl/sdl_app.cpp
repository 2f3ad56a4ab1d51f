#include "platform/sdl/sdl_app.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "platform/sdl/sdl_renderer.h"

namespace sel {
namespace {

bool isPhone() {
  const char* p = SDL_GetPlatform();
  return SDL_strcmp(p, "Android") == 0 || SDL_strcmp(p, "iOS") == 0;
}

}  // namespace

// --- the window -------------------------------------------------------------------------------

SdlDisplay::SdlDisplay() {
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("cannot start SDL: ") + SDL_GetError();
    return;
  }
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (isPhone() ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
  window_ = SDL_CreateWindow("SELVARIN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, flags);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) error_ = std::string("cannot draw: ") + SDL_GetError();
}

SdlDisplay::~SdlDisplay() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

// --- headless ---------------------------------------------------------------------------------

struct SoftwareShooter::Impl {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderer> sdl;
};

SoftwareShooter::SoftwareShooter(const FontSet& fonts, const std::filesystem::path& spriteDir) : impl_(new Impl) {
  impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  if (impl_->surface) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
  if (impl_->renderer) impl_->sdl = std::make_unique<SdlRenderer>(impl_->renderer, fonts, spriteDir);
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

}  // namespace sel
