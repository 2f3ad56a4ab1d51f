#include "monkey/monkey.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <random>
#include <sstream>
#include <string_view>
#include <unordered_set>

#include "content/content.h"
#include "engine/rest.h"
#include "info/info.h"
#include "kokology/kokology.h"
#include "mbti/clarity.h"
#include "mbti/mbti.h"
#include "mbti/scoring_key.h"
#include "app/assembly.h"
#include "app/assets.h"
#include "monkey/invariants.h"
#include "platform/recording/recording.h"
#include "platform/simulated/simulated_ad_service.h"
#include "text/font_set.h"
#include "shell/explain.h"
#include "shell/menu.h"
#include "shell/screen_ids.h"
#include "app/screens.h"
#include "temperament/temperament.h"
#include "types/browsers.h"
#include "types/descriptions.h"

namespace sel {
namespace {

constexpr std::string_view kInfoPanel = "TemperamentInfoPanel";
constexpr std::array<char, 8> kLetters{'i', 'e', 's', 'n', 't', 'f', 'j', 'p'};
constexpr std::size_t kRecent = 24;

// --- what may be on screen ------------------------------------------------------------------

// A text followed by a whole number, and by "%" for the result lines.
struct Numbered {
  std::string prefix;
  bool percent;
};

struct KnownTexts {
  std::unordered_set<std::string> exact;
  std::vector<Numbered> numbered;
  std::unordered_set<std::string> results;  // what `hasil` may hold, "" included
};

void add(KnownTexts& k, std::initializer_list<std::string_view> texts) {
  for (const std::string_view t : texts) k.exact.emplace(t);
}

void addKokology(KnownTexts& k) {
  for (int n = 1; n <= kKokologyStories; ++n) {
    const KokologyStory* s = kokologyStory(n);
    if (!s) continue;
    add(k, {s->story});
    k.exact.insert(s->answers.begin(), s->answers.end());
    k.exact.insert(s->meanings.begin(), s->meanings.end());
  }
}

void addDescriptions(KnownTexts& k) {
  for (std::string_view key : kTypeKeys) {
    const std::string t(key);
    k.results.insert(t);
    for (const char* heading : {"CIRI-CIRI ", "SARAN PENGEMBANGAN ", "PROFESI YANG COCOK UNTUK "}) {
      add(k, {heading + t});
    }
    if (const MbtiDescription* d = findMbtiDescription(key)) {
      add(k, {d->nickname, d->description, d->characteristics, d->advice, d->professions});
    }
  }
  for (std::string_view name : kTemperamentNames) {
    const std::string t(name);
    k.results.insert(t);
    add(k, {"PROFESI YANG COCOK UNTUK " + t});
    if (const TemperamentDescription* d = findTemperamentDescription(name)) {
      add(k, {d->title, d->meaning, d->professions});
    }
  }
  k.results.insert("");
}

// The UI texts the app writes itself, besides the captions of its elements.
void addFixedTexts(KnownTexts& k) {
  add(k, {kMenuTitle, kMenuDescription, kMbtiIntro, kTemperamentIntro, "DIKENAL SEBAGAI", "DETAIL",
          "BACK TO MENU ?", kFocusHint});
  // The counter prompts, "I " to "P ", and the captions of the dialogs' buttons.
  for (const char letter : kLetters) add(k, {std::string{static_cast<char>(letter - 'a' + 'A'), ' '}});
  add(k, {"OK", "YA", "TIDAK", "BATAL", "HAPUS", "-"});
  for (int d = 0; d <= 9; ++d) add(k, {std::to_string(d)});
  k.numbered.push_back({"Pernyataan ", false});
  for (const ResultLine& l : kResultLines) k.numbered.push_back({l.label, true});
  for (std::string_view l : kTemperamentLabels) k.numbered.push_back({std::string(l), true});
  // The letters at the ends of the MBTI result's bars.
  for (const char letter : kLetters) add(k, {std::string{static_cast<char>(letter - 'a' + 'A')}});
}

// The notes beside the results: the clarity words, the type next door, the explanations.
void addResultNotes(KnownTexts& k) {
  for (const Clarity c : {Clarity::Tie, Clarity::Slight, Clarity::Moderate, Clarity::Clear}) add(k, {clarityWord(c)});
  for (std::string_view key : kTypeKeys) add(k, {noteText("neighbour", "label", key)});
  add(k, {noteText("mbti", "explain"), noteText("temperament", "explain")});
}


KnownTexts knownTexts(const std::vector<ScreenDef>& screens) {
  KnownTexts k;
  for (const StatementPair& p : mbtiStatements()) add(k, {p.a, p.b});
  for (const TemperamentItem& item : temperamentItems()) {
    k.exact.insert(item.statements.begin(), item.statements.end());
  }
  addKokology(k);
  addDescriptions(k);
  for (const ScreenDef& s : screens) {
    if (infoText(s.id)) add(k, {shownInfoText(s.id, AppConfig{})});
  }
  addFixedTexts(k);
  addResultNotes(k);
  return k;
}

bool wholeNumberThen(std::string_view rest, bool percent) {
  if (percent) {
    if (rest.empty() || rest.back() != '%') return false;
    rest.remove_suffix(1);
  }
  if (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
  if (rest.empty()) return false;
  for (const char c : rest) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A test's progress or a page's place: "N / TOTAL".
bool progressText(std::string_view t) {
  const std::size_t slash = t.find(" / ");
  return slash != std::string_view::npos && wholeNumberThen(t.substr(0, slash), false) &&
         wholeNumberThen(t.substr(slash + 3), false);
}

// What each screen may hold: its layout's classes with their counts, built once from the real
// screen list. The element labels are the captions the app may draw.
struct ScreenLayout {
  std::string id;
  std::vector<std::pair<std::string_view, int>> classes;
};

std::vector<ScreenLayout> layoutsOf(const std::vector<ScreenDef>& screens, KnownTexts& known) {
  std::vector<ScreenLayout> out;
  for (const ScreenDef& s : screens) {
    ScreenLayout l{s.id, {}};
    for (const Placement& p : s.elements) {
      const std::unique_ptr<Element> e = p.make();
      if (!e->label().empty()) add(known, {e->label()});
      auto it = l.classes.begin();
      while (it != l.classes.end() && it->first != e->className()) ++it;
      if (it == l.classes.end()) l.classes.emplace_back(e->className(), 1);
      else ++it->second;
    }
    out.push_back(std::move(l));
  }
  return out;
}

bool finite(std::initializer_list<float> values) {
  for (const float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

std::string shortened(const std::string& s) {
  std::string out = s.size() > 80 ? s.substr(0, 77) + "..." : s;
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return "\"" + out + "\"";
}

const char* passName(Pass p) {
  switch (p) {
    case Pass::Main: return "main";
    case Pass::Late: return "late";
    case Pass::Overlay: return "overlay";
    case Pass::Dialog: return "dialog";
  }
  return "?";
}

const char* keyName(Key k) {
  switch (k) {
    case Key::Back: return "back";
    case Key::Space: return "space";
    case Key::Ctrl: return "ctrl";
    case Key::Enter: return "enter";
    case Key::Escape: return "escape";
    case Key::Minus: return "minus";
    case Key::Tab: return "tab";
    case Key::Shift: return "shift";
    case Key::Left: return "left";
    case Key::Up: return "up";
    case Key::Right: return "right";
    case Key::Down: return "down";
    default: break;
  }
  static const std::array<const char*, 10> digits{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  return digits[static_cast<std::size_t>(digitOf(k))];
}

const char* buttonName(Dialogs::Button b) {
  switch (b) {
    case Dialogs::Button::Ok: return "ok";
    case Dialogs::Button::Yes: return "yes";
    case Dialogs::Button::No: return "no";
    default: return "cancel";
  }
}

// --- the stream -----------------------------------------------------------------------------

enum class Act : std::uint8_t {
  Press, Move, Release, Tap, KeyDown, KeyUp, KeyHold, DialogKey, Answer, Enter, Jump, Frames,
  Resize, Pause, Resume, Blur, AdRecord, AdOptions, CloseAd, Restart
};

// One event as it went, kept for the report of a failure.
struct Logged {
  std::uint64_t index = 0;
  Act act = Act::Frames;
  float x = 0, y = 0;    // design units
  float px = 0, py = 0;  // window pixels
  Key key = Key::Back;
  Dialogs::Button button = Dialogs::Button::Ok;
  int frames = 0;     // frames the event ran
  bool taken = true;  // the dialog took the answer
  bool toAd = false;  // the interstitial took it
  std::string_view target;
  std::string text;
};

std::string formatted(const Logged& l) {
  std::ostringstream out;
  out << '#' << l.index << ' ';
  switch (l.act) {
    case Act::Press: out << "press"; break;
    case Act::Move: out << "move"; break;
    case Act::Release: out << "release"; break;
    case Act::Tap: out << "tap"; break;
    case Act::KeyDown: out << "key down " << keyName(l.key); break;
    case Act::KeyUp: out << "key up " << keyName(l.key); break;
    case Act::KeyHold: out << "key hold " << keyName(l.key); break;
    case Act::DialogKey: out << "dialog key " << keyName(l.key); break;
    case Act::Answer: out << "answer " << buttonName(l.button) << (l.taken ? "" : " (not taken)"); break;
    case Act::Enter: out << "enter " << shortened(l.text) << (l.taken ? "" : " (not taken)"); break;
    case Act::Jump: out << "go " << l.text; break;
    case Act::Frames: out << "frames"; break;
    case Act::Resize: out << "resize " << l.text; break;
    case Act::Pause: out << "pause"; break;
    case Act::Resume: out << "resume"; break;
    case Act::Blur: out << "focus lost"; break;
    case Act::AdRecord: out << "ad records " << l.text; break;
    case Act::AdOptions: out << "ad service " << l.text; break;
    case Act::CloseAd: out << "close the interstitial " << l.text; break;
    case Act::Restart: out << "restart " << l.text; break;
  }
  if (l.act <= Act::Tap) {
    out << ' ' << l.x << ',' << l.y << " (window " << l.px << ',' << l.py << ')';
    if (!l.target.empty()) out << " on " << l.target;
    if (!l.text.empty()) out << " \"" << l.text << '"';
  }
  if (l.toAd) out << " to the interstitial";
  if (l.frames > 0) out << "  [" << l.frames << (l.frames == 1 ? " frame]" : " frames]");
  return out.str();
}

// Entries a user might type into the counter prompt, sensible or not.
std::string randomEntry(std::mt19937_64& rng) {
  const auto digits = [&rng](std::size_t n) {
    std::string s;
    for (std::size_t k = 0; k < n; ++k) s.push_back(static_cast<char>('0' + rng() % 10));
    return s;
  };
  static const std::array<const char*, 16> odd{
      "", "-", "+", "+-5", "--3", "-+4", "abc", "12a", " 42 ", "\t7", "1 2", "0x10",
      "2147483647", "-2147483648", "2147483648", "-2147483649"};
  switch (rng() % 6) {
    case 0: return digits(1 + rng() % 3);
    case 1: return digits(10 + rng() % 30);  // far past any int
    case 2: return (rng() % 2 ? "-" : "+") + digits(1 + rng() % 11);
    case 3: return odd[rng() % odd.size()];
    case 4: {
      std::string s;
      for (std::size_t n = rng() % 80; n > 0; --n) s.push_back(static_cast<char>(32 + rng() % 95));
      return s;
    }
    default: return digits(1 + rng() % 2);
  }
}

// --- the run --------------------------------------------------------------------------------


// The app as the window puts it together, over the recording back end: the simulated ad
// service below a tap, or, with ads off, a recording service that is never ready.
struct World {
  World(const FontSet& fonts, bool ads, bool ios, const SimulatedAdOptions& options)
      : sim(1280, 720, options), tap(ads ? static_cast<AdService&>(sim) : static_cast<AdService&>(quiet)),
        assembly(Services{audio, browser, device, sharing}, tap, fonts) {
    device.width = 1280;
    device.height = 720;
    device.ios = ios;
  }
  RecordingAudio audio;
  RecordingBrowser browser;
  RecordingDevice device;
  RecordingSharing sharing;
  SimulatedAdService sim;
  RecordingAdService quiet;
  AdTap tap;
  AppAssembly assembly;
};

// Window sizes: most are ordinary, some are slivers and a few a single pixel.
struct Size {
  int w, h;
};
constexpr std::array<Size, 12> kSizes{{{1280, 720}, {1920, 1080}, {800, 600}, {600, 960}, {2400, 1080},
                                       {320, 480}, {1, 1}, {1, 1080}, {1920, 1}, {3, 2}, {4000, 300}, {1279, 721}}};

class Monkey {
 public:
  explicit Monkey(const MonkeyOptions& o) : options_(o), rng_(o.seed), fonts_(assetDir() / "fonts") {
    newWorld(false);
    const std::vector<ScreenDef> fresh = buildScreens(app());
    known_ = knownTexts(fresh);
    layouts_ = layoutsOf(fresh, known_);
    visited_.assign(layouts_.size(), false);
    lookUpScreens();
    noteVisit(last_);
  }

  MonkeyResult run() {
    const auto start = std::chrono::steady_clock::now();
    for (event_ = 0; event_ < options_.events && !failure_; ++event_) {
      try {
        oneEvent();
      } catch (const std::exception& e) {
        fail(std::string("the app threw: ") + e.what());
      }
      if ((event_ & 0xFFF) == 0) forgetRecordings();
    }
    MonkeyResult r;
    MonkeySummary& s = r.summary;
    s.seed = options_.seed;
    s.events = failure_ ? event_ : options_.events;
    s.frames = frames_;
    s.screens = visitOrder_;
    s.screensInApp = layouts_.size();
    s.mbtiTests = mbtiTests_;
    s.temperamentTests = temperamentTests_;
    s.keyedTests = keyedTests_;
    s.windowEvents = windowEvents_;
    s.runs = runs_;
    addAdCounts();
    s.adRecords = adCounts_.records;
    s.adRecordsInjected = adCounts_.injected;
    s.interstitials = adCounts_.interstitials;
    s.interstitialCloses = adCounts_.closes;
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    s.eventsPerSecond = s.seconds > 0 ? static_cast<double>(s.events) / s.seconds : 0;
    r.failure = std::move(failure_);
    return r;
  }

 private:
  // --- random helpers; plain arithmetic on the engine keeps a seed's run the same everywhere
  std::uint64_t below(std::uint64_t n) { return rng_() % n; }
  bool chance(double p) { return static_cast<double>(rng_() >> 11) * 0x1.0p-53 < p; }
  float coord(float max) { return static_cast<float>(static_cast<double>(rng_() >> 11) * 0x1.0p-53 * max); }

  Runtime& rt() { return world_->assembly.runtime(); }
  App& app() { return world_->assembly.app(); }
  Dialogs& dialogs() { return rt().dialogs(); }
  [[nodiscard]] bool promptShown() { return dialogs().kind() == Dialogs::Kind::Prompt; }
  [[nodiscard]] bool adUp() const { return options_.ads && world_->sim.interstitialShowing(); }

  // A fresh app on the given platform; what the user holds stays held.
  void newWorld(bool ios) {
    if (world_) addAdCounts();
    ios_ = ios;
    world_.reset();
    world_ = std::make_unique<World>(fonts_, options_.ads, ios, adOptions_);
    world_->device.width = winW_;
    world_->device.height = winH_;
    world_->sim.setDisplay(winW_, winH_);
    world_->assembly.start();
    ++runs_;
    overlayUp_ = false;
    diligent_ = jumpAsked_ = mbtiClean_ = temperamentClean_ = false;
    lettersTrusted_ = true;
    last_ = rt().screenIndex();
  }

  void addAdCounts() {
    const AdTap::Counts& c = world_->tap.counts();
    adCounts_.records += c.records;
    adCounts_.injected += c.injected;
    adCounts_.interstitials += c.interstitials;
    adCounts_.closes += c.closes;
  }

  void lookUpScreens() {
    mbtiTest_ = rt().screenIndexOf("r_tes_mbti");
    mbtiResult_ = rt().screenIndexOf("r_hasil");
    temperamentTest_ = rt().screenIndexOf("r_tes1");
    temperamentResult_ = rt().screenIndexOf("r_hasil2");
    menu_ = rt().screenIndexOf(screen::kMenu);
  }

  Logged& log(Act a) {
    // Whatever the monkey does besides running frames may change what the next frame shows
    // (a dialog answered from outside, a window resized): that frame runs.
    if (a != Act::Frames) touched_ = true;
    Logged& l = recent_[event_ % kRecent];
    l = Logged{};
    l.index = event_;
    l.act = a;
    return l;
  }

  // --- one event ------------------------------------------------------------------------------

  // A monkey is wild or, for a stretch, diligent: then it mostly answers the test on screen, so
  // that whole tests get done and their sums checked. An interstitial on show is mostly closed
  // soon, by its close control or by Back; a pause mostly ends soon.
  void oneEvent() {
    if (paused_ && chance(0.05)) return resume();
    if (adUp() && chance(0.15)) return closeAd();
    if (diligent_ && !chance(0.04)) diligentEvent();
    else wildEvent();
  }

  void wildEvent() {
    const std::uint64_t r = below(1000);
    if (r < 110) return pointer(Act::Press, pickPoint());
    if (r < 180) return pointer(Act::Move, pickPoint());
    if (r < 290) return pointer(Act::Release, pickPoint());
    if (r < 500) return pointer(Act::Tap, pickPoint());
    if (r < 550) return key(Act::KeyDown);
    if (r < 600) return key(Act::KeyUp);
    if (r < 620) return keyHold();
    if (r < 650) return dialogKey();  // any time: with a dialog up, the interstitial, or neither
    if (dialogs().shown()) {
      if (r < 690) return answer(static_cast<Dialogs::Button>(below(4)));
      if (r < 720 && promptShown()) return enter();
    }
    if (r >= 780 && r < 785) return jump();
    if (options_.window && r >= 785 && r < 800) return windowEvent();
    if (options_.ads && r >= 800 && r < 815) return adEvent();
    if (r == 999 && chance(0.02)) return restart();
    runFrames(chance(0.85) ? 1 : 2 + static_cast<int>(below(89)));
  }

  void diligentEvent() {
    if (const auto k = dialogs().kind()) {
      switch (*k) {
        case Dialogs::Kind::Message: return answer(Dialogs::Button::Ok);
        case Dialogs::Kind::Question:
          return answer(chance(0.7) ? Dialogs::Button::No : chance(0.5) ? Dialogs::Button::Yes
                                                                         : Dialogs::Button::Cancel);
        case Dialogs::Kind::Prompt:
          if (chance(0.5)) return enter();
          return answer(chance(0.5) ? Dialogs::Button::Ok : Dialogs::Button::Cancel);
      }
    }
    if (const auto p = focusPoint()) return pointer(Act::Tap, *p);
    wildEvent();
  }

  // --- where the pointer goes -----------------------------------------------------------------

  // A point in design units and where it is in the window's pixels.
  struct Point {
    float x, y;
    std::string_view target;
    std::string caption;
    float px = 0, py = 0;
  };

  [[nodiscard]] Letterbox letterbox() const {
    return world_->assembly.runtime().letterbox(static_cast<float>(winW_), static_cast<float>(winH_));
  }

  // The window's pixel over a design point: as a touch gives it, or rounded as a mouse does.
  Point onWindow(Point p) {
    const Letterbox l = letterbox();
    p.px = p.x * l.scale + l.offX;
    p.py = p.y * l.scale + l.offY;
    if (chance(0.5)) p.px = std::floor(p.px), p.py = std::floor(p.py);
    p.x = l.designX(p.px);
    p.y = l.designY(p.py);
    return p;
  }

  Point centre(const Element& e) {
    const Box b = e.box();
    return onWindow({(b.left + b.right) / 2, (b.top + b.bottom) / 2, e.className(), {}});
  }

  Point pickPoint() {
    const std::uint64_t r = below(100);
    if (dialogs().shown() && r < 40) {
      const auto buttons = dialogs().buttons();
      if (!buttons.empty()) {
        const auto& b = buttons[below(buttons.size())];
        return onWindow({b.rect.x + b.rect.w / 2, b.rect.y + b.rect.h / 2, "dialog", b.caption});
      }
    }
    const auto& els = rt().elements();
    if (r < 70 && !els.empty()) return centre(*els[below(els.size())]);
    if (!options_.window || r < 85) return onWindow({coord(kDesignWidth), coord(kDesignHeight), {}, {}});
    return windowPixel();
  }

  // Anywhere in the window, its letterbox bars, outside it, or at coordinates no screen has.
  Point windowPixel() {
    static constexpr std::array<float, 8> extreme{-1e9f, 1e9f, -3.4e38f, 3.4e38f, -1, 0, 65535, -65536};
    Point p{0, 0, "window", {}};
    const auto w = static_cast<float>(winW_), h = static_cast<float>(winH_);
    if (chance(0.1)) {
      p.px = extreme[below(extreme.size())];
      p.py = extreme[below(extreme.size())];
    } else {
      p.px = coord(1.5f * w) - 0.25f * w;
      p.py = coord(1.5f * h) - 0.25f * h;
    }
    const Letterbox l = letterbox();
    p.x = l.designX(p.px);
    p.y = l.designY(p.py);
    return p;
  }

  // The answers of the test on screen, and the way into the tests from the menu.
  [[nodiscard]] static bool focus(std::string_view screen, std::string_view cls) {
    if (screen == "menu") return cls == "MbtiButton" || cls == "PersonalityPlusButton" || cls == "KokologyButton";
    if (screen == "r_tes_mbti") return cls.starts_with("MbtiAnswerBox");
    if (screen == "r_tes1") return cls.starts_with("TemperamentAnswerTile");
    if (screen == "r_kokologi_tes") return cls == "KokologyAnswerButton";
    if (screen == "r_hasil3") return cls == "DetailButton";
    return false;
  }

  std::optional<Point> focusPoint() {
    const std::string& screen = rt().currentScreen();
    focusScratch_.clear();
    for (const auto& e : rt().elements()) {
      if (e->visible && focus(screen, e->className())) focusScratch_.push_back(e.get());
    }
    if (focusScratch_.empty()) return std::nullopt;
    return centre(*focusScratch_[below(focusScratch_.size())]);
  }

  // --- the actions ----------------------------------------------------------------------------

  // As the window routes it: while the interstitial is up it takes the pointer (a release on
  // its close control closes it) and the app hears nothing; else the app gets design units.
  void pointerEvent(InputEvent::Type type, const Point& p, Logged& l) {
    if (type == InputEvent::Type::PointerDown) pointerDown_ = true;
    if (type == InputEvent::Type::PointerUp) pointerDown_ = false;
    if (adUp()) {
      l.toAd = true;
      if (type == InputEvent::Type::PointerUp) world_->sim.pointer(p.px, p.py, true);
      overlayChanged();
      return;
    }
    queued_.push_back({type, p.x, p.y});
  }

  void pointer(Act a, const Point& p) {
    Logged& l = log(a);
    l.x = p.x, l.y = p.y, l.px = p.px, l.py = p.py, l.target = p.target, l.text = p.caption;
    using T = InputEvent::Type;
    if (a == Act::Press || a == Act::Tap) pointerEvent(T::PointerDown, p, l);
    if (a == Act::Move) pointerEvent(T::PointerMove, p, l);
    if (a == Act::Release || a == Act::Tap) pointerEvent(T::PointerUp, p, l);
    maybeFrame();
  }

  // A key goes to the interstitial while it is up (a fresh press of Back closes it), else to
  // the app. A down for a key already down is the platform's repeat.
  void keyEvent(InputEvent::Type type, Key k, Logged& l) {
    bool& down = keysDown_[static_cast<std::size_t>(k)];
    const bool fresh = type == InputEvent::Type::KeyDown && !down;
    down = type == InputEvent::Type::KeyDown;
    if (adUp()) {
      l.toAd = true;
      if (fresh && k == Key::Back) world_->sim.backKey();
      overlayChanged();
      return;
    }
    queued_.push_back({type, 0, 0, k});
  }

  Key elementKey() {
    // With the keys that move the focus and activate what has it.
    static constexpr std::array<Key, 10> keys{Key::Back, Key::Space, Key::Ctrl,  Key::Tab,   Key::Shift,
                                              Key::Enter, Key::Left, Key::Right, Key::Up, Key::Down};
    return keys[below(keys.size())];
  }

  void key(Act a) {
    Logged& l = log(a);
    l.key = elementKey();
    keyEvent(a == Act::KeyDown ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, l.key, l);
    maybeFrame();
  }

  // Down, held over many frames (so its key down repeats), then up.
  void keyHold() {
    Logged& l = log(Act::KeyHold);
    l.key = elementKey();
    const Key k = l.key;
    keyEvent(InputEvent::Type::KeyDown, k, l);
    runFrames(2 + static_cast<int>(below(119)));
    keyEvent(InputEvent::Type::KeyUp, k, recent_[event_ % kRecent]);
    maybeFrame();
  }

  // The keys a dialog understands, pressed and released in one frame; sometimes only the
  // release, of a key that never went down.
  void dialogKey() {
    static constexpr std::array<Key, 16> keys{
        Key::Digit0, Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5, Key::Digit6, Key::Digit7,
        Key::Digit8, Key::Digit9, Key::Minus, Key::Enter, Key::Escape, Key::Back, Key::Space, Key::Tab};
    Logged& l = log(Act::DialogKey);
    l.key = keys[below(keys.size())];
    if (!chance(0.1)) keyEvent(InputEvent::Type::KeyDown, l.key, l);
    keyEvent(InputEvent::Type::KeyUp, l.key, l);
    maybeFrame();
  }

  void answer(Dialogs::Button b) {
    if (promptShown()) promptSeen();
    Logged& l = log(Act::Answer);
    l.button = b;
    l.taken = dialogs().answer(b);
    maybeFrame();
  }

  void enter() {
    promptSeen();
    Logged& l = log(Act::Enter);
    l.text = randomEntry(rng_);
    l.taken = dialogs().enter(l.text);
    maybeFrame();
  }

  void jump() {
    const ScreenLayout& to = layouts_[below(layouts_.size())];
    Logged& l = log(Act::Jump);
    l.text = to.id;
    jumpAsked_ = true;
    mbtiClean_ = temperamentClean_ = false;
    rt().goToScreen(to.id);
    maybeFrame();
  }

  // --- window events --------------------------------------------------------------------------

  void windowEvent() {
    ++windowEvents_;
    const std::uint64_t r = below(10);
    if (r < 6) return resize();
    if (r < 8) return pause();
    return blur();
  }

  void resize() {
    const Size s = chance(0.6) ? kSizes[below(kSizes.size())]
                               : Size{1 + static_cast<int>(below(3000)), 1 + static_cast<int>(below(2000))};
    winW_ = s.w;
    winH_ = s.h;
    world_->device.width = s.w;
    world_->device.height = s.h;
    log(Act::Resize).text = std::to_string(s.w) + "x" + std::to_string(s.h);
    maybeFrame();
  }

  // Minimised or sent to the background: no frames until it comes back, while events still
  // arrive and wait for the first frame after.
  void pause() {
    log(Act::Pause);
    paused_ = true;
  }

  void resume() {
    ++windowEvents_;
    log(Act::Resume);
    paused_ = false;
    maybeFrame();
  }

  // The window loses the keyboard: the platform releases every key held.
  void blur() {
    Logged& l = log(Act::Blur);
    for (int k = 0; k < kKeyCount; ++k) {
      if (keysDown_[static_cast<std::size_t>(k)]) keyEvent(InputEvent::Type::KeyUp, static_cast<Key>(k), l);
    }
    maybeFrame();
  }

  // --- the ad service -------------------------------------------------------------------------

  void adEvent() {
    if (chance(0.3)) return adOptions();
    adRecords();
  }

  // How the service behaves from now: quick or late loads, failing ones, late reports, and
  // reports from another sender beside its own.
  void adOptions() {
    static constexpr std::array<double, 5> delays{0, 1.0 / 60, 0.5, 1.5, 10};
    static constexpr std::array<double, 3> late{0, 0.2, 3};
    adOptions_.loadDelay = delays[below(delays.size())];
    adOptions_.eventDelay = late[below(late.size())];
    adOptions_.failLoads = chance(0.25);
    adOptions_.foreignEvents = chance(0.3);
    world_->sim.setOptions(adOptions_);
    std::ostringstream t;
    t << "load " << adOptions_.loadDelay << " s, report " << adOptions_.eventDelay << " s later"
      << (adOptions_.failLoads ? ", failing" : "") << (adOptions_.foreignEvents ? ", with foreign records" : "");
    log(Act::AdOptions).text = t.str();
    maybeFrame();
  }

  // Records the app must take in its stride: every type, loaded or not or left out, other
  // senders, no type at all; sometimes a flood of them.
  void adRecords() {
    static constexpr std::array<const char*, 8> types{"banner_load", "interstitial_load", "interstitial_closed",
                                                      "rewardedvideo_adloaded", "rewardedvideo_loadfailed",
                                                      "banner_clicked", "", "Interstitial_load"};
    const std::size_t n = chance(0.05) ? 50 + below(450) : 1 + below(3);
    for (std::size_t k = 0; k < n; ++k) {
      AdEvent e;
      if (!chance(0.05)) e.id = chance(0.8) ? kAdNotificationId : static_cast<int>(below(20000)) - 10000;
      if (!chance(0.05)) e.type = types[below(types.size())];
      if (chance(0.8)) e.loaded = chance(0.8) ? static_cast<int>(below(2)) : static_cast<int>(rng_());
      world_->tap.inject(std::move(e));
    }
    log(Act::AdRecord).text = std::to_string(n);
    maybeFrame();
  }

  // By its close control (drawn by the service) or by a fresh press of Back.
  void closeAd() {
    Logged& l = log(Act::CloseAd);
    if (chance(0.5)) {
      l.text = "by Back";
      if (keysDown_[static_cast<std::size_t>(Key::Back)]) keyEvent(InputEvent::Type::KeyUp, Key::Back, l);
      keyEvent(InputEvent::Type::KeyDown, Key::Back, l);
      keyEvent(InputEvent::Type::KeyUp, Key::Back, l);
    } else {
      l.text = "by touch";
      DrawList list;
      Canvas c(list, rt().layouts());
      world_->sim.draw(c);
      for (const DrawCmd& d : list) {
        if (d.kind != DrawCmd::Kind::Text || d.text.text != "TUTUP" || d.text.lines.empty()) continue;
        const PlacedLine& line = d.text.lines.front();
        Point p{0, 0, "TUTUP", {}, line.x + line.width / 2, line.baseline - 4};
        pointerEvent(InputEvent::Type::PointerDown, p, l);
        pointerEvent(InputEvent::Type::PointerUp, p, l);
      }
    }
    maybeFrame();
  }

  void restart() {
    const bool ios = chance(0.5);
    log(Act::Restart).text = ios ? "on iOS" : "on Android";
    newWorld(ios);
    noteVisit(last_);
    maybeFrame();
  }

  // --- frames ---------------------------------------------------------------------------------

  // As the window does it: the interstitial coming or going cancels what the app holds.
  void overlayChanged() {
    const bool up = adUp();
    if (up == overlayUp_) return;
    overlayUp_ = up;
    queued_.push_back({InputEvent::Type::Cancel});
  }

  // Most events end their frame; the others leave their input for the next one, so that a frame
  // sometimes carries several events.
  void maybeFrame() {
    if (chance(diligent_ ? 0.92 : 0.7)) runFrames(1);
  }

  // As the resting loop runs them: the frames in which nothing can change are only counted,
  // the others run and are checked.
  void runFrames(int n) {
    Logged& l = recent_[event_ % kRecent];
    if (l.index != event_) log(Act::Frames);
    if (failure_ || paused_) return;
    const auto due = [this]() -> Due {
      const World& w = *world_;
      if (touched_ || !queued_.empty() || w.audio.oneShotsPlaying() || (options_.ads && w.sim.eventsOnTheirWay())) {
        return 1;
      }
      return rt().stepsUntilChange();
    };
    const auto skip = [this](int k) {
      World& w = *world_;
      rt().skipSteps(k);
      w.sim.setDisplay(winW_, winH_);
      for (int s = 0; options_.ads && s < k; ++s) w.sim.advance(FrameClock::kStep);
      frames_ += static_cast<std::uint64_t>(k);
      recent_[event_ % kRecent].frames += k;
    };
    const auto step = [this] {
      World& w = *world_;
      w.sim.setDisplay(winW_, winH_);
      if (options_.ads) w.sim.advance(FrameClock::kStep);
      lookBefore();
      w.audio.endOneShots();
      rt().frame(queued_);
      queued_.clear();
      touched_ = false;
      overlayChanged();
      ++frames_;
      ++recent_[event_ % kRecent].frames;
      afterFrame();
    };
    // The loop of runDueSteps, with a stop at the frame where an invariant broke.
    for (int left = n; left > 0 && !failure_;) {
      const Due d = due();
      const int idle = std::min(d ? *d - 1 : left, left);
      if (idle > 0) {
        skip(idle);
        left -= idle;
      } else {
        step();
        --left;
      }
    }
  }

  // The recording back end keeps every call; the monkey reads none of them.
  void forgetRecordings() {
    if (world_->audio.calls.size() > 4096) world_->audio.calls.clear();
    if (world_->quiet.calls.size() > 4096) world_->quiet.calls.clear();
    if (world_->browser.links.size() > 4096) world_->browser.links.clear();
  }

  // --- the invariants -------------------------------------------------------------------------

  // What a frame's input should do to a test, worked out before the frame from where its
  // releases land: the answer box (by side) under each, in order, and how many releases the app
  // got. The boxes are those before the frame; press feedback changes their size within it.
  struct Before {
    int screen = -1;
    int soal = 0;
    int releases = 0;
    std::vector<int> sides;  // 0 for A, 1 for B (to 3 for D); -1 over more than one box
  };

  void lookBefore() {
    Before& b = before_;
    b.screen = rt().screenIndex();
    b.soal = app().state.soal;
    b.releases = 0;
    b.sides.clear();
    const bool mbti = b.screen == mbtiTest_, temperament = b.screen == temperamentTest_;
    const std::string_view prefix = mbti ? "MbtiAnswerBox" : "TemperamentAnswerTile";
    for (const InputEvent& e : queued_) {
      // Enter on a focused control is a tap on it: a release the queue does not show, on a
      // control only the frame's focus moves decide, so its side is unknown.
      if (e.type == InputEvent::Type::KeyDown && e.key == Key::Enter) {
        ++b.releases;
        if (mbti || temperament) b.sides.push_back(-1);
        continue;
      }
      if (e.type != InputEvent::Type::PointerUp) continue;
      ++b.releases;
      if (!mbti && !temperament) continue;
      int side = -2;
      for (const auto& el : rt().elements()) {
        const std::string_view cls = el->className();
        if (!el->visible || !cls.starts_with(prefix) || cls.size() != prefix.size() + 1) continue;
        const Box box = el->box();
        const float cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
        const float dx = std::fabs(e.x - cx) / ((box.right - box.left) / 2);
        const float dy = std::fabs(e.y - cy) / ((box.bottom - box.top) / 2);
        // A press in the same frame grows a box, a release shrinks it: near its edge a release
        // may or may not land on it.
        if (dx < 0.8f && dy < 0.8f) side = side == -2 ? cls.back() - 'A' : -1;
        else if (dx < 1.25f && dy < 1.25f) side = -1;
      }
      if (side != -2) b.sides.push_back(side);
    }
  }

  // The answers given in the frame, by the side each went to and the key of its item. When
  // every release over a box gave an answer they went in order; when some did not (a dialog
  // took them, say), the frame cannot tell which counted, and its test is checked by its sums
  // only.
  void scoreFrame() {
    const AppState& st = app().state;
    const int advanced = st.soal - before_.soal;
    if (advanced == 0) return;
    bool known = advanced == static_cast<int>(before_.sides.size());
    for (const int side : before_.sides) known = known && side >= 0;
    if (before_.screen == mbtiTest_ && mbtiKeyed_) {
      mbtiKeyed_ = known && before_.soal >= 1 && st.soal <= kMbtiItems + 1;
      for (int item = before_.soal; mbtiKeyed_ && item < st.soal; ++item) {
        const ScoreKey& key = kMbtiScoringKey[static_cast<std::size_t>(item - 1)];
        const int side = before_.sides[static_cast<std::size_t>(item - before_.soal)];
        ++expected_[static_cast<std::size_t>(letterIndex(side == 0 ? key.a : key.b))];
      }
    }
    if (before_.screen == temperamentTest_ && temperamentKeyed_) {
      temperamentKeyed_ = known;
      for (const int side : before_.sides) {
        if (known) ++expectedCounts_[static_cast<std::size_t>(side)];
      }
    }
  }

  static int letterIndex(char letter) {
    for (std::size_t k = 0; k < kLetters.size(); ++k) {
      if (kLetters[k] == letter) return static_cast<int>(k);
    }
    return 0;
  }

  std::string checkKeyed() {
    AppState& st = app().state;
    if (mbtiClean_ && mbtiKeyed_) {
      for (std::size_t k = 0; k < kLetters.size(); ++k) {
        const int v = *letterCounter(st, kLetters[k]);
        if (v != expected_[k]) {
          return std::string("MBTI counter ") + kLetters[k] + " = " + std::to_string(v) + " where the key gives " +
                 std::to_string(expected_[k]) + " for the answers given: " + st.describe();
        }
      }
    }
    if (temperamentClean_ && temperamentKeyed_) {
      const int counts[] = {st.jwbA, st.jwbB, st.jwbC, st.jwbD};
      for (std::size_t k = 0; k < 4; ++k) {
        if (counts[k] != expectedCounts_[k]) {
          return std::string("jwb") + static_cast<char>('A' + k) + " = " + std::to_string(counts[k]) + " after " +
                 std::to_string(expectedCounts_[k]) + " answers in that column: " + st.describe();
        }
      }
    }
    return {};
  }

  void afterFrame() {
    if (promptShown()) promptSeen();
    scoreFrame();
    const int now = rt().screenIndex();
    if (now >= 0 && now < static_cast<int>(layouts_.size()) && now != last_) {
      screenChanged(last_, now);
      last_ = now;
      noteVisit(now);
    }
    if (failure_) return;
    std::string why = checkScreen();
    if (why.empty()) why = checkState();
    if (why.empty()) why = checkKeyed();
    if (why.empty()) why = checkPrompt();
    if (why.empty()) why = checkDrawList();
    if (why.empty()) why = checkShownNumbers(rt(), app().state);
    if (why.empty()) why = checkNothingHeldBeyond(rt(), keysDown_, pointerDown_);
    if (why.empty()) {
      why = world_->tap.endFrame(world_->device, options_.ads ? &world_->sim : nullptr, before_.releases, ios_);
    }
    if (!why.empty()) fail(why);
  }

  void noteVisit(int index) {
    if (index < 0 || visited_[static_cast<std::size_t>(index)]) return;
    visited_[static_cast<std::size_t>(index)] = true;
    visitOrder_.push_back(layouts_[static_cast<std::size_t>(index)].id);
  }

  // Letters set by hand through the prompt are no test answers: the letter checks wait for the
  // next reset.
  void promptSeen() {
    lettersTrusted_ = false;
    mbtiClean_ = false;
  }

  [[nodiscard]] bool lettersZero() {
    const AppState& st = app().state;
    return st.i == 0 && st.e == 0 && st.s == 0 && st.n == 0 && st.t == 0 && st.f == 0 && st.j == 0 && st.p == 0;
  }

  // A test counts as complete when it was entered by the app's own flow at item 1 with its
  // counters at 0, and left for its result by the app once past its last item, with no screen
  // jump of ours asked for on the way.
  void screenChanged(int from, int to) {
    const bool jumped = jumpAsked_;
    jumpAsked_ = false;
    AppState& st = app().state;
    if (from == mbtiTest_ && to == mbtiResult_ && !jumped && mbtiClean_ && st.soal > kMbtiItems) {
      ++mbtiTests_;
      checkMbtiSums();
      if (mbtiKeyed_) {
        ++keyedTests_;
        if (std::string why = checkKeyed(); !why.empty()) fail(why);
      }
    }
    if (from == temperamentTest_ && to == temperamentResult_ && !jumped && temperamentClean_ &&
        st.soal > kTemperamentItems) {
      ++temperamentTests_;
      checkTemperamentSums();
      if (temperamentKeyed_) {
        ++keyedTests_;
        if (std::string why = checkKeyed(); !why.empty()) fail(why);
      }
    }
    mbtiClean_ = to == mbtiTest_ && !jumped && lettersTrusted_ && st.soal == 1 && lettersZero();
    temperamentClean_ = to == temperamentTest_ && !jumped && st.soal == 1 && st.jwbA == 0 &&
                        st.jwbB == 0 && st.jwbC == 0 && st.jwbD == 0;
    mbtiKeyed_ = mbtiClean_;
    temperamentKeyed_ = temperamentClean_;
    expected_.fill(0);
    expectedCounts_.fill(0);
    if (to == menu_ && !dialogs().shown() && lettersZero()) lettersTrusted_ = true;
    if (to == menu_) diligent_ = chance(0.5);
  }

  void checkMbtiSums() {
    const AppState& st = app().state;
    std::ostringstream why;
    if (st.soal != kMbtiItems + 1) why << "soal " << st.soal << " instead of " << kMbtiItems + 1 << "; ";
    const std::pair<int, int> pairs[] = {{st.i, st.e}, {st.s, st.n}, {st.t, st.f}, {st.j, st.p}};
    const char* names[] = {"i+e", "s+n", "t+f", "j+p"};
    for (std::size_t k = 0; k < 4; ++k) {
      const int sum = pairs[k].first + pairs[k].second;
      if (sum != 15) why << names[k] << " = " << sum << " instead of 15; ";
    }
    if (!why.str().empty()) fail("MBTI test answered from item 1 ended with " + why.str() + st.describe());
  }

  void checkTemperamentSums() {
    const AppState& st = app().state;
    const int sum = st.jwbA + st.jwbB + st.jwbC + st.jwbD;
    if (sum == kTemperamentItems && st.soal == kTemperamentItems + 1) return;
    fail("Personality Plus test answered from item 1 ended with jwbA+jwbB+jwbC+jwbD = " +
         std::to_string(sum) + " (40 items) and soal " + std::to_string(st.soal) + ": " + st.describe());
  }

  std::string checkScreen() {
    const Runtime& rt = this->rt();
    const int index = rt.screenIndex();
    if (index < 0 || index >= static_cast<int>(layouts_.size())) {
      return "no current screen (index " + std::to_string(index) + ")";
    }
    const ScreenLayout& layout = layouts_[static_cast<std::size_t>(index)];
    if (rt.currentScreen() != layout.id || rt.screens().size() != layouts_.size()) {
      return "the current screen " + rt.currentScreen() + " is not the list's " + layout.id;
    }
    std::array<int, 32> counts{};
    int panels = 0;
    for (const auto& e : rt.elements()) {
      const std::string_view cls = e->className();
      if (cls == kInfoPanel && layout.id == "r_ciri") {
        if (++panels > 1) return "two TemperamentInfoPanel on r_ciri";
        continue;
      }
      std::size_t k = 0;
      while (k < layout.classes.size() && layout.classes[k].first != cls) ++k;
      if (k == layout.classes.size()) return std::string(cls) + " is alive on " + layout.id + ", whose layout has none";
      if (++counts[k] > layout.classes[k].second) {
        return std::to_string(counts[k]) + " " + std::string(cls) + " on " + layout.id + ", its layout has " +
               std::to_string(layout.classes[k].second);
      }
    }
    return {};
  }

  std::string checkState() {
    AppState& st = app().state;
    if (st.soal < 1) return "soal fell to " + std::to_string(st.soal);
    if (lettersTrusted_) {
      for (const char letter : kLetters) {
        const int v = *letterCounter(st, letter);
        if (v < 0 || v > 15) return std::string("MBTI counter ") + letter + " = " + std::to_string(v) + ", outside 0..15: " + st.describe();
      }
    }
    const std::pair<const char*, int> counts[] = {{"jwbA", st.jwbA}, {"jwbB", st.jwbB}, {"jwbC", st.jwbC}, {"jwbD", st.jwbD}};
    for (const auto& [name, v] : counts) {
      if (v < 0 || v > kTemperamentItems) return std::string(name) + " = " + std::to_string(v) + ", outside 0..40: " + st.describe();
    }
    if (!known_.results.contains(st.hasil)) return "hasil holds " + shortened(st.hasil) + ", no type or temperament";
    return {};
  }

  // The prompt's field holds a whole number, a lone sign or nothing, never more than the
  // twelve characters it takes.
  std::string checkPrompt() {
    if (!promptShown()) return {};
    const std::string& entry = *dialogs().entry();
    if (entry.size() <= 12 && (entry.empty() || entry == "-" || wholeNumberThen(entry, false))) return {};
    return "the prompt's field holds " + shortened(entry);
  }

  std::string checkDrawList() {
    for (const DrawCmd& c : rt().drawList()) {
      switch (c.kind) {
        case DrawCmd::Kind::Sprite: {
          const SpriteCmd& s = c.sprite;
          if (!s.sprite) return "a sprite drawn without an image";
          if (!finite({s.x, s.y, s.xscale, s.yscale, s.alpha})) return "sprite " + std::string(s.sprite->name) + " drawn at a coordinate or scale that is no number";
          break;
        }
        case DrawCmd::Kind::Rect: {
          const RectCmd& r = c.rect;
          if (!finite({r.x, r.y, r.w, r.h, r.radius, r.alpha})) return "a rectangle with a coordinate or size that is no number";
          break;
        }
        case DrawCmd::Kind::Text:
          if (std::string why = checkText(c); !why.empty()) return why;
          break;
      }
    }
    return {};
  }

  std::string checkText(const DrawCmd& c) {
    const TextCmd& t = c.text;
    if (!finite({t.style.wrapWidth, t.style.lineSpacing, t.style.alpha})) return "text " + shortened(t.text) + " with a style that is no number";
    std::size_t from = 0;
    for (const PlacedLine& l : t.lines) {
      if (!finite({l.x, l.baseline, l.width})) return "text " + shortened(t.text) + " has a line at a place that is no number";
      // Laid-out lines are pieces of their text, in order.
      const std::size_t at = t.text.find(l.text, from);
      if (at == std::string::npos) return "line " + shortened(l.text) + " is no part of the text " + shortened(t.text);
      from = at + l.text.size();
    }
    if (!knownText(c)) {
      return "unknown text " + shortened(t.text) + " drawn in the " + passName(c.pass) + " pass";
    }
    return {};
  }

  bool knownText(const DrawCmd& c) {
    const std::string& t = c.text.text;
    if (known_.exact.contains(t) || t == app().state.hasil || progressText(t)) return true;
    // The prompt's field shows what has been typed, or a blank for nothing.
    if (c.pass == Pass::Dialog && promptShown()) {
      const std::string& entry = *dialogs().entry();
      if (t == (entry.empty() ? " " : entry)) return true;
    }
    for (const Numbered& n : known_.numbered) {
      if (t.starts_with(n.prefix) && wholeNumberThen(std::string_view(t).substr(n.prefix.size()), n.percent)) return true;
    }
    return false;
  }

  void fail(std::string what) {
    if (failure_) return;
    MonkeyFailure f;
    f.seed = options_.seed;
    f.event = event_;
    f.frame = frames_;
    f.screen = rt().currentScreen();
    f.what = std::move(what);
    const std::uint64_t first = event_ + 1 > kRecent ? event_ + 1 - kRecent : 0;
    for (std::uint64_t k = first; k <= event_; ++k) f.recent.push_back(formatted(recent_[k % kRecent]));
    failure_ = std::move(f);
  }

  MonkeyOptions options_;
  std::mt19937_64 rng_;
  FontSet fonts_;
  std::unique_ptr<World> world_;
  SimulatedAdOptions adOptions_;
  bool ios_ = false;
  KnownTexts known_;
  std::vector<ScreenLayout> layouts_;
  int mbtiTest_ = -1, mbtiResult_ = -1, temperamentTest_ = -1, temperamentResult_ = -1, menu_ = -1;

  std::vector<InputEvent> queued_;
  std::vector<const Element*> focusScratch_;
  std::array<Logged, kRecent> recent_{};
  std::uint64_t event_ = 0;
  std::uint64_t frames_ = 0;
  bool touched_ = true;  // something besides frames happened since the last frame
  std::optional<MonkeyFailure> failure_;

  // The window and what the user holds in it.
  int winW_ = 1280, winH_ = 720;
  bool paused_ = false;
  bool overlayUp_ = false;  // the interstitial had the input when last looked at
  std::array<bool, kKeyCount> keysDown_{};
  bool pointerDown_ = false;
  Before before_;

  int last_ = -1;
  std::vector<bool> visited_;
  std::vector<std::string> visitOrder_;
  bool diligent_ = false;
  bool jumpAsked_ = false;       // a goToScreen of ours since the last change of screen
  bool lettersTrusted_ = true;   // the letters hold test answers only
  bool mbtiClean_ = false;
  bool temperamentClean_ = false;
  bool mbtiKeyed_ = false;         // every answer of this test was told apart by its side
  bool temperamentKeyed_ = false;
  std::array<int, 8> expected_{};        // the letters the key gives for the answers, in kLetters order
  std::array<int, 4> expectedCounts_{};  // jwbA .. jwbD the same way
  std::uint64_t mbtiTests_ = 0, temperamentTests_ = 0, keyedTests_ = 0;
  std::uint64_t windowEvents_ = 0, runs_ = 0;
  AdTap::Counts adCounts_;
};

}  // namespace

MonkeyResult runMonkey(const MonkeyOptions& options) { return Monkey(options).run(); }

std::string describe(const MonkeySummary& s) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(1);
  out << "seed " << s.seed << ": " << s.events << " events, " << s.frames << " frames, "
      << s.screens.size() << " of " << s.screensInApp << " screens reached, " << s.mbtiTests
      << " MBTI and " << s.temperamentTests << " Personality Plus tests checked (" << s.keyedTests
      << " against the key), " << s.seconds << " s, " << std::llround(s.eventsPerSecond) << " events/s\n  "
      << s.runs << " runs of the app, " << s.windowEvents << " window events, " << s.adRecords
      << " ad records handed over (" << s.adRecordsInjected << " sent by the monkey), " << s.interstitials
      << " interstitials shown, " << s.interstitialCloses << " closed\n  screens:";
  for (const auto& id : s.screens) out << ' ' << id;
  return out.str();
}

std::string describe(const MonkeyFailure& f) {
  std::ostringstream out;
  out << "FAILED seed " << f.seed << ", event " << f.event << " (frame " << f.frame << ", screen "
      << f.screen << "): " << f.what << "\n  events up to it:";
  for (const auto& l : f.recent) out << "\n    " << l;
  return out.str();
}

}  // namespace sel
