// Rasterises every background of the app once at the design's size (its part over the design
// box: a background reaches past the screen's edges for the bars), at build time, into the
// files a headless shot draws on (see src/platform/sdl/frame_file.h).
// Usage: selvarin_frames SPRITE_DIR OUT_DIR
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "asset_manifest.h"
#include "platform/sdl/frame_file.h"
#include "platform/sdl/sdl_renderer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SPRITE_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path sprites = argv[1], out = argv[2];
  std::filesystem::create_directories(out);
  int written = 0;
  for (const auto& m : sel::manifest::kSprites) {
    const sel::SpriteInfo info{m.name, m.frames, m.width, m.height, m.originX, m.originY};
    if (!sel::coversDesign(info)) continue;  // only what covers a whole screen
    for (int frame = 0; frame < m.frames; ++frame) {
      const auto svg = sprites / (std::string(m.name) + "_" + std::to_string(frame) + ".svg");
      SDL_Surface* s = sel::rasteriseDesignBox(sprites, info, frame);
      if (!s) return 1;
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      const bool opaque = sel::isOpaque(s);
      SDL_FreeSurface(s);
      if (!argb) return 1;
      // A picture with transparency is drawn over something: it is left to the renderer.
      if (opaque && !sel::writeFrameFile(sel::frameFileName(out, m.name, frame, 1920, 1080), argb, sel::fileHash(svg))) {
        std::fprintf(stderr, "selvarin_frames: cannot write into %s\n", out.string().c_str());
        SDL_FreeSurface(argb);
        return 1;
      }
      written += opaque ? 1 : 0;
      SDL_FreeSurface(argb);
    }
  }
  std::printf("selvarin_frames: %d backgrounds\n", written);
  return 0;
}
