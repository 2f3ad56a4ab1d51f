#pragma once
// The app on SDL2: the window and its frame loop, and the headless runs (automation script,
// screenshot) on the software renderer, which needs no display.
#include <filesystem>
#include <string>

#include "engine/draw_list.h"
#include "text/font_set.h"

namespace sel {

// With `ads` false the app runs without any advertising.
int runWindowed(bool ads = true);
// Exit status of the script: 0, 1 (failed expect) or 2 (malformed line, unreadable file).
int runScript(const std::filesystem::path& script);
// Runs `frames` frames headless and writes the last one as a PNG.
int runScreenshot(const std::filesystem::path& png, int frames);

// Draws a list on a 1920x1080 surface with the software renderer and saves it as PNG.
class SoftwareShooter {
 public:
  explicit SoftwareShooter(const FontSet& fonts);
  ~SoftwareShooter();
  SoftwareShooter(const SoftwareShooter&) = delete;
  SoftwareShooter& operator=(const SoftwareShooter&) = delete;
  bool shoot(const DrawList& list, const std::string& path, std::string& why);
  // Pixels of the last render, 0xAARRGGBB, for tests.
  [[nodiscard]] std::uint32_t pixel(int x, int y) const;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace sel
