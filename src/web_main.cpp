// The app in a phone's browser: the web back end (platform/web/web_canvas.h) with the app put
// together over it, driven by the page's pointer and key events and its other calls (web/app.js
// holds their other half).
// Implements: pausing while the page is hidden, the semantic tree handed to the page, which
// mirrors it for screen readers (buttons at their elements' places, a live region) and reports
// their focus and activation back, the browser's Back as the app's Back key, the content files
// handed over by the page, which fetches them while the splash runs. Ads: none in the release
// build (the null service, whose every load fails quietly); a build with SELVARIN_WEB_TEST_ADS
// adds the simulated service for a page opened with ?ads=simulated.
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
#include "engine/overlay.h"
#include "engine/presenter.h"
#include "engine/runtime.h"
#include "shell/screen_ids.h"
#if SELVARIN_WEB_TEST_ADS
#include "platform/simulated/simulated_ad_service.h"
#endif
#include "platform/web/web_canvas.h"
#include "text/font_set.h"

// --- the JavaScript half ----------------------------------------------------------------------

EM_JS(void, js_waiting_for_texts, (int on), { SelvarinWeb.waitingForTexts(on); });
EM_JS(int, js_font_size, (const char* file), { return SelvarinWeb.fontSize(UTF8ToString(file)); });
EM_JS(void, js_font_copy, (const char* file, unsigned char* to),
      { HEAPU8.set(SelvarinWeb.fontBytes(UTF8ToString(file)), to); });
EM_JS(int, js_content_size, (const char* file), { return SelvarinWeb.contentSize(UTF8ToString(file)); });
EM_JS(void, js_content_copy, (const char* file, char* to),
      { HEAPU8.set(SelvarinWeb.contentBytes(UTF8ToString(file)), to); });
EM_JS(int, js_test_ads, (), { return /[?&]ads=simulated(&|$)/.test(location.search) ? 1 : 0; });
EM_JS(void, js_semantics, (const char* json), { SelvarinWeb.semantics(JSON.parse(UTF8ToString(json))); });

namespace sel {
namespace {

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
  explicit WebAds(const DeviceInfo& display) : display_(display) {
#if SELVARIN_WEB_TEST_ADS
    if (js_test_ads() != 0) simulated_ = std::make_unique<SimulatedAdService>(display.displayWidth(), display.displayHeight());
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
    simulated_->setDisplay(display_.displayWidth(), display_.displayHeight());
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
  [[maybe_unused]] const DeviceInfo& display_;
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
        ads(device),
        assembly(Services{audio, browser, device, sharing}, ads.service(), fonts),
        rt(assembly.runtime()),
        app(assembly.app()) {
    assembly.start();
  }
  WebAudio audio;
  WebBrowser browser;
  WebDevice device;
  WebSharing sharing;
  WebCanvas canvas;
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
  bool visible = true;      // not behind the notice that asks for landscape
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
  const DesignPoint p = w.canvas.toDesign(e.x, e.y);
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
  w.canvas.placeMirror();  // the mirror stands over the canvas through the same letterbox
  return w.visible && present(w);
}

// The frame as the canvas shows it: the app's picture and the ad layer above it.
bool present(WebApp& w) {
  w.adLayer.clear();
  Canvas c(w.adLayer, w.rt.layouts());
  w.ads.draw(c);
  return w.canvas.present(w.rt.drawList(), w.rt.bannerStrip(), w.adLayer, w.fonts);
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
  sel::gApp->canvas.invalidate();
}

// The canvas lost its pixels (a resize) or a picture has finished loading: draw it all again.
EMSCRIPTEN_KEEPALIVE void sel_redraw() {
  if (sel::gApp) sel::gApp->canvas.invalidate();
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
      const sel::Letterbox l = w.canvas.letterbox();
      const double x = w.canvas.cssX((b.left + b.right) / 2 * l.scale + l.offX);
      const double y = w.canvas.cssY((b.top + b.bottom) / 2 * l.scale + l.offY);
      out = std::to_string(x) + " " + std::to_string(y);
    }
  } else if (verb == "dialog") {
    for (const auto& b : w.rt.dialogs().buttons()) {
      const sel::Letterbox l = w.canvas.letterbox();
      out += b.caption + " " + std::to_string(w.canvas.cssX((b.rect.x + b.rect.w / 2) * l.scale + l.offX)) + " " +
             std::to_string(w.canvas.cssY((b.rect.y + b.rect.h / 2) * l.scale + l.offY)) + "\n";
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
