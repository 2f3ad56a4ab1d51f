#include "platform/sdl/sdl_app.h"

#include <SDL.h>
#include <SDL_image.h>

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "engine/letterbox.h"
#include "platform/sdl/frame_file.h"
#include "platform/sdl/png_writer.h"
#include "platform/sdl/sdl_renderer.h"

namespace sel {
namespace {

bool isPhone() {
  const char* p = SDL_GetPlatform();
  return SDL_strcmp(p, "Android") == 0 || SDL_strcmp(p, "iOS") == 0;
}

// Whether the only OpenGL on this desktop draws on the CPU (Mesa's llvmpipe and its kin, as under
// Xvfb or in a virtual machine). Then SDL's own software renderer makes the same pixels for a
// fraction of the memory and time. Asked in a child process before SDL starts here, so that the
// GL library it loads never lives in the app.
bool onlySoftwareGl() {
#if defined(__linux__) && !defined(__ANDROID__)
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    int answer = 2;  // no GL at all
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
      SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      if (w && SDL_GL_CreateContext(w)) {
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned kGlRenderer = 0x1F01;
        const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const auto* name = get ? reinterpret_cast<const char*>(get(kGlRenderer)) : nullptr;
        answer = name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                          std::strstr(name, "Software Rasterizer"))
                     ? 1
                     : 0;
      }
    }
    _exit(answer);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return false;
  return WEXITSTATUS(status) != 0;
#else
  return false;
#endif
}

// SDL turns SIGINT and SIGTERM into a quit event from a signal handler of its own, but that does
// not wake a loop that waits for events without a timeout, so such a loop never quits. The two
// signals go to a thread of ours instead: blocked in this thread before any other starts (every
// thread after inherits the mask), waited for there and handed over as a quit event, which
// wakes the waiting loop. Before SDL's events start or after they end, a signal ends the process.
void quitOnSignals() {
#if defined(__linux__) && !defined(__ANDROID__)
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::thread([set] {
    int sig = 0;
    while (sigwait(&set, &sig) == 0) {
      SDL_Event e{};
      e.type = SDL_QUIT;
      if (SDL_PushEvent(&e) < 0) _exit(128 + sig);
    }
  }).detach();
#endif
}

}  // namespace

// --- the window -------------------------------------------------------------------------------

SdlDisplay::SdlDisplay() {
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // A renderer asked for by the user stands; otherwise a desktop without GPU drawing gets SDL's
  // software renderer, with the window's pixels kept in memory rather than in a GL texture.
  const bool software = !isPhone() && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && onlySoftwareGl();
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  quitOnSignals();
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
  if (!software) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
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
  const FontSet& fonts;
  std::filesystem::path spriteDir;
  std::filesystem::path frameDir;
  SDL_Surface* surface = nullptr;  // the last frame, always ARGB8888
  SDL_Surface* pixels = nullptr;   // the surface that owns its pixels, when that is another one

  void drop() {
    if (surface) SDL_FreeSurface(surface);
    if (pixels) SDL_FreeSurface(pixels);
    surface = pixels = nullptr;
  }
};

SoftwareShooter::SoftwareShooter(const FontSet& fonts, const std::filesystem::path& spriteDir,
                                 const std::filesystem::path& frameDir)
    : impl_(new Impl{fonts, spriteDir, frameDir}) {}

SoftwareShooter::~SoftwareShooter() {
  impl_->drop();
  delete impl_;
}

namespace {

// The picture a frame begins with when it covers the whole design as it is (every screen's
// background), else nullptr.
const SpriteCmd* fullBackground(const DrawList& list) {
  if (list.empty() || list[0].kind != DrawCmd::Kind::Sprite || !list[0].sprite.sprite) return nullptr;
  const SpriteCmd& s = list[0].sprite;
  if (s.x != 0 || s.y != 0 || s.xscale != 1 || s.yscale != 1 || s.tint != kWhite || s.alpha != 1 ||
      !coversDesign(*s.sprite)) {
    return nullptr;
  }
  return &s;
}

// The build's rasterisation of that background, when it was made from this very picture.
bool openBuiltFrame(FrameFile& f, const SpriteCmd& s, const std::filesystem::path& spriteDir,
                    const std::filesystem::path& frameDir) {
  if (frameDir.empty()) return false;
  const auto svg = spriteDir / (std::string(s.sprite->name) + "_" + std::to_string(s.frame) + ".svg");
  return f.open(frameFileName(frameDir, s.sprite->name, s.frame, 1920, 1080), 1920, 1080, fileHash(svg));
}

// A frame that begins with an opaque picture over the whole design (every screen's background)
// is drawn into that picture itself, rasterised at the frame's size: no second full-size buffer.
SDL_Surface* backgroundAsFrame(const DrawList& list, const std::filesystem::path& spriteDir,
                               const std::filesystem::path& frameDir) {
  const SpriteCmd* bg = fullBackground(list);
  if (!bg) return nullptr;
  if (FrameFile built; openBuiltFrame(built, *bg, spriteDir, frameDir)) {
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888)) {
      built.rows(0, 1080, s);
      return s;
    }
  }
  SDL_Surface* frame = rasteriseDesignBox(spriteDir, *bg->sprite, bg->frame);
  if (frame && (!isOpaque(frame) || frame->format->BytesPerPixel != 4)) {
    SDL_FreeSurface(frame);
    return nullptr;
  }
  return frame;
}

// With the background rasterised by the build, a shot to a file is drawn and written a band of
// rows at a time: a band's rows of the background, then whatever crosses the band, clipped to
// it. Only a band of the frame is ever in memory. A band ends where no sprite crosses, so that
// every sprite is copied whole, as in a frame drawn at once.
constexpr int kBandRows = 120;

std::vector<std::pair<int, int>> bandsFor(const DrawList& list) {
  std::vector<std::pair<int, int>> spans;  // rows of each sprite, past the background
  for (std::size_t k = 1; k < list.size(); ++k) {
    if (list[k].kind != DrawCmd::Kind::Sprite || !list[k].sprite.sprite) continue;
    const SDL_Rect r = SdlRenderer::spritePlace(list[k].sprite, 1, 0, 0);  // 1920 x 1080 is the design
    spans.emplace_back(r.y, r.y + r.h);
  }
  std::vector<std::pair<int, int>> bands;
  for (int top = 0; top < 1080;) {
    int end = std::min(1080, top + kBandRows);
    for (bool moved = true; moved;) {
      moved = false;
      for (const auto& [t, b] : spans) {
        if (t < end && end < b) end = std::min(1080, b), moved = true;
      }
    }
    bands.emplace_back(top, end - top);
    top = end;
  }
  return bands;
}

bool shootInBands(const DrawList& list, const FrameFile& bg, const FontSet& fonts, const std::filesystem::path& spriteDir,
                  const std::string& path, std::string& why) {
  const std::vector<std::pair<int, int>> bands = bandsFor(list);
  int tallest = 1;
  for (const auto& [top, rows] : bands) tallest = std::max(tallest, rows);
  SDL_Surface* band = SDL_CreateRGBSurfaceWithFormat(0, 1920, tallest, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = band ? SDL_CreateSoftwareRenderer(band) : nullptr;
  if (!renderer) {
    why = SDL_GetError();
    if (band) SDL_FreeSurface(band);
    return false;
  }
  bool ok = false;
  {
    SdlRenderer sdl(renderer, fonts, spriteDir);
    sdl.keepNothing();
    std::size_t next = 0;
    int top = 0;
    ok = writePng(
        1920, 1080, SDL_PIXELFORMAT_ARGB8888,
        [&](int y) -> const void* {
          if (next < bands.size() && y >= bands[next].first) {
            top = bands[next].first;
            const int rows = bands[next].second;
            ++next;
            bg.rows(top, rows, band);
            sdl.setBand(top);
            const SDL_Rect area{0, top, 1920, rows};
            sdl.render(list, 1920, 1080, &area, 1);
            SDL_RenderFlush(renderer);
          }
          return static_cast<const Uint8*>(band->pixels) + static_cast<std::ptrdiff_t>(y - top) * band->pitch;
        },
        path, why);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(band);
  return ok;
}

// The frame is drawn in ARGB8888, the layout every other frame is drawn in (blending rounds the
// same only in the same layout): a picture that came as ABGR8888 has its red and blue swapped
// where it lies, and a surface of the other layout is laid over the same pixels.
SDL_Surface* asArgb(SDL_Surface* s) {
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return nullptr;
  if (s->format->format != SDL_PIXELFORMAT_ABGR8888) return nullptr;
  for (int y = 0; y < s->h; ++y) {
    auto* px = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const Uint32 v = px[x];
      px[x] = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
    }
  }
  return SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch, SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace

bool SoftwareShooter::shoot(const DrawList& list, const std::string& path, std::string& why) {
  impl_->drop();
  if (const SpriteCmd* bg = fullBackground(list); bg && !path.empty()) {
    if (FrameFile built; openBuiltFrame(built, *bg, impl_->spriteDir, impl_->frameDir)) {
      return shootInBands(list, built, impl_->fonts, impl_->spriteDir, path, why);
    }
  }
  if (SDL_Surface* bg = backgroundAsFrame(list, impl_->spriteDir, impl_->frameDir)) {
    if (bg->format->format == SDL_PIXELFORMAT_ARGB8888) {
      impl_->surface = bg;
    } else if (SDL_Surface* argb = asArgb(bg)) {
      impl_->surface = argb;
      impl_->pixels = bg;
    } else {
      SDL_FreeSurface(bg);
    }
  }
  const std::size_t drawn = impl_->surface ? 1 : 0;
  if (!impl_->surface) impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = impl_->surface ? SDL_CreateSoftwareRenderer(impl_->surface) : nullptr;
  if (!renderer) {
    why = SDL_GetError();
    return false;
  }
  {
    // A shot is drawn once: every picture and line is let go as soon as it is drawn.
    SdlRenderer sdl(renderer, impl_->fonts, impl_->spriteDir);
    sdl.keepNothing();
    sdl.render(list, 1920, 1080, nullptr, drawn);
  }
  SDL_DestroyRenderer(renderer);
  return path.empty() || writePng(impl_->surface, path, why);
}

std::uint32_t SoftwareShooter::pixel(int x, int y) const {
  SDL_Surface* s = impl_->surface;
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
  const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], s->format, &r, &g, &b, &a);
  return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
         (static_cast<std::uint32_t>(g) << 8) | b;
}

}  // namespace sel
