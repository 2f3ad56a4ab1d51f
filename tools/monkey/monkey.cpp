// The monkey's run: it draws the next event from the stream, plays it on the world as the
// window would, runs the frames as the resting loop does, has the follower keep up with the
// tests and checks the invariants after every frame.
#include "monkey/monkey.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <exception>
#include <memory>
#include <sstream>
#include <string_view>

#include "app/assets.h"
#include "app/screens.h"
#include "engine/rest.h"
#include "monkey/ads.h"
#include "monkey/events.h"
#include "monkey/follow.h"
#include "monkey/invariants.h"
#include "monkey/world.h"
#include "text/font_set.h"

namespace sel {
namespace {

using namespace monkey;

class Monkey {
 public:
  explicit Monkey(const MonkeyOptions& o)
      : options_(o), dice_(o.seed), fonts_(assetDir() / "fonts"), rules_(firstScreens()), follower_(rt()) {
    visited_.assign(rules_.screenCount(), false);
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
      if ((event_ & 0xFFF) == 0) world_->forgetRecordings();
    }
    MonkeyResult r;
    MonkeySummary& s = r.summary;
    s.seed = options_.seed;
    s.events = failure_ ? event_ : options_.events;
    s.frames = frames_;
    s.screens = visitOrder_;
    s.screensInApp = rules_.screenCount();
    s.mbtiTests = follower_.mbtiTests;
    s.temperamentTests = follower_.temperamentTests;
    s.keyedTests = follower_.keyedTests;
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
  Runtime& rt() { return world_->assembly.runtime(); }
  App& app() { return world_->assembly.app(); }
  Dialogs& dialogs() { return rt().dialogs(); }
  [[nodiscard]] bool promptShown() { return dialogs().kind() == Dialogs::Kind::Prompt; }
  [[nodiscard]] bool adUp() const { return options_.ads && world_->sim.interstitialShowing(); }
  [[nodiscard]] Letterbox letterbox() {
    return rt().letterbox(static_cast<float>(window_.w), static_cast<float>(window_.h));
  }

  // The first app, and the screen list it builds for the rules (the last members but one, so
  // that all the others stand when it is made).
  std::vector<ScreenDef> firstScreens() {
    newWorld(false);
    return buildScreens(app());
  }

  // A fresh app on the given platform; what the user holds stays held.
  void newWorld(bool ios) {
    if (world_) addAdCounts();
    ios_ = ios;
    world_.reset();
    world_ = std::make_unique<World>(fonts_, options_.ads, ios, adOptions_);
    world_->device.width = window_.w;
    world_->device.height = window_.h;
    world_->sim.setDisplay(window_.w, window_.h);
    world_->assembly.start();
    ++runs_;
    window_.overlayUp = false;
    diligent_ = false;
    last_ = rt().screenIndex();
  }

  void addAdCounts() {
    const AdTap::Counts& c = world_->tap.counts();
    adCounts_.records += c.records;
    adCounts_.injected += c.injected;
    adCounts_.interstitials += c.interstitials;
    adCounts_.closes += c.closes;
  }

  Logged& log(Act a) {
    // Whatever the monkey does besides running frames may change what the next frame shows
    // (a dialog answered from outside, a window resized): that frame runs.
    if (a != Act::Frames) touched_ = true;
    return log_.start(event_, a);
  }

  // --- one event ------------------------------------------------------------------------------

  void oneEvent() {
    Situation s;
    s.paused = window_.paused;
    s.adUp = adUp();
    s.diligent = diligent_;
    s.dialog = dialogs().kind();
    s.focusTargets = diligent_ && !s.dialog && hasFocusTargets();
    s.window = options_.window;
    s.ads = options_.ads;
    const Choice c = nextEvent(dice_, s);
    using K = Choice::Kind;
    switch (c.kind) {
      case K::Resume: return resume();
      case K::CloseAd: return closeAd();
      case K::Press: return pointer(Act::Press, pick());
      case K::Move: return pointer(Act::Move, pick());
      case K::Release: return pointer(Act::Release, pick());
      case K::Tap: return pointer(Act::Tap, pick());
      case K::FocusTap: return pointer(Act::Tap, focusPoint());
      case K::KeyDown: return key(Act::KeyDown);
      case K::KeyUp: return key(Act::KeyUp);
      case K::KeyHold: return keyHold();
      case K::DialogKey: return pressDialogKey();
      case K::Answer: return answer(c.button);
      case K::Enter: return enter();
      case K::Jump: return jump();
      case K::Window: return windowEvent();
      case K::Ads: return adEvent();
      case K::Restart: return restart();
      case K::Frames: return runFrames(c.frames);
    }
  }

  Point pick() { return pickPoint(dice_, rt(), letterbox(), options_.window, window_.w, window_.h); }

  [[nodiscard]] bool hasFocusTargets() {
    const std::string& screen = rt().currentScreen();
    return std::any_of(rt().elements().begin(), rt().elements().end(),
                       [&](const auto& e) { return e->visible && focusTarget(screen, e->className()); });
  }

  Point focusPoint() {
    const std::string& screen = rt().currentScreen();
    focusScratch_.clear();
    for (const auto& e : rt().elements()) {
      if (e->visible && focusTarget(screen, e->className())) focusScratch_.push_back(e.get());
    }
    return centreOf(dice_, letterbox(), *focusScratch_[dice_.below(focusScratch_.size())]);
  }

  // --- the actions ----------------------------------------------------------------------------

  // As the window routes it: while the interstitial is up it takes the pointer (a release on
  // its close control closes it) and the app hears nothing; else the app gets design units.
  void pointerEvent(InputEvent::Type type, const Point& p, Logged& l) {
    if (type == InputEvent::Type::PointerDown) window_.pointerDown = true;
    if (type == InputEvent::Type::PointerUp) window_.pointerDown = false;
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
    bool& down = window_.keysDown[static_cast<std::size_t>(k)];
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

  void key(Act a) {
    Logged& l = log(a);
    l.key = elementKey(dice_);
    keyEvent(a == Act::KeyDown ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, l.key, l);
    maybeFrame();
  }

  // Down, held over many frames (so its key down repeats), then up.
  void keyHold() {
    Logged& l = log(Act::KeyHold);
    l.key = elementKey(dice_);
    const Key k = l.key;
    keyEvent(InputEvent::Type::KeyDown, k, l);
    runFrames(2 + static_cast<int>(dice_.below(119)));
    keyEvent(InputEvent::Type::KeyUp, k, log_.at(event_));
    maybeFrame();
  }

  // A key a dialog understands, pressed and released in one frame; sometimes only the release,
  // of a key that never went down.
  void pressDialogKey() {
    Logged& l = log(Act::DialogKey);
    l.key = dialogKey(dice_);
    if (!dice_.chance(0.1)) keyEvent(InputEvent::Type::KeyDown, l.key, l);
    keyEvent(InputEvent::Type::KeyUp, l.key, l);
    maybeFrame();
  }

  void answer(Dialogs::Button b) {
    if (promptShown()) follower_.promptSeen();
    Logged& l = log(Act::Answer);
    l.button = b;
    l.taken = dialogs().answer(b);
    maybeFrame();
  }

  void enter() {
    follower_.promptSeen();
    Logged& l = log(Act::Enter);
    l.text = randomEntry(dice_);
    l.taken = dialogs().enter(l.text);
    maybeFrame();
  }

  void jump() {
    const std::string& to = rules_.screenId(dice_.below(rules_.screenCount()));
    Logged& l = log(Act::Jump);
    l.text = to;
    follower_.jumped();
    rt().goToScreen(to);
    maybeFrame();
  }

  // --- window events --------------------------------------------------------------------------

  void windowEvent() {
    ++windowEvents_;
    const std::uint64_t r = dice_.below(10);
    if (r < 6) return resize();
    if (r < 8) return pause();
    return blur();
  }

  void resize() {
    const Size s = windowSize(dice_);
    window_.w = s.w;
    window_.h = s.h;
    world_->device.width = s.w;
    world_->device.height = s.h;
    log(Act::Resize).text = std::to_string(s.w) + "x" + std::to_string(s.h);
    maybeFrame();
  }

  // Minimised or sent to the background: no frames until it comes back, while events still
  // arrive and wait for the first frame after.
  void pause() {
    log(Act::Pause);
    window_.paused = true;
  }

  void resume() {
    ++windowEvents_;
    log(Act::Resume);
    window_.paused = false;
    maybeFrame();
  }

  // The window loses the keyboard: the platform releases every key held.
  void blur() {
    Logged& l = log(Act::Blur);
    for (int k = 0; k < kKeyCount; ++k) {
      if (window_.keysDown[static_cast<std::size_t>(k)]) keyEvent(InputEvent::Type::KeyUp, static_cast<Key>(k), l);
    }
    maybeFrame();
  }

  // --- the ad service -------------------------------------------------------------------------

  void adEvent() {
    if (dice_.chance(0.3)) {
      std::string options = randomAdOptions(dice_, adOptions_);
      world_->sim.setOptions(adOptions_);
      log(Act::AdOptions).text = std::move(options);
    } else {
      const std::size_t n = injectAdRecords(dice_, world_->tap);
      log(Act::AdRecord).text = std::to_string(n);
    }
    maybeFrame();
  }

  // By its close control (drawn by the service) or by a fresh press of Back.
  void closeAd() {
    Logged& l = log(Act::CloseAd);
    if (dice_.chance(0.5)) {
      l.text = "by Back";
      if (window_.keysDown[static_cast<std::size_t>(Key::Back)]) keyEvent(InputEvent::Type::KeyUp, Key::Back, l);
      keyEvent(InputEvent::Type::KeyDown, Key::Back, l);
      keyEvent(InputEvent::Type::KeyUp, Key::Back, l);
    } else {
      l.text = "by touch";
      for (const Point& p : closeControls(world_->sim, rt().layouts())) {
        pointerEvent(InputEvent::Type::PointerDown, p, l);
        pointerEvent(InputEvent::Type::PointerUp, p, l);
      }
    }
    maybeFrame();
  }

  void restart() {
    const bool ios = dice_.chance(0.5);
    log(Act::Restart).text = ios ? "on iOS" : "on Android";
    newWorld(ios);
    follower_.restart();
    noteVisit(last_);
    maybeFrame();
  }

  // --- frames ---------------------------------------------------------------------------------

  // As the window does it: the interstitial coming or going cancels what the app holds.
  void overlayChanged() {
    const bool up = adUp();
    if (up == window_.overlayUp) return;
    window_.overlayUp = up;
    queued_.push_back({InputEvent::Type::Cancel});
  }

  // Most events end their frame; the others leave their input for the next one, so that a frame
  // sometimes carries several events.
  void maybeFrame() {
    if (dice_.chance(diligent_ ? 0.92 : 0.7)) runFrames(1);
  }

  // As the resting loop runs them: the frames in which nothing can change are only counted,
  // the others run and are checked.
  void runFrames(int n) {
    if (log_.at(event_).index != event_) log(Act::Frames);
    if (failure_ || window_.paused) return;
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
      w.sim.setDisplay(window_.w, window_.h);
      for (int s = 0; options_.ads && s < k; ++s) w.sim.advance(FrameClock::kStep);
      frames_ += static_cast<std::uint64_t>(k);
      log_.at(event_).frames += k;
    };
    const auto step = [this] {
      World& w = *world_;
      w.sim.setDisplay(window_.w, window_.h);
      if (options_.ads) w.sim.advance(FrameClock::kStep);
      follower_.lookBefore(rt(), app().state, queued_);
      w.audio.endOneShots();
      rt().frame(queued_);
      queued_.clear();
      touched_ = false;
      overlayChanged();
      ++frames_;
      ++log_.at(event_).frames;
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

  // --- after each frame -----------------------------------------------------------------------

  void afterFrame() {
    const AppState& st = app().state;
    if (promptShown()) follower_.promptSeen();
    follower_.score(st);
    const int now = rt().screenIndex();
    if (now >= 0 && now < static_cast<int>(rules_.screenCount()) && now != last_) {
      if (std::string why = follower_.screenChanged(last_, now, st, dialogs()); !why.empty()) fail(why);
      if (now == follower_.menu()) diligent_ = dice_.chance(0.5);
      last_ = now;
      noteVisit(now);
    }
    if (failure_) return;
    std::string why = rules_.checkScreen(rt());
    if (why.empty()) why = rules_.checkState(st, follower_.lettersTrusted());
    if (why.empty()) why = follower_.checkKeyed(st);
    if (why.empty()) why = checkPrompt(dialogs());
    if (why.empty()) why = rules_.checkDrawList(rt(), st);
    if (why.empty()) why = checkShownNumbers(rt(), st);
    if (why.empty()) why = checkNothingHeldBeyond(rt(), window_.keysDown, window_.pointerDown);
    if (why.empty()) {
      why = world_->tap.endFrame(world_->device, options_.ads ? &world_->sim : nullptr, follower_.releases(), ios_);
    }
    if (!why.empty()) fail(why);
  }

  void noteVisit(int index) {
    if (index < 0 || visited_[static_cast<std::size_t>(index)]) return;
    visited_[static_cast<std::size_t>(index)] = true;
    visitOrder_.push_back(rules_.screenId(static_cast<std::size_t>(index)));
  }

  void fail(std::string what) {
    if (failure_) return;
    MonkeyFailure f;
    f.seed = options_.seed;
    f.event = event_;
    f.frame = frames_;
    f.screen = rt().currentScreen();
    f.what = std::move(what);
    f.recent = log_.upTo(event_);
    failure_ = std::move(f);
  }

  MonkeyOptions options_;
  Dice dice_;
  FontSet fonts_;
  std::unique_ptr<World> world_;
  SimulatedAdOptions adOptions_;
  bool ios_ = false;
  Window window_;
  int last_ = -1;
  bool diligent_ = false;

  std::vector<InputEvent> queued_;
  std::vector<const Element*> focusScratch_;
  EventLog log_;
  std::uint64_t event_ = 0;
  std::uint64_t frames_ = 0;
  bool touched_ = true;  // something besides frames happened since the last frame
  std::optional<MonkeyFailure> failure_;

  std::vector<bool> visited_;
  std::vector<std::string> visitOrder_;
  std::uint64_t windowEvents_ = 0, runs_ = 0;
  AdTap::Counts adCounts_;
  ScreenRules rules_;
  TestFollower follower_;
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
