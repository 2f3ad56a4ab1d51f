#include "platform/sdl/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace sel {
namespace {

constexpr std::size_t kCacheBudget = 256u << 20;  // bytes of textures kept between frames

SDL_Color colour(std::uint32_t rgb, float alpha) {
  return {static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF),
          static_cast<Uint8>(rgb & 0xFF), static_cast<Uint8>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255))};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const FontSet& fonts, std::filesystem::path spriteDir)
    : renderer_(renderer), fonts_(fonts), spriteDir_(std::move(spriteDir)) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
  for (auto& [key, c] : cache_) {
    if (c.texture) SDL_DestroyTexture(c.texture);
  }
}

SDL_FPoint SdlRenderer::toDesign(float px, float py) const noexcept {
  return {(px - offX_) / scale_, (py - offY_) / scale_};
}

void SdlRenderer::render(const DrawList& list, int w, int h) {
  scale_ = std::min(static_cast<float>(w) / 1920.f, static_cast<float>(h) / 1080.f);
  offX_ = std::floor((static_cast<float>(w) - 1920.f * scale_) / 2);
  offY_ = std::floor((static_cast<float>(h) - 1080.f * scale_) / 2);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect design{static_cast<int>(offX_), static_cast<int>(offY_),
                        static_cast<int>(std::lround(1920 * scale_)), static_cast<int>(std::lround(1080 * scale_))};
  SDL_RenderSetClipRect(renderer_, &design);
  for (const DrawCmd& c : list) {
    switch (c.kind) {
      case DrawCmd::Kind::Sprite: drawSprite(c.sprite); break;
      case DrawCmd::Kind::Rect: drawRect(c.rect); break;
      case DrawCmd::Kind::Text: drawText(c.text); break;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  evict();
}

void SdlRenderer::renderPixels(const DrawList& list) {
  const float scale = scale_, offX = offX_, offY = offY_;
  scale_ = 1;
  offX_ = offY_ = 0;
  for (const DrawCmd& c : list) {
    switch (c.kind) {
      case DrawCmd::Kind::Sprite: drawSprite(c.sprite); break;
      case DrawCmd::Kind::Rect: drawRect(c.rect); break;
      case DrawCmd::Kind::Text: drawText(c.text); break;
    }
  }
  scale_ = scale;
  offX_ = offX;
  offY_ = offY;
}

void SdlRenderer::remember(const std::string& key, Cached c) {
  ages_.push_front(key);
  c.age = ages_.begin();
  bytes_ += c.bytes;
  cache_[key] = c;
}

void SdlRenderer::evict() {
  while (bytes_ > kCacheBudget && !ages_.empty()) {
    auto it = cache_.find(ages_.back());
    if (it != cache_.end()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      bytes_ -= it->second.bytes;
      cache_.erase(it);
    }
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
  const auto file = spriteDir_ / (std::string(info.name) + "_" + std::to_string(frame) + ".svg");
  SDL_Texture* tex = nullptr;
  if (SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb")) {
    if (SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, pw, ph)) {
      tex = SDL_CreateTextureFromSurface(renderer_, s);
      SDL_FreeSurface(s);
    }
    SDL_RWclose(rw);
  }
  if (!tex) std::fprintf(stderr, "selvarin: cannot draw %s\n", file.string().c_str());
  remember(key, {tex, static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph) * 4, 0, 0, {}});
  return tex;
}

void SdlRenderer::drawSprite(const SpriteCmd& s) {
  const SpriteInfo& info = *s.sprite;
  const float w = info.width * std::fabs(s.xscale) * scale_;
  const float h = info.height * std::fabs(s.yscale) * scale_;
  const int pw = std::max(1, static_cast<int>(std::lround(w)));
  const int ph = std::max(1, static_cast<int>(std::lround(h)));
  const int frame = ((s.frame % info.frames) + info.frames) % info.frames;
  SDL_Texture* tex = spriteTexture(info, frame, pw, ph);
  if (!tex) return;
  float left = s.x - info.originX * s.xscale;
  float top = s.y - info.originY * s.yscale;
  if (s.xscale < 0) left -= info.width * std::fabs(s.xscale);
  if (s.yscale < 0) top -= info.height * std::fabs(s.yscale);
  const SDL_Rect dst{static_cast<int>(std::lround(left * scale_ + offX_)),
                     static_cast<int>(std::lround(top * scale_ + offY_)), pw, ph};
  const SDL_Color c = colour(s.tint, s.alpha);
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  const int flip = (s.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (s.yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyEx(renderer_, tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// Rounded corners as a fan of triangles round the centre.
void SdlRenderer::drawRect(const RectCmd& r) {
  const SDL_Color c = colour(r.color, r.alpha);
  const float x = r.x * scale_ + offX_, y = r.y * scale_ + offY_;
  const float w = r.w * scale_, h = r.h * scale_;
  const float rad = std::min({r.radius * scale_, w / 2, h / 2});
  if (rad < 0.5f) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect fr{x, y, w, h};
    SDL_RenderFillRectF(renderer_, &fr);
    return;
  }
  constexpr int kSteps = 10;
  std::vector<SDL_Vertex> v;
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
  std::vector<int> idx;
  const int ring = static_cast<int>(v.size()) - 1;
  for (int k = 0; k < ring; ++k) {
    idx.insert(idx.end(), {0, 1 + k, 1 + (k + 1) % ring});
  }
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

const SdlRenderer::Cached* SdlRenderer::glyph(FontId font, char32_t cp) {
  const std::string key = "g#" + std::to_string(static_cast<int>(font)) + '#' + std::to_string(cp) +
                          '#' + std::to_string(std::lround(scale_ * 1000));
  if (auto it = cache_.find(key); it != cache_.end()) {
    ages_.splice(ages_.begin(), ages_, it->second.age);
    return &it->second;
  }
  const GlyphBitmap g = fonts_.rasterise(font, cp, scale_);
  Cached c;
  c.xoff = g.xoff;
  c.yoff = g.yoff;
  if (g.width > 0 && g.height > 0) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, g.width, g.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
      for (int row = 0; row < g.height; ++row) {
        auto* px = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + row * s->pitch);
        for (int col = 0; col < g.width; ++col) {
          const Uint32 a = g.alpha[static_cast<std::size_t>(row * g.width + col)];
          px[col] = (a << 24) | 0x00FFFFFFu;
        }
      }
      c.texture = SDL_CreateTextureFromSurface(renderer_, s);
      if (c.texture) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(s);
    }
    c.bytes = static_cast<std::size_t>(g.width * g.height * 4);
  }
  remember(key, c);
  return &cache_[key];
}

// Each line was laid out by the core; here its glyphs go where the same metrics put them.
void SdlRenderer::drawText(const TextCmd& t) {
  const SDL_Color c = colour(t.style.color, t.style.alpha);
  for (const PlacedLine& line : t.lines) {
    const std::u32string cps = decodeUtf8(line.text);
    float pen = line.x;
    const int baseline = static_cast<int>(std::lround(line.baseline * scale_ + offY_));
    for (std::size_t k = 0; k < cps.size(); ++k) {
      const char32_t cp = cps[k] == U'\t' ? U' ' : cps[k];
      const Cached* g = glyph(t.style.font, cp);
      if (g && g->texture) {
        SDL_Texture* tex = g->texture;
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        const SDL_Rect dst{static_cast<int>(std::lround(pen * scale_ + offX_)) + g->xoff,
                           baseline + g->yoff, tw, th};
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_RenderCopy(renderer_, tex, nullptr, &dst);
      }
      pen += fonts_.advance(t.style.font, cp, k + 1 < cps.size() ? cps[k + 1] : 0);
    }
  }
}

}  // namespace sel
