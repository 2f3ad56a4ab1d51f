#pragma once
// Draws a DrawList with an SDL_Renderer: the 1920x1080 design letterboxed into the output, the
// screen's background scaled to cover the bars around it.
// Sprites are SVGs rasterised at the size they are drawn in device pixels; a text line is
// rasterised once at the device's pixel size, glyph by glyph from the same fonts the core
// measured with, and kept as one texture while it is on show.
// Implements: sprites (scale, mirror, tint, alpha), rounded rectangles, text lines.
// Does not: rotate sprites (nothing in the app turns).
#include <SDL.h>

#include <climits>
#include <filesystem>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/draw_list.h"
#include "text/font_set.h"

namespace sel {

// An SVG of the app rasterised at a pixel size (nullptr when it cannot be read), and whether a
// surface has no transparent pixel.
[[nodiscard]] SDL_Surface* rasteriseSprite(const std::filesystem::path& dir, const SpriteInfo& info, int frame,
                                           int pw, int ph);
[[nodiscard]] bool isOpaque(SDL_Surface* s);
// Whether a picture placed at (0, 0) unscaled covers the whole design box (a screen's
// background, which reaches past the screen's edges for the bars), and its part over that box,
// rasterised at the design's own size, as a new surface (nullptr when it does not cover it or
// cannot be read). The pixels are those the renderer shows of it in a 1920 x 1080 frame.
[[nodiscard]] bool coversDesign(const SpriteInfo& info);
[[nodiscard]] SDL_Surface* rasteriseDesignBox(const std::filesystem::path& dir, const SpriteInfo& info, int frame);

class SdlRenderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, const FontSet& fonts, std::filesystem::path spriteDir);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Draws the list into an output of w x h pixels (the bars show the background scaled to cover);
  // with an area, only that part of the output is drawn again and the rest is left as it is.
  // The commands before `first` are taken as drawn already (the output is not cleared then).
  void render(const DrawList& list, int w, int h, const SDL_Rect* area = nullptr, std::size_t first = 0);
  // The display pixels along the bottom edge that the ad banner takes (Runtime::bannerStrip):
  // the design is fitted above them from the next render on.
  void fitAbove(float bannerStrip) noexcept { bannerStrip_ = bannerStrip; }
  // For a picture drawn once: every texture goes as soon as its command is drawn.
  void keepNothing() noexcept { keepNothing_ = true; }
  // For a picture drawn a band at a time: the renderer's output holds the rows from `top` down
  // (areas and places stay in the whole picture's pixels). Every place is rounded in the whole
  // picture first, so a band holds exactly the rows the whole picture would, as long as no
  // sprite crosses a band's edge (a picture SDL scales is blended differently when it is cut).
  void setBand(int top) noexcept { bandTop_ = top; }
  // The pixel layout of what the renderer draws into, where it is known (a window's software
  // renderer finds it itself): opaque pictures are kept in it.
  void setOutputFormat(Uint32 format) noexcept { outputFormat_ = format; }
  // How many areas were copied as kept from an earlier picture instead of drawn (for tests).
  [[nodiscard]] long compositesReused() const noexcept { return reused_; }
  // Draws a list given in output pixels over what is there (the ad service's layer).
  void renderPixels(const DrawList& list, const SDL_Rect* area = nullptr);
  // The output pixels a sprite is drawn on, in the whole picture, through a letterbox.
  [[nodiscard]] static SDL_Rect spritePlace(const SpriteCmd& s, float scale, float offX, float offY) noexcept;

 private:
  // The output pixels a box of the list being drawn covers (engine/presenter.h).
  [[nodiscard]] SDL_Rect pixelBox(const Box& b) const noexcept;
  struct Cached {
    SDL_Texture* texture = nullptr;
    std::size_t bytes = 0;
    int xoff = 0, yoff = 0;  // glyphs only
    std::list<std::string>::iterator age;
  };
  [[nodiscard]] SDL_Rect inBand(const SDL_Rect& r) const noexcept;
  void drawAll(const DrawList& list, const SDL_Rect& area, std::size_t first = 0);
  [[nodiscard]] std::string compositeKey(const DrawList& list, const SDL_Rect& area,
                                         std::vector<DrawCmd>& touching) const;
  void keepComposite(const std::string& key, const SDL_Rect& area, std::vector<DrawCmd> touching);
  void drawBars(const DrawList& list, int w, int h, const SDL_Rect& redraw, const SDL_Rect& design);
  void drawSprite(const SpriteCmd& s, bool backdrop = false);
  bool coveredByBackdrop(const DrawList& list, const SDL_Rect& area);
  SDL_Texture* shownPart(const SpriteInfo& info, int frame, const SDL_Rect& place, SDL_Rect& part);
  void drawRect(const RectCmd& r);
  static void roundedFan(float x, float y, float w, float h, float rad, SDL_Color c, std::vector<SDL_Vertex>& v,
                         std::vector<int>& idx);
  SDL_Texture* shapeTexture(const RectCmd& r, float x, float y, float w, float h, SDL_Color c,
                            std::vector<SDL_Vertex>& v, const std::vector<int>& idx, float ox, float oy, int tw,
                            int th);
  void drawText(const TextCmd& t);
  SDL_Texture* spriteTexture(const SpriteInfo& info, int frame, int pw, int ph);
  SDL_Texture* opaqueTexture(SDL_Surface* s);
  const Cached* lineTexture(FontId font, std::uint32_t color, const std::string& text);
  void remember(const std::string& key, Cached c);
  void evict();

  SDL_Renderer* renderer_;
  const FontSet& fonts_;
  std::filesystem::path spriteDir_;
  float scale_ = 1, offX_ = 0, offY_ = 0;
  int outW_ = 0, outH_ = 0;  // the output drawn into (the whole picture's, in a band)
  float bannerStrip_ = 0;
  std::unordered_map<std::string, Cached> cache_;
  std::list<std::string> ages_;  // most recently used first
  std::size_t bytes_ = 0;
  std::size_t budget_ = 64u << 20;  // bytes of textures kept, sized to the output
  bool keepNothing_ = false;
  int bandTop_ = 0;
  Uint32 outputFormat_ = SDL_PIXELFORMAT_UNKNOWN;
  SDL_Rect drawing_{INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX};  // the area drawAll draws
  std::unordered_map<std::string, bool> opaque_;  // by picture and frame, decided once
  std::unordered_map<std::string, std::vector<DrawCmd>> composites_;  // what each kept area was drawn from
  long reused_ = 0;
};

}  // namespace sel
