#pragma once
// SDL2 itself for the app: the window it opens (fullscreen on a phone) with its renderer, and
// the headless shooter that draws a frame on a surface with the software renderer, which needs
// no display.
#include <SDL.h>

#include <filesystem>
#include <string>

#include "engine/draw_list.h"
#include "text/font_set.h"

namespace sel {

// SDL started, the window open at 1280 x 720 (resizable) and a renderer for it; all of it goes
// with the object. When any step fails, error() says which.
class SdlDisplay {
 public:
  SdlDisplay();
  ~SdlDisplay();
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;
  [[nodiscard]] const std::string& error() const noexcept { return error_; }
  [[nodiscard]] SDL_Window* window() const noexcept { return window_; }
  [[nodiscard]] SDL_Renderer* renderer() const noexcept { return renderer_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string error_;
};

// Draws a list on a 1920x1080 surface with the software renderer and saves it as PNG; a frame
// whose background the build rasterised is drawn and written a band of rows at a time.
class SoftwareShooter {
 public:
  // With `frameDir`, a background rasterised by the build is read from there (frame_file.h).
  SoftwareShooter(const FontSet& fonts, const std::filesystem::path& spriteDir,
                  const std::filesystem::path& frameDir = {});
  ~SoftwareShooter();
  SoftwareShooter(const SoftwareShooter&) = delete;
  SoftwareShooter& operator=(const SoftwareShooter&) = delete;
  bool shoot(const DrawList& list, const std::string& path, std::string& why);
  // Pixels of the last render kept in memory (a shot without a file), 0xAARRGGBB, for tests.
  [[nodiscard]] std::uint32_t pixel(int x, int y) const;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace sel
