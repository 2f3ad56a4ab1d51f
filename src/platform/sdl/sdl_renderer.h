#pragma once
// Draws a DrawList with an SDL_Renderer: the 1920x1080 design letterboxed into the output.
// Sprites are SVGs rasterised at the size they are drawn in device pixels; a text line is
// rasterised once at the device's pixel size, glyph by glyph from the same fonts the core
// measured with, and kept as one texture while it is on show.
// Implements: sprites (scale, mirror, tint, alpha), rounded rectangles, text lines.
// Does not: rotate sprites (nothing in the app turns).
#include <SDL.h>

#include <filesystem>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/draw_list.h"
#include "text/font_set.h"

namespace sel {

class SdlRenderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, const FontSet& fonts, std::filesystem::path spriteDir);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears to black and draws the list into an output of w x h pixels.
  void render(const DrawList& list, int w, int h);
  // Draws a list given in output pixels over what is there (the ad service's layer).
  void renderPixels(const DrawList& list);
  // Design point of an output pixel, for pointer input.
  [[nodiscard]] SDL_FPoint toDesign(float px, float py) const noexcept;

 private:
  struct Cached {
    SDL_Texture* texture = nullptr;
    std::size_t bytes = 0;
    int xoff = 0, yoff = 0;  // glyphs only
    std::list<std::string>::iterator age;
  };
  void drawSprite(const SpriteCmd& s);
  void drawRect(const RectCmd& r);
  void drawText(const TextCmd& t);
  SDL_Texture* spriteTexture(const SpriteInfo& info, int frame, int pw, int ph);
  const Cached* lineTexture(FontId font, std::uint32_t color, const std::string& text);
  void remember(const std::string& key, Cached c);
  void evict();

  SDL_Renderer* renderer_;
  const FontSet& fonts_;
  std::filesystem::path spriteDir_;
  float scale_ = 1, offX_ = 0, offY_ = 0;
  std::unordered_map<std::string, Cached> cache_;
  std::list<std::string> ages_;  // most recently used first
  std::size_t bytes_ = 0;
};

}  // namespace sel
