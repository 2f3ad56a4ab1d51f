#include "platform/sdl/sdl_renderer.h"

#include "engine/damage.h"
#include "engine/letterbox.h"
#include "engine/presenter.h"

#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <vector>

namespace sel {
namespace {

// The pictures and text lines kept between frames take at most this many screens' worth of
// pixels: enough for the screen on show and the one before it, so that going back and forth
// draws both from the cache (each screen's background is one screen's worth, a dialog's panel
// and shadow and the pictures and lines come to about half of one more), and a phone's memory
// is not spent on screens left long ago.
constexpr std::size_t kScreensKept = 4;

SDL_Color colour(std::uint32_t rgb, float alpha) {
  return {static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF),
          static_cast<Uint8>(rgb & 0xFF), static_cast<Uint8>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255))};
}

bool touches(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

// Alpha is read straight from the pixels of a 32-bit surface (as SVGs come), through SDL for any
// other layout.
bool isOpaque(SDL_Surface* s) {
  const Uint32 amask = s->format->Amask;
  if (!amask) return true;
  if (SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    if (s->format->BytesPerPixel == 4) {
      const auto* px = reinterpret_cast<const Uint32*>(row);
      for (int x = 0; x < s->w && opaque; ++x) opaque = (px[x] & amask) == amask;
    } else {
      for (int x = 0; x < s->w && opaque; ++x) {
        Uint32 v = 0;
        std::memcpy(&v, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
        opaque = (v & amask) == amask;
      }
    }
  }
  SDL_UnlockSurface(s);
  return opaque;
}

SDL_Surface* rasteriseSprite(const std::filesystem::path& dir, const SpriteInfo& info, int frame, int pw, int ph) {
  const auto file = dir / (std::string(info.name) + "_" + std::to_string(frame) + ".svg");
  SDL_Surface* s = nullptr;
  if (SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb")) {
    s = IMG_LoadSizedSVG_RW(rw, pw, ph);
    SDL_RWclose(rw);
  }
  if (!s) std::fprintf(stderr, "selvarin: cannot draw %s\n", file.string().c_str());
  return s;
}

bool coversDesign(const SpriteInfo& info) {
  return info.originX >= 0 && info.originY >= 0 && info.width - info.originX >= kDesignWidth &&
         info.height - info.originY >= kDesignHeight;
}

SDL_Surface* rasteriseDesignBox(const std::filesystem::path& dir, const SpriteInfo& info, int frame) {
  if (!coversDesign(info)) return nullptr;
  const int w = static_cast<int>(info.width), h = static_cast<int>(info.height);
  SDL_Surface* whole = rasteriseSprite(dir, info, frame, w, h);
  if (!whole || (whole->w == 1920 && whole->h == 1080)) return whole;
  SDL_Surface* box = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, whole->format->format);
  SDL_Rect from{static_cast<int>(info.originX), static_cast<int>(info.originY), 1920, 1080};
  if (box) {
    SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(whole, &from, box, nullptr);
  }
  SDL_FreeSurface(whole);
  return box;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const FontSet& fonts, std::filesystem::path spriteDir)
    : renderer_(renderer), fonts_(fonts), spriteDir_(std::move(spriteDir)) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The software renderer of a window draws into the window's own pixels.
  SDL_RendererInfo info{};
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  if (window && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
    outputFormat_ = SDL_GetWindowPixelFormat(window);
  }
}

SdlRenderer::~SdlRenderer() {
  for (auto& [key, c] : cache_) {
    if (c.texture) SDL_DestroyTexture(c.texture);
  }
}

void SdlRenderer::render(const DrawList& list, int w, int h, const SDL_Rect* area, std::size_t first) {
  const Letterbox l = letterboxFor(static_cast<float>(w), static_cast<float>(h), bannerStrip_);
  outW_ = w;
  outH_ = h;
  scale_ = l.scale;
  offX_ = l.offX;
  offY_ = l.offY;
  budget_ = kScreensKept * static_cast<std::size_t>(std::max(w, 1)) * static_cast<std::size_t>(std::max(h, 1)) * 4;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  const SDL_Rect whole{0, 0, w, h};
  const SDL_Rect& redraw = area ? *area : whole;
  if (first == 0 && !coveredByBackdrop(list, redraw)) {  // the bars, and under what is drawn again
    // Opaque black needs no blending: the software renderer fills it at the speed of a memset
    // instead of blending every pixel (the same pixels either way).
    const SDL_Rect fill = inBand(redraw);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &fill);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  const SDL_Rect design{static_cast<int>(offX_), static_cast<int>(offY_),
                        static_cast<int>(std::lround(1920 * scale_)), static_cast<int>(std::lround(1080 * scale_))};
  if (first == 0) drawBars(list, w, h, redraw, design);
  SDL_Rect clip{};
  if (SDL_IntersectRect(&design, &redraw, &clip) == SDL_TRUE) {
    const SDL_Rect banded = inBand(clip);
    SDL_RenderSetClipRect(renderer_, &banded);
    std::vector<DrawCmd> touching;
    const std::string key = first == 0 && SDL_RectEquals(&clip, &redraw) ? compositeKey(list, clip, touching) : std::string();
    auto kept = key.empty() ? cache_.end() : cache_.find(key);
    const auto made = key.empty() ? composites_.end() : composites_.find(key);
    if (kept != cache_.end() && kept->second.texture && made != composites_.end() && made->second == touching) {
      ages_.splice(ages_.begin(), ages_, kept->second.age);
      SDL_RenderCopy(renderer_, kept->second.texture, nullptr, &clip);
      ++reused_;
    } else {
      drawAll(list, clip, first);
      if (!key.empty()) keepComposite(key, clip, std::move(touching));
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  evict();
}

// An animation on a still part of the screen (the DETAIL label, an arrow, the menu's eye) shows
// the same few pictures over and over in the same place: the area drawn again for each of them
// is kept as it was drawn the first time (read back from the output, so the very same pixels)
// with the commands that touched it, and copied from then on, one copy of rows in place of the
// background's copy and every blend over it, as long as the same commands touch the same area.
// Only with one animated picture among them, the output's layout known, not in a band, and for
// a small area: a whole screen drawn again (a screen's first picture) is not read back and kept.
std::string SdlRenderer::compositeKey(const DrawList& list, const SDL_Rect& area, std::vector<DrawCmd>& touching) const {
  touching.clear();
  if (outputFormat_ == SDL_PIXELFORMAT_UNKNOWN || bandTop_ != 0 || keepNothing_ || list.empty()) return {};
  if (static_cast<long>(area.w) * area.h * 8 > static_cast<long>(outW_) * outH_) return {};
  const SpriteCmd* animated = nullptr;
  std::vector<std::size_t> at;
  for (std::size_t k = 0; k < list.size(); ++k) {
    const DrawCmd& c = list[k];
    if (!touches(pixelBox(inkBox(c, fonts_)), area)) continue;
    if (c.kind == DrawCmd::Kind::Sprite && c.sprite.sprite->frames > 1) {
      if (animated) return {};
      animated = &c.sprite;
    }
    at.push_back(k);
  }
  if (!animated) return {};
  for (const std::size_t k : at) touching.push_back(list[k]);  // copied only where they will be kept or compared
  const int frame = ((animated->frame % animated->sprite->frames) + animated->sprite->frames) % animated->sprite->frames;
  return "composite@" + std::to_string(area.x) + ',' + std::to_string(area.y) + ',' + std::to_string(area.w) + 'x' +
         std::to_string(area.h) + '|' + std::string(animated->sprite->name) + '#' + std::to_string(frame);
}

void SdlRenderer::keepComposite(const std::string& key, const SDL_Rect& area, std::vector<DrawCmd> touching) {
  if (auto old = cache_.find(key); old != cache_.end()) {  // the same area and picture over other commands
    if (old->second.texture) SDL_DestroyTexture(old->second.texture);
    bytes_ -= old->second.bytes;
    ages_.erase(old->second.age);
    cache_.erase(old);
  }
  std::vector<Uint32> pixels(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
  if (SDL_RenderReadPixels(renderer_, &area, outputFormat_, pixels.data(), area.w * 4) != 0) return;
  SDL_Texture* tex = SDL_CreateTexture(renderer_, outputFormat_, SDL_TEXTUREACCESS_STATIC, area.w, area.h);
  if (!tex) return;
  if (SDL_UpdateTexture(tex, nullptr, pixels.data(), area.w * 4) != 0) {
    SDL_DestroyTexture(tex);
    return;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  remember(key, {tex, pixels.size() * 4, 0, 0, {}});
  composites_[key] = std::move(touching);
}

// The bars, wherever the area reaches outside the design box: the screen's background, whose
// picture reaches past the screen's edges, drawn on at the design's own scale, so it goes on
// without a seam; the design box itself is drawn over it as usual. Where a display is so far
// from 16:9 that the picture's margins end (a portrait window), its outermost rows and columns
// are carried out to the display's edges: the quiet ground goes on, no copy of the picture.
void SdlRenderer::drawBars(const DrawList& list, int w, int h, const SDL_Rect& redraw, const SDL_Rect& design) {
  const SpriteCmd* bg = backdrop(list);
  SDL_Rect inside{};
  if (!bg || (SDL_IntersectRect(&design, &redraw, &inside) == SDL_TRUE && SDL_RectEquals(&inside, &redraw))) return;
  const SDL_Rect banded = inBand(redraw);
  SDL_RenderSetClipRect(renderer_, &banded);
  drawSprite(*bg, true);
  const SpriteInfo& info = *bg->sprite;
  const int pw = std::max(1, static_cast<int>(std::lround(info.width * scale_)));
  const int ph = std::max(1, static_cast<int>(std::lround(info.height * scale_)));
  const Box art = spriteBox(info, bg->x, bg->y, 1, 1);
  const int l = static_cast<int>(std::lround(art.left * scale_ + offX_));
  const int t = static_cast<int>(std::lround(art.top * scale_ + offY_));
  const int r = l + pw, b = t + ph;
  // Only the part of the picture the output shows is kept (shownPart); on each side where the
  // picture ends inside the output, that part reaches the picture's own edge, which is all the
  // strips below are taken from.
  SDL_Rect part{};
  SDL_Texture* tex = shownPart(info, 0, {l, t, pw, ph}, part);
  if (tex && (l > 0 || t > 0 || r < w || b < h)) {
    // Source strip -> where it is stretched to: the four sides, then the four corners (in the
    // picture's pixels; each is cut to the shown part along the side it runs, where it is copied
    // one to one).
    SDL_Rect pieces[][2] = {
        {{0, 0, pw, 1}, {l, 0, pw, t}},           {{0, ph - 1, pw, 1}, {l, b, pw, h - b}},
        {{0, 0, 1, ph}, {0, t, l, ph}},           {{pw - 1, 0, 1, ph}, {r, t, w - r, ph}},
        {{0, 0, 1, 1}, {0, 0, l, t}},             {{pw - 1, 0, 1, 1}, {r, 0, w - r, t}},
        {{0, ph - 1, 1, 1}, {0, b, l, h - b}},    {{pw - 1, ph - 1, 1, 1}, {r, b, w - r, h - b}},
    };
    for (auto& [from, to] : pieces) {
      if (to.w <= 0 || to.h <= 0) continue;
      if (from.w > 1) {  // along the top or bottom: the shown columns
        from.x = 0;
        from.w = part.w;
        to.x += part.x;
        to.w = part.w;
      } else {
        from.x -= part.x;
      }
      if (from.h > 1) {  // along the left or right: the shown rows
        from.y = 0;
        from.h = part.h;
        to.y += part.y;
        to.h = part.h;
      } else {
        from.y -= part.y;
      }
      if (from.x < 0 || from.y < 0 || from.x + from.w > part.w || from.y + from.h > part.h) continue;
      const SDL_Rect dst = inBand(to);
      SDL_RenderCopy(renderer_, tex, &from, &dst);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::renderPixels(const DrawList& list, const SDL_Rect* area) {
  const float scale = scale_, offX = offX_, offY = offY_;
  scale_ = 1;
  offX_ = offY_ = 0;
  if (area) SDL_RenderSetClipRect(renderer_, area);
  drawAll(list, area ? *area : SDL_Rect{INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX});
  SDL_RenderSetClipRect(renderer_, nullptr);
  scale_ = scale;
  offX_ = offX;
  offY_ = offY;
}

// What lies wholly outside the area being drawn again is left alone.
void SdlRenderer::drawAll(const DrawList& list, const SDL_Rect& area, std::size_t first) {
  drawing_ = area;
  for (std::size_t k = first; k < list.size(); ++k) {
    const DrawCmd& c = list[k];
    if (!touches(pixelBox(inkBox(c, fonts_)), area)) continue;
    switch (c.kind) {
      case DrawCmd::Kind::Sprite: drawSprite(c.sprite, k == 0 && backdrop(list) == &c.sprite); break;
      case DrawCmd::Kind::Rect: drawRect(c.rect); break;
      case DrawCmd::Kind::Text: drawText(c.text); break;
    }
    if (keepNothing_) evict();
  }
}

SDL_Rect SdlRenderer::inBand(const SDL_Rect& r) const noexcept { return {r.x, r.y - bandTop_, r.w, r.h}; }

SDL_Rect SdlRenderer::pixelBox(const Box& b) const noexcept {
  const PixelRect r = sel::pixelBox(b, Letterbox{scale_, offX_, offY_});
  return {r.x, r.y, r.w, r.h};
}

void SdlRenderer::remember(const std::string& key, Cached c) {
  ages_.push_front(key);
  c.age = ages_.begin();
  bytes_ += c.bytes;
  cache_[key] = c;
}

void SdlRenderer::evict() {
  const std::size_t budget = keepNothing_ ? 0 : budget_;
  while (bytes_ > budget && !ages_.empty()) {
    auto it = cache_.find(ages_.back());
    if (it != cache_.end()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      bytes_ -= it->second.bytes;
      cache_.erase(it);
    }
    composites_.erase(ages_.back());
    ages_.pop_back();
  }
}

// An SVG is rasterised at the pixel size it is drawn at, so it is sharp at any scale; each size
// is kept until the cache needs the room.
SDL_Texture* SdlRenderer::spriteTexture(const SpriteInfo& info, int frame, int pw, int ph) {
  const std::string key = std::string(info.name) + '#' + std::to_string(frame) + '#' +
                          std::to_string(pw) + 'x' + std::to_string(ph);
  if (auto it = cache_.find(key); it != cache_.end()) {
    ages_.splice(ages_.begin(), ages_, it->second.age);
    return it->second.texture;
  }
  SDL_Texture* tex = nullptr;
  if (SDL_Surface* s = rasteriseSprite(spriteDir_, info, frame, pw, ph)) {
    // A picture without any transparency (the backgrounds) is copied, not blended. Whether it
    // has any is the same at every size, so it is found out once.
    const std::string picture = std::string(info.name) + '#' + std::to_string(frame);
    auto known = opaque_.find(picture);
    if (known == opaque_.end()) known = opaque_.emplace(picture, isOpaque(s)).first;
    tex = known->second ? opaqueTexture(s) : SDL_CreateTextureFromSurface(renderer_, s);
    if (tex && known->second) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_FreeSurface(s);
  }
  remember(key, {tex, static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph) * 4, 0, 0, {}});
  return tex;
}

// Whether the screen's background, copied unblended, covers every pixel of the area: then the
// black under it would be overwritten at once and is not filled.
bool SdlRenderer::coveredByBackdrop(const DrawList& list, const SDL_Rect& area) {
  const SpriteCmd* bg = backdrop(list);
  if (!bg || bg->tint != kWhite || bg->alpha < 1 || bg->xscale <= 0 || bg->yscale <= 0) return false;
  const SpriteInfo& info = *bg->sprite;
  const SDL_Rect place = spritePlace(*bg, scale_, offX_, offY_);
  SDL_Rect inside{};
  if (SDL_IntersectRect(&place, &area, &inside) != SDL_TRUE || !SDL_RectEquals(&inside, &area)) return false;
  const int frame = ((bg->frame % info.frames) + info.frames) % info.frames;
  SDL_Rect part{};
  SDL_Texture* tex = shownPart(info, frame, place, part);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  return tex && SDL_GetTextureBlendMode(tex, &mode) == 0 && mode == SDL_BLENDMODE_NONE;
}

// A screen's background reaches well past the output on a screen of the design's shape: only
// the part the output shows, `place` cut to the output, is kept (in `part`, in the picture's
// pixels), so that the backgrounds of the screen on show and of the one before both stay in the
// cache. It is rasterised whole and then cut, so its pixels are the whole picture's.
SDL_Texture* SdlRenderer::shownPart(const SpriteInfo& info, int frame, const SDL_Rect& place, SDL_Rect& part) {
  const SDL_Rect output{0, 0, outW_, outH_};
  SDL_Rect shown{};
  if (SDL_IntersectRect(&place, &output, &shown) != SDL_TRUE) {
    part = {0, 0, place.w, place.h};
    return spriteTexture(info, frame, place.w, place.h);
  }
  part = {shown.x - place.x, shown.y - place.y, shown.w, shown.h};
  if (part.w == place.w && part.h == place.h) return spriteTexture(info, frame, place.w, place.h);
  const std::string key = std::string(info.name) + '#' + std::to_string(frame) + '#' + std::to_string(place.w) + 'x' +
                          std::to_string(place.h) + '@' + std::to_string(part.x) + ',' + std::to_string(part.y) + ',' +
                          std::to_string(part.w) + 'x' + std::to_string(part.h);
  if (auto it = cache_.find(key); it != cache_.end()) {
    ages_.splice(ages_.begin(), ages_, it->second.age);
    return it->second.texture;
  }
  SDL_Texture* tex = nullptr;
  if (SDL_Surface* whole = rasteriseSprite(spriteDir_, info, frame, place.w, place.h)) {
    const std::string picture = std::string(info.name) + '#' + std::to_string(frame);
    auto known = opaque_.find(picture);
    if (known == opaque_.end()) known = opaque_.emplace(picture, isOpaque(whole)).first;
    SDL_Surface* cutOut = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, whole->format->format);
    if (cutOut) {
      SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
      SDL_Rect from = part;
      SDL_BlitSurface(whole, &from, cutOut, nullptr);
    }
    SDL_FreeSurface(whole);
    if (cutOut) {
      tex = known->second ? opaqueTexture(cutOut) : SDL_CreateTextureFromSurface(renderer_, cutOut);
      if (tex && known->second) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
      SDL_FreeSurface(cutOut);
    }
  }
  remember(key, {tex, static_cast<std::size_t>(part.w) * static_cast<std::size_t>(part.h) * 4, 0, 0, {}});
  return tex;
}

// An opaque picture is kept in the output's own layout, so that copying it is a plain copy of
// rows rather than a conversion of every pixel each time it is drawn. Only between layouts of four
// 8-bit channels: there the conversion loses nothing, and a copy, a tint or a stretch gives the
// same pixels as from the picture's own layout.
SDL_Texture* SdlRenderer::opaqueTexture(SDL_Surface* s) {
  const bool plain = outputFormat_ != SDL_PIXELFORMAT_UNKNOWN && outputFormat_ != s->format->format &&
                     SDL_BYTESPERPIXEL(outputFormat_) == 4 && SDL_BITSPERPIXEL(outputFormat_) >= 24 &&
                     !SDL_ISPIXELFORMAT_INDEXED(outputFormat_) && s->format->BytesPerPixel == 4;
  if (!plain) return SDL_CreateTextureFromSurface(renderer_, s);
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, outputFormat_, 0);
  if (!converted) return SDL_CreateTextureFromSurface(renderer_, s);
  SDL_Texture* tex = SDL_CreateTexture(renderer_, outputFormat_, SDL_TEXTUREACCESS_STATIC, converted->w, converted->h);
  if (tex && SDL_UpdateTexture(tex, nullptr, converted->pixels, converted->pitch) != 0) {
    SDL_DestroyTexture(tex);
    tex = nullptr;
  }
  SDL_FreeSurface(converted);
  return tex ? tex : SDL_CreateTextureFromSurface(renderer_, s);
}

SDL_Rect SdlRenderer::spritePlace(const SpriteCmd& s, float scale, float offX, float offY) noexcept {
  const SpriteInfo& info = *s.sprite;
  const float w = info.width * std::fabs(s.xscale) * scale;
  const float h = info.height * std::fabs(s.yscale) * scale;
  const Box at = spriteBox(info, s.x, s.y, s.xscale, s.yscale);
  return {static_cast<int>(std::lround(at.left * scale + offX)), static_cast<int>(std::lround(at.top * scale + offY)),
          std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h)))};
}

void SdlRenderer::drawSprite(const SpriteCmd& s, bool backdrop) {
  const SpriteInfo& info = *s.sprite;
  const SDL_Rect place = spritePlace(s, scale_, offX_, offY_);
  const int pw = place.w, ph = place.h;
  const int frame = ((s.frame % info.frames) + info.frames) % info.frames;
  SDL_Rect part{0, 0, pw, ph};
  const bool cut = backdrop && s.xscale > 0 && s.yscale > 0;
  SDL_Texture* tex = cut ? shownPart(info, frame, place, part) : spriteTexture(info, frame, pw, ph);
  if (!tex) return;
  const SDL_Rect dst = inBand({place.x + part.x, place.y + part.y, part.w, part.h});
  const SDL_Color c = colour(s.tint, s.alpha);
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  const int flip = (s.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (s.yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyEx(renderer_, tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// Rounded corners as a fan of triangles round the centre. SDL's software renderer fills a
// blended triangle through a scratch surface of its bounding box, so a dialog's panel costs
// tens of milliseconds: a rounded rectangle is filled once, unblended, into a texture of its
// own and copied from then on. The texture holds the same pixels the scratch surfaces held and
// is laid at a whole-pixel offset from the same vertices, so the copy blends exactly as the
// triangles did.
void SdlRenderer::drawRect(const RectCmd& r) {
  const SDL_Color c = colour(r.color, r.alpha);
  const float x = r.x * scale_ + offX_, y = r.y * scale_ + offY_;
  const float w = r.w * scale_, h = r.h * scale_;
  const float rad = std::min({r.radius * scale_, w / 2, h / 2});
  if (rad < 0.5f) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // The software renderer cuts a rectangle's place to whole pixels; in a band it is cut in
    // the whole picture first, as it would be there.
    const float top = bandTop_ ? static_cast<float>(static_cast<int>(y) - bandTop_) : y;
    const SDL_FRect fr{x, top, w, h};
    SDL_RenderFillRectF(renderer_, &fr);
    return;
  }
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  roundedFan(x, y, w, h, rad, c, v, idx);
  if (!SDL_RenderTargetSupported(renderer_)) {
    for (SDL_Vertex& p : v) p.position.y -= static_cast<float>(bandTop_);
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
    return;
  }
  // The texture's origin is a whole pixel left of and above the shape, so that moving the
  // vertices there changes none of their fractions.
  const float ox = std::floor(x) - 1, oy = std::floor(y) - 1;
  const SDL_Rect dst{static_cast<int>(ox), static_cast<int>(oy) - bandTop_, static_cast<int>(std::ceil(x + w) - ox) + 1,
                     static_cast<int>(std::ceil(y + h) - oy) + 1};
  if (SDL_Texture* tex = shapeTexture(r, x, y, w, h, c, v, idx, ox, oy, dst.w, dst.h)) {
    SDL_RenderCopy(renderer_, tex, nullptr, &dst);
  }
}

void SdlRenderer::roundedFan(float x, float y, float w, float h, float rad, SDL_Color c, std::vector<SDL_Vertex>& v,
                             std::vector<int>& idx) {
  constexpr int kSteps = 10;
  const SDL_FPoint centre{x + w / 2, y + h / 2};
  v.push_back({centre, c, {0, 0}});
  const SDL_FPoint corners[4] = {{x + w - rad, y + rad}, {x + w - rad, y + h - rad},
                                 {x + rad, y + h - rad}, {x + rad, y + rad}};
  for (int q = 0; q < 4; ++q) {
    for (int k = 0; k <= kSteps; ++k) {
      const double a = (-90.0 + 90.0 * q + 90.0 * k / kSteps) * M_PI / 180.0;
      v.push_back({{corners[q].x + rad * static_cast<float>(std::cos(a)),
                    corners[q].y + rad * static_cast<float>(std::sin(a))}, c, {0, 0}});
    }
  }
  const int ring = static_cast<int>(v.size()) - 1;
  for (int k = 0; k < ring; ++k) {
    idx.insert(idx.end(), {0, 1 + k, 1 + (k + 1) % ring});
  }
}

// The shape's texture, by its exact place, size and colour (a dialog's panel and buttons stand
// still, so each is filled once while it is on show).
SDL_Texture* SdlRenderer::shapeTexture(const RectCmd& r, float x, float y, float w, float h, SDL_Color c,
                                       std::vector<SDL_Vertex>& v, const std::vector<int>& idx, float ox, float oy,
                                       int tw, int th) {
  char key[96];
  std::snprintf(key, sizeof key, "r#%a#%a#%a#%a#%a#%02x%02x%02x%02x", static_cast<double>(x),
                static_cast<double>(y), static_cast<double>(w), static_cast<double>(h),
                static_cast<double>(r.radius * scale_), c.r, c.g, c.b, c.a);
  if (auto it = cache_.find(key); it != cache_.end()) {
    ages_.splice(ages_.begin(), ages_, it->second.age);
    return it->second.texture;
  }
  SDL_Texture* tex =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, std::max(1, tw), std::max(1, th));
  if (tex) {
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    if (SDL_SetRenderTarget(renderer_, tex) == 0) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
      SDL_RenderClear(renderer_);
      for (SDL_Vertex& p : v) {
        p.position.x -= ox;  // exact: a whole number off a float of the same or larger size
        p.position.y -= oy;
      }
      SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                         static_cast<int>(idx.size()));
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderTarget(renderer_, before);
      if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    } else {
      SDL_DestroyTexture(tex);
      tex = nullptr;
    }
  }
  remember(key, {tex, static_cast<std::size_t>(std::max(1, tw)) * static_cast<std::size_t>(std::max(1, th)) * 4, 0, 0, {}});
  return tex;
}

// A whole line in its colour: drawing it is one copy, however many letters it has.
const SdlRenderer::Cached* SdlRenderer::lineTexture(FontId font, std::uint32_t color, const std::string& text) {
  const std::string key = "t#" + std::to_string(static_cast<int>(font)) + '#' + std::to_string(color) + '#' +
                          std::to_string(std::lround(scale_ * 1000)) + '#' + text;
  if (auto it = cache_.find(key); it != cache_.end()) {
    ages_.splice(ages_.begin(), ages_, it->second.age);
    return &it->second;
  }
  const std::u32string cps = decodeUtf8(text);
  const float ascent = fonts_.ascent(font) * scale_;
  const int top = static_cast<int>(std::ceil(ascent)) + 2;  // pixels above the baseline
  const int height = top + static_cast<int>(std::ceil(-fonts_.descent(font) * scale_)) + 2;
  float widthUnits = 0;
  for (std::size_t k = 0; k < cps.size(); ++k) {
    widthUnits += fonts_.advance(font, cps[k], k + 1 < cps.size() ? cps[k + 1] : 0);
  }
  const int width = static_cast<int>(std::ceil(widthUnits * scale_)) + 8;
  Cached c;
  c.xoff = -2;  // the line's left edge lies 2 pixels into the texture, for overhanging glyphs
  c.yoff = -top;
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  float pen = 2;
  for (std::size_t k = 0; k < cps.size(); ++k) {
    const char32_t cp = cps[k] == U'\t' ? U' ' : cps[k];
    const GlyphBitmap g = fonts_.rasterise(font, cp, scale_);
    const int gx = static_cast<int>(std::lround(pen)) + g.xoff, gy = top + g.yoff;
    for (int row = 0; row < g.height; ++row) {
      for (int col = 0; col < g.width; ++col) {
        const int x = gx + col, y = gy + row;
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        std::uint8_t& a = alpha[static_cast<std::size_t>(y * width + x)];
        a = std::max(a, g.alpha[static_cast<std::size_t>(row * g.width + col)]);
      }
    }
    pen += fonts_.advance(font, cp, k + 1 < cps.size() ? cps[k + 1] : 0) * scale_;
  }
  if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)) {
    const Uint32 rgb = color & 0xFFFFFFu;
    for (int row = 0; row < height; ++row) {
      auto* px = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + row * s->pitch);
      for (int col = 0; col < width; ++col) {
        px[col] = (static_cast<Uint32>(alpha[static_cast<std::size_t>(row * width + col)]) << 24) | rgb;
      }
    }
    c.texture = SDL_CreateTextureFromSurface(renderer_, s);
    if (c.texture) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
    c.bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  }
  remember(key, c);
  return &cache_[key];
}

// Each line was laid out by the core; here it goes where the same metrics put it.
void SdlRenderer::drawText(const TextCmd& t) {
  const Uint8 alpha = colour(t.style.color, t.style.alpha).a;
  // The rows a line's texture covers (as lineTexture makes it): a line wholly above or below
  // the area drawn is not made at all.
  const int above = static_cast<int>(std::ceil(fonts_.ascent(t.style.font) * scale_)) + 2;
  const int below = static_cast<int>(std::ceil(-fonts_.descent(t.style.font) * scale_)) + 2;
  for (const PlacedLine& line : t.lines) {
    if (line.text.find_first_not_of(' ') == std::string::npos) continue;
    const int baseline = static_cast<int>(std::lround(line.baseline * scale_ + offY_));
    if (baseline + below <= drawing_.y || baseline - above >= drawing_.y + drawing_.h) continue;
    const Cached* c = lineTexture(t.style.font, t.style.color, line.text);
    if (!c || !c->texture) continue;
    int tw = 0, th = 0;
    SDL_QueryTexture(c->texture, nullptr, nullptr, &tw, &th);
    const SDL_Rect dst{static_cast<int>(std::lround(line.x * scale_ + offX_)) + c->xoff,
                       static_cast<int>(std::lround(line.baseline * scale_ + offY_)) + c->yoff - bandTop_, tw, th};
    SDL_SetTextureAlphaMod(c->texture, alpha);
    SDL_RenderCopy(renderer_, c->texture, nullptr, &dst);
    if (keepNothing_) evict();  // a long paragraph is not held whole
  }
}

}  // namespace sel
