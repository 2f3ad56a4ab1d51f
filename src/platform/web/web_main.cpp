// The app in a phone's browser: the same core, drawn on a Canvas2D and driven by pointer and key
// events, through a handful of JavaScript calls (web/app.js holds their other half). The web
// back end and the web app's composition in one file: WebApp puts the app together over it.
// Implements: drawing (sprites as SVG images, rectangles, text lines with the same font files as
// web fonts), pointer and keys, the three sounds, links in a new tab, pausing while the page is
// hidden, result cards to the share sheet (or a download), the semantic tree handed to the page,
// which mirrors it for screen readers (buttons at their elements' places, a live region) and
// reports their focus and activation back, the browser's Back as the app's Back key, the
// screen's background in the bars around the design box, and the page's loading indication
// while a picture the frame needs is still on its way (no screen is shown with a hole), the
// content files handed over by the page, which fetches them while the splash runs. Ads:
// none in the release build (the null service, whose every load fails quietly); a build with
// SELVARIN_WEB_TEST_ADS adds the simulated service for a page opened with ?ads=simulated. Does
// not: native dialogs (the core draws its own).
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/assembly.h"
#include "content/received.h"
#include "engine/damage.h"
#include "engine/letterbox.h"
#include "engine/overlay.h"
#include "engine/presenter.h"
#include "engine/runtime.h"
#include "shell/screen_ids.h"
#if SELVARIN_WEB_TEST_ADS
#include "platform/simulated/simulated_ad_service.h"
#endif
#include "text/font_set.h"

// --- the JavaScript half ----------------------------------------------------------------------

EM_JS(void, js_frame, (int x, int y, int w, int h), { SelvarinWeb.frame(x, y, w, h); });
EM_JS(void, js_layer, (double scale, double offX, double offY), { SelvarinWeb.layer(scale, offX, offY); });
EM_JS(void, js_end, (), { SelvarinWeb.end(); });
EM_JS(void, js_clip, (int x, int y, int w, int h), { SelvarinWeb.clip(x, y, w, h); });
EM_JS(void, js_unclip, (), { SelvarinWeb.unclip(); });
EM_JS(int, js_sprite_ready, (const char* name, int frame), { return SelvarinWeb.ready(UTF8ToString(name), frame); });
EM_JS(void, js_loading, (int on), { SelvarinWeb.loading(on); });
EM_JS(void, js_waiting_for_texts, (int on), { SelvarinWeb.waitingForTexts(on); });
EM_JS(int, js_font_size, (const char* file), { return SelvarinWeb.fontSize(UTF8ToString(file)); });
EM_JS(void, js_font_copy, (const char* file, unsigned char* to),
      { HEAPU8.set(SelvarinWeb.fontBytes(UTF8ToString(file)), to); });
EM_JS(int, js_content_size, (const char* file), { return SelvarinWeb.contentSize(UTF8ToString(file)); });
EM_JS(void, js_content_copy, (const char* file, char* to),
      { HEAPU8.set(SelvarinWeb.contentBytes(UTF8ToString(file)), to); });
EM_JS(double, js_css_x, (double px), { return SelvarinWeb.cssX(px); });
EM_JS(double, js_css_y, (double py), { return SelvarinWeb.cssY(py); });
EM_JS(int, js_test_ads, (), { return /[?&]ads=simulated(&|$)/.test(location.search) ? 1 : 0; });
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
EM_JS(void, js_open, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(void, js_card_begin, (double w, double h), { SelvarinWeb.beginCard(w, h); });
EM_JS(void, js_semantics, (const char* json), { SelvarinWeb.semantics(JSON.parse(UTF8ToString(json))); });
EM_JS(void, js_mirror_layout, (double scale, double offX, double offY), { SelvarinWeb.mirrorLayout(scale, offX, offY); });
EM_JS(void, js_card_share, (const char* name, const char* title),
      { SelvarinWeb.shareCard(UTF8ToString(name), UTF8ToString(title)); });

namespace sel {
namespace {

class WebAudio final : public Audio {
 public:
  void play(std::string_view s, bool loop) override { js_audio_play(std::string(s).c_str(), loop ? 1 : 0); }
  void stop(std::string_view s) override { js_audio_stop(std::string(s).c_str()); }
  [[nodiscard]] bool isPlaying(std::string_view s) const override {
    return js_audio_playing(std::string(s).c_str()) != 0;
  }
};

class WebBrowser final : public Browser {
 public:
  void openUrl(std::string_view url, std::string_view) override { js_open(std::string(url).c_str()); }
};

class WebDevice final : public DeviceInfo {
 public:
  [[nodiscard]] int displayWidth() const override { return js_canvas_width(); }
  [[nodiscard]] int displayHeight() const override { return js_canvas_height(); }
  [[nodiscard]] bool isIos() const override { return js_is_ios() != 0; }
};

// What the canvas shows and what to draw again; a touch is mapped here too.
Presenter gPresenter;

int canvasWidth() { return js_canvas_width(); }
int canvasHeight() { return js_canvas_height(); }

// The design as the canvas shows it, in the canvas as it is now.
Letterbox letterbox() { return gPresenter.letterbox(canvasWidth(), canvasHeight()); }

void drawCommand(const DrawCmd& c) {
  switch (c.kind) {
    case DrawCmd::Kind::Sprite: {
      const SpriteCmd& s = c.sprite;
      const SpriteInfo& info = *s.sprite;
      const Box at = spriteBox(info, s.x, s.y, s.xscale, s.yscale);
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
    if (touches(pixelBox(inkBox(c, metrics), l), area)) drawCommand(c);
  }
}

// A card is drawn on a canvas of its own and handed to the phone's share sheet, or downloaded
// where the browser has none (web/app.js).
class WebSharing final : public Sharing {
 public:
  ShareOutcome share(const ShareCard& card) override {
    js_card_begin(card.width, card.height);
    drawList(card.picture);
    js_card_share(card.fileName.c_str(), card.title.c_str());
    return {ShareOutcome::Kind::Handed, {}};
  }
};

// --- the semantic tree for the page -----------------------------------------------------------

void jsonString(std::string& out, std::string_view s) {
  out += '"';
  for (const char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\u%04x", c);
          out += hex;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void jsonNodes(std::string& out, const std::vector<SemanticNode>& nodes) {
  out += '[';
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    const SemanticNode& n = nodes[k];
    if (k) out += ',';
    out += "{\"role\":" + std::to_string(static_cast<int>(n.role)) + ",\"id\":" + std::to_string(n.id) + ",\"name\":";
    jsonString(out, n.name);
    out += ",\"value\":";
    jsonString(out, n.value);
    if (n.lang == Lang::English) out += ",\"lang\":\"en\"";
    char box[128];
    std::snprintf(box, sizeof box, ",\"box\":[%.1f,%.1f,%.1f,%.1f]}", n.box.left, n.box.top, n.box.right, n.box.bottom);
    out += box;
  }
  out += ']';
}

// Roles as numbers: 0 text, 1 button, 2 dialog, 3 number field, 4 image; boxes in design units;
// "lang" only on words in another language than the page's.
std::string treeJson(const SemanticTree& t) {
  std::string out = "{\"screen\":";
  jsonString(out, t.screen);
  out += ",\"generation\":" + std::to_string(t.generation) + ",\"focus\":" + std::to_string(t.focus) +
         ",\"announced\":" + std::to_string(t.announced) + ",\"announcement\":";
  jsonString(out, t.announcement);
  out += ",\"nodes\":";
  jsonNodes(out, t.nodes);
  out += ",\"dialog\":";
  jsonNodes(out, t.dialog);
  out += '}';
  return out;
}

// The ads a visitor sees. A real web ad network's adapter would be one more AdService here.
class WebAds {
 public:
  WebAds() {
#if SELVARIN_WEB_TEST_ADS
    if (js_test_ads() != 0) simulated_ = std::make_unique<SimulatedAdService>(js_canvas_width(), js_canvas_height());
#endif
  }
  AdService& service() {
#if SELVARIN_WEB_TEST_ADS
    if (simulated_) return *simulated_;
#endif
    return none_;
  }
  // The layer it shows above the app, which takes the input while an interstitial is up.
  [[nodiscard]] OverlayLayer* layer() {
#if SELVARIN_WEB_TEST_ADS
    return simulated_.get();
#else
    return nullptr;
#endif
  }
  [[nodiscard]] bool eventsOnTheirWay() const {
#if SELVARIN_WEB_TEST_ADS
    if (simulated_) return simulated_->eventsOnTheirWay();
#endif
    return false;
  }
  void advance() {
#if SELVARIN_WEB_TEST_ADS
    if (!simulated_) return;
    simulated_->setDisplay(js_canvas_width(), js_canvas_height());
    simulated_->advance(FrameClock::kStep);
#endif
  }
  // A step counted without running: the service's clock moves on all the same.
  void idle() {
#if SELVARIN_WEB_TEST_ADS
    if (simulated_) simulated_->advance(FrameClock::kStep);
#endif
  }
  void draw([[maybe_unused]] Canvas& c) const {
#if SELVARIN_WEB_TEST_ADS
    if (simulated_) simulated_->draw(c);
#endif
  }

 private:
  NullAdService none_;
#if SELVARIN_WEB_TEST_ADS
  std::unique_ptr<SimulatedAdService> simulated_;
#endif
};

// The font files the page fetched, copied into the app's memory.
std::vector<unsigned char> fontBytes(std::string_view file) {
  const std::string name(file);
  const int size = js_font_size(name.c_str());
  if (size < 0) throw std::runtime_error("the page has no font " + name);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  js_font_copy(name.c_str(), bytes.data());
  return bytes;
}

// Everything of one run, made once the page has the fonts.
struct WebApp {
  WebApp()
      : fonts(fontBytes),
        assembly(Services{audio, browser, device, sharing}, ads.service(), fonts),
        rt(assembly.runtime()),
        app(assembly.app()) {
    assembly.start();
  }
  WebAudio audio;
  WebBrowser browser;
  WebDevice device;
  WebSharing sharing;
  FontSet fonts;
  WebAds ads;
  AppAssembly assembly;
  Runtime& rt;
  App& app;
  std::vector<InputEvent> input;
  DrawList adLayer;
  FrameClock clock;
  double last = 0;
  bool paused = false;
  bool woken = false;  // something came from the page since the last step: the next step runs
  OverlayInput overlay{ads.layer()};  // the ad layer's claim on the input
  bool treeToSend = true;  // the tree changed since the page last had it
  Letterbox mirrored{0, 0, 0};
  // What the canvas shows, to draw again only what changed. A canvas keeps its pixels between
  // frames; it is cleared when its size is set, so a resize draws it all.
  bool visible = true;      // not behind the notice that asks for landscape
  bool waiting = false;     // the loading indication stands, for a picture the frame needs
  bool releaseBack = false; // the browser's Back pressed the Back key; it is released next frame
  std::vector<InputEvent> held;  // input that waits for the texts

  // When the ad layer begins or stops taking the input, the app lets go of what is held.
  void overlayChanged() { (void)overlay.follow(input); }
};

std::unique_ptr<WebApp> gApp;

// The page fetches the texts while the splash runs, and the splash and the menu read none of
// them; but every way off the menu leads to a screen that does, and each table is read once.
// So until they are in, the input that comes on any screen but the splash (where the app does
// nothing with it) waits, and goes through in order when they come; a press that waits shows
// the loading indication.
void holdUntilTextsIn(WebApp& w) {
  if (w.input.empty() || allContentIn() || w.rt.currentScreen() == screen::kSplash) return;
  using T = InputEvent::Type;
  for (const InputEvent& e : w.input) {
    if (e.type == T::PointerDown || e.type == T::KeyDown || e.type == T::Activate) js_waiting_for_texts(1);
  }
  w.held.insert(w.held.end(), w.input.begin(), w.input.end());
  w.input.clear();
}

bool present(WebApp& w);

// The page's input, named here once: web/app.js asks for these names and numbers
// (sel_input_codes) and sends an input as the number of its kind and of its key.
using T = InputEvent::Type;
constexpr struct {
  const char* name;
  T type;
} kInputKinds[] = {{"down", T::PointerDown}, {"up", T::PointerUp},   {"move", T::PointerMove},
                   {"keydown", T::KeyDown},  {"keyup", T::KeyUp},    {"cancel", T::Cancel}};
// The browser's name of each key (KeyboardEvent.key) the app hears.
constexpr struct {
  const char* name;
  Key key;
} kBrowserKeys[] = {
    {"Backspace", Key::Back}, {" ", Key::Space},       {"Control", Key::Ctrl},  {"Enter", Key::Enter},
    {"Escape", Key::Escape},  {"-", Key::Minus},       {"0", Key::Digit0},      {"1", Key::Digit1},
    {"2", Key::Digit2},       {"3", Key::Digit3},      {"4", Key::Digit4},      {"5", Key::Digit5},
    {"6", Key::Digit6},       {"7", Key::Digit7},      {"8", Key::Digit8},      {"9", Key::Digit9},
    {"Tab", Key::Tab},        {"Shift", Key::Shift},   {"ArrowLeft", Key::Left}, {"ArrowUp", Key::Up},
    {"ArrowRight", Key::Right}, {"ArrowDown", Key::Down},
};

std::string inputCodesJson() {
  std::string out = "{\"kinds\":{";
  for (std::size_t k = 0; k < std::size(kInputKinds); ++k) {
    if (k) out += ',';
    jsonString(out, kInputKinds[k].name);
    out += ':' + std::to_string(k);
  }
  out += "},\"keys\":{";
  for (std::size_t k = 0; k < std::size(kBrowserKeys); ++k) {
    if (k) out += ',';
    jsonString(out, kBrowserKeys[k].name);
    out += ':' + std::to_string(static_cast<int>(kBrowserKeys[k].key));
  }
  return out + "}}";
}

// One input from the page (a pointer in canvas pixels): to the ad layer while it takes the
// input, else to the app, through the letterbox of the canvas as it is now.
void take(WebApp& w, const InputEvent& e) {
  w.woken = true;
  if (w.overlay.route(e)) {  // the page drops the browser's key repeats
    w.overlayChanged();
    return;
  }
  const DesignPoint p = gPresenter.toDesign(e.x, e.y, canvasWidth(), canvasHeight());
  w.input.push_back({e.type, p.x, p.y, e.key});
}

}  // namespace
}  // namespace sel

namespace sel {
namespace {

void step(WebApp& w) {
  w.ads.advance();
  holdUntilTextsIn(w);
  w.rt.frame(w.input);
  w.input.clear();
  w.woken = false;
  w.overlayChanged();
  if (w.releaseBack) {
    w.releaseBack = false;
    take(w, {InputEvent::Type::KeyUp, 0, 0, Key::Back});
  }
  w.treeToSend = w.treeToSend || w.rt.semanticsChanged();
}

// The app's own answer, and the ad service's: a load under way, or a record to hand over.
Due stepsUntilChange(WebApp& w) { return nextStepDue(w.rt.stepsUntilChange(), false, w.ads.eventsOnTheirWay()); }

// The steps that came due: only those in which something can change run, the others are
// counted; what came from the page goes to the last of them, after which it arrived.
void elapse(WebApp& w, int steps) {
  if (steps <= 0) return;
  std::vector<InputEvent> arrived;
  arrived.swap(w.input);
  const bool woken = w.woken || !arrived.empty();
  const auto skip = [&w](int n) {
    w.rt.skipSteps(n);
    for (int k = 0; k < n; ++k) w.ads.idle();
  };
  const int ran = runDueSteps(woken ? steps - 1 : steps, [&w] { return stepsUntilChange(w); }, skip, [&w] { step(w); });
  if (!woken) return;
  w.input.insert(w.input.end(), arrived.begin(), arrived.end());
  if (ran < FrameClock::kMaxStepsAtOnce) step(w);
  w.woken = !w.input.empty();
}

// Whether the canvas changed. An input between two steps runs its step at once, unless the
// step before it already ran early.
bool tick() {
  WebApp& w = *gApp;
  const double now = emscripten_get_now() / 1000.0;
  if (w.paused) {
    w.clock.reset();
    return false;
  }
  int steps = w.clock.advance(now - w.last);
  w.last = now;
  if (steps == 0 && (w.woken || !w.input.empty()) && w.clock.stepEarly()) steps = 1;
  elapse(w, steps);
  if (w.treeToSend) {
    js_semantics(treeJson(w.rt.semantics()).c_str());
    w.treeToSend = false;
  }
  // The mirror stands over the canvas in CSS pixels, through the same letterbox.
  const Letterbox l = letterbox();
  if (l.scale != w.mirrored.scale || l.offX != w.mirrored.offX || l.offY != w.mirrored.offY) {
    const double ratio = js_pixel_ratio();
    js_mirror_layout(l.scale / ratio, l.offX / ratio, l.offY / ratio);
    w.mirrored = l;
  }
  return w.visible && present(w);
}

// Whether every picture the list draws has been decoded; the page fetches a missing one first.
bool picturesReady(const DrawList& list) {
  bool ready = true;
  for (const DrawCmd& c : list) {
    if (c.kind != DrawCmd::Kind::Sprite) continue;
    const SpriteInfo& info = *c.sprite.sprite;
    const int frame = ((c.sprite.frame % info.frames) + info.frames) % info.frames;
    if (js_sprite_ready(std::string(info.name).c_str(), frame) == 0) ready = false;
  }
  return ready;
}

// Draws the frame when it differs from what the canvas shows, and then only the part the
// presenter says changed: the screen's background scaled to cover the bars, the app's list in
// design units through the letterbox (clipped to the design box), the ad layer in pixels. While
// a picture of the frame is missing the canvas keeps what it shows, under the loading indication.
bool present(WebApp& w) {
  w.adLayer.clear();
  Canvas c(w.adLayer, w.rt.layouts());
  w.ads.draw(c);
  const DrawList& list = w.rt.drawList();
  const Picture picture{list, w.rt.bannerStrip(), w.adLayer, canvasWidth(), canvasHeight()};
  if (!w.waiting && !gPresenter.differs(picture)) return false;
  if (!picturesReady(list)) {
    if (!w.waiting) js_loading(1);
    w.waiting = true;
    return false;
  }
  if (w.waiting) {
    js_loading(0);
    w.waiting = false;
    gPresenter.invalidate();
  }
  const std::optional<Redraw> redraw = gPresenter.plan(picture, w.fonts);
  gPresenter.shown(picture);
  if (!redraw) return false;
  const PixelRect& area = redraw->area;
  const Letterbox& l = redraw->letterbox;
  js_frame(area.x, area.y, area.w, area.h);
  const PixelRect design = designPixels(l);
  // The bars: the background's picture reaches past the screen's edges and goes on at the
  // design's scale; only where a display is so far from 16:9 that it ends, the picture scaled
  // to cover lies under it.
  const SpriteCmd* bg = backdrop(list);
  if (bg && unite(design, area) != design) {
    const Box art = spriteBox(*bg->sprite, bg->x, bg->y, bg->xscale, bg->yscale);
    const bool reaches = art.left * l.scale + l.offX <= 0 && art.top * l.scale + l.offY <= 0 &&
                         art.right * l.scale + l.offX >= static_cast<float>(picture.w) &&
                         art.bottom * l.scale + l.offY >= static_cast<float>(picture.h);
    if (!reaches) {
      const Letterbox cover = coverFor(static_cast<float>(picture.w), static_cast<float>(picture.h));
      js_layer(cover.scale, cover.offX, cover.offY);
      drawCommand(list.front());
    }
    js_layer(l.scale, l.offX, l.offY);
    drawCommand(list.front());
  }
  js_clip(design.x, design.y, design.w, design.h);
  js_layer(l.scale, l.offX, l.offY);
  drawList(list, w.fonts, l, area);
  js_unclip();
  js_layer(1, 0, 0);
  drawList(w.adLayer, w.fonts, Letterbox{}, area);
  js_end();
  return true;
}

}  // namespace
}  // namespace sel

// --- what the page calls --------------------------------------------------------------------

extern "C" {

EMSCRIPTEN_KEEPALIVE void sel_start() {
  try {
    sel::gApp = std::make_unique<sel::WebApp>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "selvarin: %s\n", e.what());
    return;
  }
}

// One tick of the app (web/app.js drives it, so that the page needs none of emscripten's
// browser library). Returns 1 when the canvas changed.
EMSCRIPTEN_KEEPALIVE int sel_tick() {
  return sel::gApp && sel::tick() ? 1 : 0;
}

// How many milliseconds from now the page should tick the app next, or -1 for not until
// something comes from the page (an input, a picture or the texts in, the page shown again).
EMSCRIPTEN_KEEPALIVE double sel_next_tick() {
  if (!sel::gApp || sel::gApp->paused) return -1;
  sel::WebApp& w = *sel::gApp;
  double until = 0;
  if (w.woken || !w.input.empty()) {
    until = w.clock.untilEarlyStep();
  } else if (const sel::Due due = sel::stepsUntilChange(w)) {
    until = w.clock.untilNextStep() + (*due - 1) * sel::FrameClock::kStep;
  } else {
    return -1;
  }
  const double since = emscripten_get_now() / 1000.0 - w.last;
  return std::max(0.0, std::ceil((until - since) * 1000));
}

// The names of the input kinds and the keys, and their numbers for sel_input (JSON).
EMSCRIPTEN_KEEPALIVE const char* sel_input_codes() {
  static const std::string codes = sel::inputCodesJson();
  return codes.c_str();
}

// `type` and `key` as sel_input_codes numbers them (a cancel: the browser took the touch, for a
// pinch); x, y in canvas pixels.
EMSCRIPTEN_KEEPALIVE void sel_input(int type, double x, double y, int key) {
  if (!sel::gApp) return;
  if (type < 0 || type >= static_cast<int>(std::size(sel::kInputKinds)) || key < 0 || key >= sel::kKeyCount) return;
  sel::take(*sel::gApp, {sel::kInputKinds[type].type, static_cast<float>(x), static_cast<float>(y),
                         static_cast<sel::Key>(key)});
}

// A mirrored control of the screen entered as `generation` got the page's focus (activate 0),
// or was activated by a screen reader or a click on it (1): the same as a tap on its element.
EMSCRIPTEN_KEEPALIVE void sel_control(int activate, int id, double generation) {
  if (!sel::gApp || sel::gApp->overlay.capturing()) return;
  using T = sel::InputEvent::Type;
  sel::InputEvent e{activate ? T::Activate : T::Focus};
  e.target = id;
  e.generation = static_cast<std::uint64_t>(generation);
  sel::gApp->input.push_back(e);
  sel::gApp->woken = true;
}

// The browser's Back (gesture, button or history.back()): the Back key pressed and, a frame
// later, released, as Backspace does. Returns 0 on the screens that have no Back of their own
// (the splash and the menu), where the page lets the browser leave instead.
EMSCRIPTEN_KEEPALIVE int sel_back() {
  if (!sel::gApp) return 0;
  sel::WebApp& w = *sel::gApp;
  const std::string_view screen = w.rt.currentScreen();
  if (!w.overlay.capturing() && (screen == sel::screen::kSplash || screen == sel::screen::kMenu)) return 0;
  sel::take(w, {sel::InputEvent::Type::KeyDown, 0, 0, sel::Key::Back});
  w.releaseBack = true;
  return 1;
}

// A content file the page has fetched (its name in content/), copied into the app.
EMSCRIPTEN_KEEPALIVE void sel_content(const char* file) {
  const int size = js_content_size(file);
  if (size < 0) return;
  std::string text(static_cast<std::size_t>(size), '\0');
  js_content_copy(file, text.data());
  sel::receiveContentFile(file, std::move(text));
}

// Every content file is in: the input that waited for them goes through.
EMSCRIPTEN_KEEPALIVE void sel_texts_in() {
  sel::allContentReceived();
  if (sel::gApp) sel::gApp->woken = true;
  if (!sel::gApp || sel::gApp->held.empty()) return;
  sel::WebApp& w = *sel::gApp;
  w.input.insert(w.input.begin(), w.held.begin(), w.held.end());
  w.held.clear();
  js_waiting_for_texts(0);
}

EMSCRIPTEN_KEEPALIVE void sel_set_paused(int paused) {
  if (!sel::gApp) return;
  sel::gApp->paused = paused != 0;
  sel::gApp->woken = true;
}

// The page asks for landscape over the canvas: the app goes on, but nothing is drawn under it.
EMSCRIPTEN_KEEPALIVE void sel_set_visible(int visible) {
  if (!sel::gApp) return;
  sel::gApp->visible = visible != 0;
  sel::gPresenter.invalidate();
}

// The canvas lost its pixels (a resize) or a picture has finished loading: draw it all again.
EMSCRIPTEN_KEEPALIVE void sel_redraw() {
  if (sel::gApp) sel::gPresenter.invalidate();
}

// For the browser test: "screen", "texts" (every text of the last frame, one a line), "state",
// "element CLASS K" (the K-th element's centre in CSS pixels, "x y"), "dialog" (its buttons'
// captions and centres), "question" (the text of the dialog on screen) or "content" ("early" if
// anything looked for a content file before the page had handed them all over).
EMSCRIPTEN_KEEPALIVE const char* sel_query(const char* what) {
  static std::string out;
  out.clear();
  if (!sel::gApp) return out.c_str();
  sel::WebApp& w = *sel::gApp;
  // Words split by hand: the web build links no iostreams.
  const std::string q(what);
  const std::size_t gap = q.find(' ');
  const std::string verb = q.substr(0, gap);
  if (verb == "screen") {
    out = w.rt.currentScreen();
  } else if (verb == "texts") {
    for (const sel::DrawCmd& c : w.rt.drawList()) {
      if (c.kind == sel::DrawCmd::Kind::Text) out += c.text.text + "\n";
    }
  } else if (verb == "state") {
    out = w.app.state.describe();
  } else if (verb == "element") {
    const std::string rest = gap == std::string::npos ? "" : q.substr(gap + 1);
    const std::size_t gap2 = rest.find(' ');
    const std::string cls = rest.substr(0, gap2);
    const int k = gap2 == std::string::npos ? 1 : std::atoi(rest.c_str() + gap2 + 1);
    int seen = 0;
    for (const auto& e : w.rt.elements()) {
      if (e->className() != cls || ++seen != k) continue;
      const sel::Box b = e->box();
      const sel::Letterbox l = sel::letterbox();
      const double x = js_css_x((b.left + b.right) / 2 * l.scale + l.offX);
      const double y = js_css_y((b.top + b.bottom) / 2 * l.scale + l.offY);
      out = std::to_string(x) + " " + std::to_string(y);
    }
  } else if (verb == "dialog") {
    for (const auto& b : w.rt.dialogs().buttons()) {
      const sel::Letterbox l = sel::letterbox();
      out += b.caption + " " + std::to_string(js_css_x((b.rect.x + b.rect.w / 2) * l.scale + l.offX)) + " " +
             std::to_string(js_css_y((b.rect.y + b.rect.h / 2) * l.scale + l.offY)) + "\n";
    }
  } else if (verb == "question") {
    if (const std::string* t = w.rt.dialogs().text()) out = *t;
  } else if (verb == "content") {
    out = sel::contentAskedTooEarly() ? "early" : "in time";
  }
  return out.c_str();
}

}  // extern "C"

int main() { return 0; }
