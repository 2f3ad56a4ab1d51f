/*
 * Turns the app's draw lists into calls on the page's JavaScript object and passes sound, link,
 * display and sharing requests the same way. WebCanvas::present leads a frame: it asks the
 * presenter whether the picture differs, holds the frame back while a sprite is missing, then
 * draws bars, app and ad layer in that order between js_frame and js_end. WebSharing sends a card
 * through the same command drawing, with no presenter and no area test. The presenter's record of
 * what the canvas shows, waiting_ and mirrored_ carry over from one call to the next.
 */
#include "platform/web/web_canvas.h"

#include <emscripten.h>

#include <cmath>
#include <string>

#include "engine/damage.h"
#include "engine/letterbox.h"

// --- the JavaScript half ----------------------------------------------------------------------

EM_JS(void, js_frame, (int x, int y, int w, int h), { SelvarinWeb.frame(x, y, w, h); });
EM_JS(void, js_layer, (double scale, double offX, double offY), { SelvarinWeb.layer(scale, offX, offY); });
EM_JS(void, js_end, (), { SelvarinWeb.end(); });
EM_JS(void, js_clip, (int x, int y, int w, int h), { SelvarinWeb.clip(x, y, w, h); });
EM_JS(void, js_unclip, (), { SelvarinWeb.unclip(); });
// The name is turned into a JavaScript string during the call, so the C++ buffer need not outlive
// it.
EM_JS(int, js_sprite_ready, (const char* name, int frame), { return SelvarinWeb.ready(UTF8ToString(name), frame); });
EM_JS(void, js_loading, (int on), { SelvarinWeb.loading(on); });
EM_JS(double, js_css_x, (double px), { return SelvarinWeb.cssX(px); });
EM_JS(double, js_css_y, (double py), { return SelvarinWeb.cssY(py); });
EM_JS(void, js_sprite, (const char* name, int frame, double x, double y, double w, double h, int tint, double alpha,
                        int flipX, int flipY),
      { SelvarinWeb.sprite(UTF8ToString(name), frame, x, y, w, h, tint, alpha, flipX, flipY); });
EM_JS(void, js_rect, (double x, double y, double w, double h, double r, int color, double alpha),
      { SelvarinWeb.rect(x, y, w, h, r, color, alpha); });
EM_JS(void, js_text, (int font, int color, double alpha, double x, double baseline, const char* text),
      { SelvarinWeb.text(font, color, alpha, x, baseline, UTF8ToString(text)); });
EM_JS(int, js_canvas_width, (), { return SelvarinWeb.canvasWidth(); });
EM_JS(int, js_canvas_height, (), { return SelvarinWeb.canvasHeight(); });
EM_JS(double, js_pixel_ratio, (), { return window.devicePixelRatio || 1; });
EM_JS(int, js_is_ios, (), { return /iPad|iPhone|iPod/.test(navigator.userAgent) ? 1 : 0; });
EM_JS(void, js_audio_play, (const char* name, int loop), { SelvarinWeb.play(UTF8ToString(name), loop); });
EM_JS(void, js_audio_stop, (const char* name), { SelvarinWeb.stop(UTF8ToString(name)); });
EM_JS(int, js_audio_playing, (const char* name), { return SelvarinWeb.playing(UTF8ToString(name)); });
// With noopener the opened page gets no window.opener back to this one.
EM_JS(void, js_open, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(void, js_card_begin, (double w, double h), { SelvarinWeb.beginCard(w, h); });
EM_JS(void, js_mirror_layout, (double scale, double offX, double offY), { SelvarinWeb.mirrorLayout(scale, offX, offY); });
EM_JS(void, js_card_share, (const char* name, const char* title),
      { SelvarinWeb.shareCard(UTF8ToString(name), UTF8ToString(title)); });

namespace sel {

// A string_view need not end in a zero byte, which UTF8ToString looks for, so a std::string copy
// is made; the temporary lives until the call returns.
void WebAudio::play(std::string_view s, bool loop) { js_audio_play(std::string(s).c_str(), loop ? 1 : 0); }
void WebAudio::stop(std::string_view s) { js_audio_stop(std::string(s).c_str()); }
bool WebAudio::isPlaying(std::string_view s) const { return js_audio_playing(std::string(s).c_str()) != 0; }

void WebBrowser::openUrl(std::string_view url, std::string_view) { js_open(std::string(url).c_str()); }

int WebDevice::displayWidth() const { return js_canvas_width(); }
int WebDevice::displayHeight() const { return js_canvas_height(); }
bool WebDevice::isIos() const { return js_is_ios() != 0; }

namespace {

void drawCommand(const DrawCmd& c) {
  switch (c.kind) {
    case DrawCmd::Kind::Sprite: {
      const SpriteCmd& s = c.sprite;
      const SpriteInfo& info = *s.sprite;
      const Box at = spriteBox(info, s.x, s.y, s.xscale, s.yscale);
      // Wraps the frame into 0 to frames - 1, negative ones too: with 4 frames, -1 gives -1, then
      // 3, and 9 gives 1. info.frames must not be zero. picturesReady wraps the same way, so it
      // asks about the very frame drawn here.
      const int frame = ((s.frame % info.frames) + info.frames) % info.frames;
      js_sprite(std::string(info.name).c_str(), frame, at.left, at.top, at.right - at.left, at.bottom - at.top,
                static_cast<int>(s.tint), s.alpha, s.xscale < 0, s.yscale < 0);
      break;
    }
    case DrawCmd::Kind::Rect: {
      const RectCmd& r = c.rect;
      js_rect(r.x, r.y, r.w, r.h, r.radius, static_cast<int>(r.color), r.alpha);
      break;
    }
    case DrawCmd::Kind::Text:
      for (const PlacedLine& l : c.text.lines) {
        // An empty line gives npos as well, so it is skipped like one made of spaces.
        if (l.text.find_first_not_of(' ') == std::string::npos) continue;
        js_text(static_cast<int>(c.text.style.font), static_cast<int>(c.text.style.color), c.text.style.alpha,
                l.x, l.baseline, l.text.c_str());
      }
      break;
  }
}

void drawList(const DrawList& list) {
  for (const DrawCmd& c : list) drawCommand(c);
}

// Only what touches the area being drawn again goes to the canvas.
void drawList(const DrawList& list, const FontMetrics& metrics, const Letterbox& l, const PixelRect& area) {
  for (const DrawCmd& c : list) {
    // The ink box is mapped through the letterbox to canvas pixels, the units of the area. A
    // command that touches the area is sent whole, and the list's order is kept so that overlaps
    // stay right.
    if (touches(pixelBox(inkBox(c, metrics), l), area)) drawCommand(c);
  }
}

// Whether every picture the list draws has been decoded; the page fetches a missing one first.
bool picturesReady(const DrawList& list) {
  bool ready = true;
  for (const DrawCmd& c : list) {
    if (c.kind != DrawCmd::Kind::Sprite) continue;
    const SpriteInfo& info = *c.sprite.sprite;
    const int frame = ((c.sprite.frame % info.frames) + info.frames) % info.frames;
    // The loop goes on after a miss, so the page hears of all the missing pictures in one pass,
    // not one per frame.
    if (js_sprite_ready(std::string(info.name).c_str(), frame) == 0) ready = false;
  }
  return ready;
}

}  // namespace

ShareOutcome WebSharing::share(const ShareCard& card) {
  js_card_begin(card.width, card.height);
  drawList(card.picture);
  js_card_share(card.fileName.c_str(), card.title.c_str());
  // Handed is returned at once; what the page does with the card afterwards is not reported here.
  return {ShareOutcome::Kind::Handed, {}};
}

// The size is asked of the page at each call, so letterbox and toDesign follow a resize without
// being told.
int WebCanvas::width() const { return js_canvas_width(); }
int WebCanvas::height() const { return js_canvas_height(); }
Letterbox WebCanvas::letterbox() const { return presenter_.letterbox(width(), height()); }
DesignPoint WebCanvas::toDesign(float x, float y) const { return presenter_.toDesign(x, y, width(), height()); }
double WebCanvas::cssX(double px) const { return js_css_x(px); }
double WebCanvas::cssY(double py) const { return js_css_y(py); }

void WebCanvas::placeMirror() {
  const Letterbox l = letterbox();
  // mirrored_ starts with scale 0, so the first real letterbox differs and is sent.
  if (l.scale == mirrored_.scale && l.offX == mirrored_.offX && l.offY == mirrored_.offY) return;
  const double ratio = js_pixel_ratio();
  // Canvas pixels become CSS pixels: at a ratio of 2, scale 1.5 and offset 60 go out as 0.75 and
  // 30.
  js_mirror_layout(l.scale / ratio, l.offX / ratio, l.offY / ratio);
  mirrored_ = l;
}

// Only the part the presenter says changed: the screen's background scaled to cover the bars,
// the app's list through the letterbox (clipped to the design box), the ad layer in pixels.
bool WebCanvas::present(const DrawList& list, float bannerStrip, const DrawList& ads, const FontMetrics& metrics) {
  const Picture picture{list, bannerStrip, ads, width(), height()};
  // While waiting, the comparison is passed over: if the app went back to the picture already
  // shown, it would find no difference and the loading indication would stay up.
  if (!waiting_ && !presenter_.differs(picture)) return false;
  if (!picturesReady(list)) {
    if (!waiting_) js_loading(1);
    waiting_ = true;
    return false;
  }
  if (waiting_) {
    js_loading(0);
    waiting_ = false;
    presenter_.invalidate();
  }
  // The plan is made before shown records this picture, since it needs the earlier one to tell
  // what changed.
  const std::optional<Redraw> redraw = presenter_.plan(picture, metrics);
  presenter_.shown(picture);
  if (!redraw) return false;
  const PixelRect& area = redraw->area;
  const Letterbox& l = redraw->letterbox;
  js_frame(area.x, area.y, area.w, area.h);
  const PixelRect design = designPixels(l);
  // The bars: the background's picture reaches past the screen's edges and goes on at the
  // design's scale; only where a display is so far from 16:9 that it ends, the picture scaled
  // to cover lies under it.
  const SpriteCmd* bg = backdrop(list);
  // The union equals the design box when the area lies inside it; then no bar needs drawing.
  if (bg && unite(design, area) != design) {
    const Box art = spriteBox(*bg->sprite, bg->x, bg->y, bg->xscale, bg->yscale);
    // The art's edges in canvas pixels must reach all four sides. With scale 1.5 and offX 200, a
    // left edge at -100 lands on 50 and leaves a gap, while -140 lands on -10 and reaches.
    const bool reaches = art.left * l.scale + l.offX <= 0 && art.top * l.scale + l.offY <= 0 &&
                         art.right * l.scale + l.offX >= static_cast<float>(picture.w) &&
                         art.bottom * l.scale + l.offY >= static_cast<float>(picture.h);
    if (!reaches) {
      const Letterbox cover = coverFor(static_cast<float>(picture.w), static_cast<float>(picture.h));
      js_layer(cover.scale, cover.offX, cover.offY);
      drawCommand(list.front());
    }
    js_layer(l.scale, l.offX, l.offY);
    // What is drawn is the list's first command, so the backdrop has to stand first in the list.
    drawCommand(list.front());
  }
  // The clip is in canvas pixels, and it keeps app elements that stick out of the design box off
  // the bars.
  js_clip(design.x, design.y, design.w, design.h);
  js_layer(l.scale, l.offX, l.offY);
  drawList(list, metrics, l, area);
  // The clip is lifted before the ads, which are placed in canvas pixels and may lie over the
  // bars.
  js_unclip();
  js_layer(1, 0, 0);
  drawList(ads, metrics, Letterbox{}, area);
  js_end();
  return true;
}


}  // namespace sel
