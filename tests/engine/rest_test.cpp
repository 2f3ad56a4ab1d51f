// Rest: the steps in which nothing can change are counted instead of run, and nothing the user
// sees or the app keeps may differ from stepping every frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/rest.h"
#include "engine/runtime.h"
#include "platform/recording/recording.h"
#include "fake_metrics.h"
#include "support.h"

namespace sel {
namespace {

// --- the clock's early step -----------------------------------------------------------------

// An input between two steps runs the next one at once; the clock owes one step less, so the
// step after it comes at its usual time, and no second step runs early before then.
TEST(FrameClock, AnEarlyStepRunsOnceAndTheNextComesOnTime) {
  FrameClock clock;
  ASSERT_FALSE(clock.stepEarly()) << "before the first call nothing is early";
  ASSERT_EQ(clock.advance(0), 1);
  EXPECT_EQ(clock.advance(0.3 * FrameClock::kStep), 0);
  EXPECT_TRUE(clock.stepEarly());
  EXPECT_FALSE(clock.stepEarly()) << "the step after it is not due before its time";
  EXPECT_NEAR(clock.untilEarlyStep(), 0.7 * FrameClock::kStep, 1e-9);
  EXPECT_NEAR(clock.untilNextStep(), 1.7 * FrameClock::kStep, 1e-9);
  EXPECT_EQ(clock.advance(0.5 * FrameClock::kStep), 0);
  EXPECT_FALSE(clock.stepEarly());
  EXPECT_EQ(clock.advance(0.3 * FrameClock::kStep), 0) << "the early step is not run again at its tick";
  EXPECT_TRUE(clock.stepEarly()) << "from its tick on, the next may run early";
  EXPECT_EQ(clock.advance(1.0 * FrameClock::kStep), 0);
  EXPECT_EQ(clock.advance(1.0 * FrameClock::kStep), 1);
  // Over a second of early steps at every chance, no more than one step ahead of the clock.
  FrameClock eager;
  int steps = eager.advance(0);
  for (int k = 0; k < 600; ++k) {
    steps += eager.advance(FrameClock::kStep / 10);
    if (eager.stepEarly()) ++steps;
  }
  EXPECT_LE(steps, 61 + 1);
  EXPECT_GE(steps, 61);
}

// --- the driver -------------------------------------------------------------------------------

TEST(RunDueSteps, CountsWhatNothingChangesInAndRunsTheRest) {
  struct Case {
    const char* what;
    int steps;
    std::vector<int> dueAt;  // steps (from 1) at which something is due; empty: nothing ever
    int maxFull;
    std::string trace;  // s<n>: skipped n, r: ran one
  };
  const std::vector<Case> cases{
      {"nothing due: all counted at once", 500, {}, 5, "s500"},
      {"due at the next step: it runs", 1, {1}, 5, "r"},
      {"an image every second step", 6, {2, 4, 6}, 5, "s1 r s1 r s1 r"},
      {"due past the end: counted up to the end", 10, {30}, 5, "s10"},
      {"a stall: at most so many run, the rest is let go", 100, {1, 2, 3, 4, 5, 6, 7}, 3, "r r r"},
      {"headless runs them all", 8, {1, 2, 3, 4, 5, 6, 7, 8}, 8, "r r r r r r r r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int at = 0;  // steps done
    std::string trace;
    const auto due = [&]() -> Due {
      for (const int d : c.dueAt) {
        if (d > at) return d - at;
      }
      return std::nullopt;
    };
    const auto add = [&](const std::string& s) { trace += (trace.empty() ? "" : " ") + s; };
    const int full = runDueSteps(
        c.steps, due, [&](int n) { add("s" + std::to_string(n)), at += n; }, [&] { add("r"), ++at; }, c.maxFull);
    EXPECT_EQ(trace, c.trace);
    EXPECT_EQ(full, static_cast<int>(std::count(trace.begin(), trace.end(), 'r')));
  }
}

// --- the runtime's answer -----------------------------------------------------------------------

using test::FakeMetrics;

constexpr SpriteInfo kStrip{"strip", 4, 100, 100, 0, 0};
constexpr SpriteInfo kPair{"pair", 2, 100, 100, 0, 0};

// An image that moves at its speed, with an every-frame handler that has work while `work` says
// so, and a log of its animation ends.
class Mover final : public Element {
 public:
  Mover(const SpriteInfo* s, float speed, std::function<bool()> work, std::vector<std::uint64_t>& ends,
        const Runtime& rt)
      : Element("Mover"), work_(std::move(work)), ends_(ends), rt_(rt) {
    sprite = s;
    imageSpeed = speed;
  }
  void onStep() override { ++steps; }
  [[nodiscard]] bool stepHasWork() const override { return work_ && work_(); }
  void onAnimationEnd() override { ends_.push_back(rt_.frameCount()); }
  int steps = 0;

 private:
  std::function<bool()> work_;
  std::vector<std::uint64_t>& ends_;
  const Runtime& rt_;
};

struct Bench {
  RecordingAudio audio;
  RecordingBrowser browser;
  RecordingDevice device;
  NullSharing sharing;
  FakeMetrics metrics;
  Runtime rt{Services{audio, browser, device, sharing}, metrics};
  std::vector<std::uint64_t> ends;

  // One screen of movers at these speeds (and sprites), then a second screen with nothing on it.
  void start(const std::vector<std::pair<const SpriteInfo*, float>>& movers) {
    ScreenDef s{"a", {}};
    for (const auto& m : movers) {
      const SpriteInfo* spr = m.first;
      const float speed = m.second;
      s.elements.push_back({[this, spr, speed] { return std::make_unique<Mover>(spr, speed, nullptr, ends, rt); }});
    }
    rt.setScreens({std::move(s), ScreenDef{"b", {}}});
    rt.start();
  }
};

TEST(StepsUntilChange, IsTheStepOfTheNextImageOrOfAnythingPending) {
  struct Case {
    const char* what;
    std::vector<std::pair<const SpriteInfo*, float>> movers;
    std::function<void(Bench&)> before;  // between the first frame and the question
    Due due;
  };
  const std::vector<Case> cases{
      {"a still screen", {{&kStrip, 0}}, {}, std::nullopt},
      {"half an image a step", {{&kStrip, 0.5f}}, {}, 2},
      {"a quarter, beside a still image", {{&kStrip, 0}, {&kStrip, 0.25f}}, {}, 4},
      {"backwards from the first image wraps at once", {{&kStrip, -0.25f}}, {}, 1},
      {"the last image's end is due", {{&kPair, 0.5f}}, [](Bench& b) { b.rt.skipSteps(3); }, 1},
      {"a screen change asked for", {}, [](Bench& b) { b.rt.goToScreen("b"); }, 1},
      {"a question's answer on its way",
       {},
       [](Bench& b) {
         b.rt.dialogs().askQuestion("one", [](QuestionAnswer) {});
         b.rt.dialogs().answer(Dialogs::Button::Yes);
       },
       1},
      {"a message on show changes nothing by itself", {}, [](Bench& b) { b.rt.dialogs().showMessage("one"); }, std::nullopt},
      {"a key held repeats every step", {}, [](Bench& b) { b.rt.frame({{InputEvent::Type::KeyDown, 0, 0, Key::Space}}); }, 1},
      {"a prompt holds the animation",
       {{&kStrip, 0.5f}},
       [](Bench& b) {
         b.rt.dialogs().promptInteger("n", [] { return 1; }, [](int) {});
         b.rt.frame({});
       },
       std::nullopt},
      {"a deliverer with work", {}, [](Bench& b) { b.rt.addDeliverer([] {}, [] { return true; }); }, 1},
      {"a deliverer without", {}, [](Bench& b) { b.rt.addDeliverer([] {}, [] { return false; }); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    b.start(c.movers);
    if (c.before) c.before(b);
    EXPECT_EQ(b.rt.stepsUntilChange(), c.due);
  }
}

// The eye's speed is no exact binary fraction: the answer follows the float sums themselves,
// so counting up to it and stepping once shows the new image exactly where stepping does.
TEST(StepsUntilChange, SkippingToTheAnswerMatchesSteppingForAnyImageSpeed) {
  for (const float speed : {0.005f, 0.5f, 0.1f, 1.0f / 3, -0.07f, 0.3333f}) {
    SCOPED_TRACE(speed);
    Bench stepped, rested;
    for (Bench* b : {&stepped, &rested}) b->start({{&kStrip, speed}, {&kPair, speed / 3}});
    const auto images = [](Bench& b) {
      std::string out;
      for (const auto& e : b.rt.elements()) out += std::to_string(e->imageIndex) + " ";
      return out;
    };
    for (int k = 0; k < 3000; ++k) stepped.rt.frame({});
    int changes = 0;
    while (rested.rt.frameCount() < 3000) {
      const Due d = rested.rt.stepsUntilChange();
      ASSERT_TRUE(d);
      const int idle = std::min<int>(*d - 1, 3000 - static_cast<int>(rested.rt.frameCount()));
      rested.rt.skipSteps(idle);
      if (rested.rt.frameCount() < 3000) {
        const DrawList before = rested.rt.drawList();
        rested.rt.frame({});
        changes += rested.rt.drawList() != before ? 1 : 0;
      }
    }
    EXPECT_EQ(images(rested), images(stepped));
    EXPECT_EQ(rested.ends, stepped.ends);
    EXPECT_EQ(rested.rt.drawList(), stepped.rt.drawList());
    EXPECT_GT(changes, 0);
  }
}

TEST(StepsUntilChange, AnElementWithWorkKeepsTheLoopSteppingUntilItIsDone) {
  Bench b;
  int left = 3;
  ScreenDef s{"a", {}};
  s.elements.push_back({[&] { return std::make_unique<Mover>(&kStrip, 0, [&] { return left > 0; }, b.ends, b.rt); }});
  b.rt.setScreens({std::move(s)});
  b.rt.start();
  int frames = 0;
  while (b.rt.stepsUntilChange() && frames < 10) {
    b.rt.frame({});
    --left;
    ++frames;
  }
  EXPECT_EQ(frames, 3);
}

// --- the whole app on the recording back end ---------------------------------------------------

// What the user sees and the app keeps, after a frame.
struct Seen {
  std::uint64_t frame;
  std::string screen, state;
  DrawList picture;
  SemanticTree tree;
  std::size_t sounds, adCalls, links;
  bool operator==(const Seen&) const = default;
};

Seen seen(const Session& s) {
  return {s.rt.frameCount(), s.rt.currentScreen(), s.app.state.describe(), s.rt.drawList(),
          s.rt.semantics(), s.audio.calls.size(), s.ads.calls.size(), s.browser.links.size()};
}

// One input of the script: after `wait` frames without input, these events in the next frame.
struct Input {
  int wait;
  std::function<std::vector<InputEvent>(Session&)> events;
};

InputEvent key(InputEvent::Type t, Key k) { return {t, 0, 0, k}; }
std::function<std::vector<InputEvent>(Session&)> tapOn(std::string cls, int k = 1) {
  return [cls, k](Session& s) -> std::vector<InputEvent> {
    const Element* e = test::find(s, cls, k);
    if (!e) return {};
    return {test::down(*e), test::up(*e)};
  };
}
std::function<std::vector<InputEvent>(Session&)> keys(std::vector<InputEvent> e) {
  return [e](Session&) { return e; };
}

// Splash, menu with its eye, the MBTI test to its result (intro dialog, sixty answers), its
// description pages with their animated controls, a Space held, the Back question answered,
// a press held past the tap's time, the Kokology quiz and a temperament result.
std::vector<Input> tour() {
  using T = InputEvent::Type;
  std::vector<Input> in{
      {40, keys({key(T::KeyDown, Key::Space)})},  // on the splash: nothing of it
      {60, keys({key(T::KeyUp, Key::Space)})},
      {450, tapOn("MbtiButton")},                 // the menu, some eye images later
      {30, keys({key(T::KeyDown, Key::Enter)})},  // the intro's OK
      {1, keys({key(T::KeyUp, Key::Enter)})},
  };
  for (int k = 0; k < 60; ++k) in.push_back({k % 7 == 0 ? 90 : 3, tapOn(k % 2 ? "MbtiAnswerBoxA" : "MbtiAnswerBoxB")});
  in.push_back({120, keys({key(T::KeyDown, Key::Space)})});  // held over the result: it repeats
  in.push_back({25, keys({key(T::KeyUp, Key::Space)})});
  in.push_back({300, tapOn("NextArrow")});
  in.push_back({77, tapOn("NextArrow")});
  in.push_back({200, keys({key(T::KeyDown, Key::Back)})});
  in.push_back({2, keys({key(T::KeyUp, Key::Back)})});
  in.push_back({50, [](Session& s) -> std::vector<InputEvent> {  // a press held too long to tap
                   const Element* e = test::find(s, "MenuButton");
                   return e ? std::vector<InputEvent>{test::down(*e)} : std::vector<InputEvent>{};
                 }});
  in.push_back({45, [](Session& s) -> std::vector<InputEvent> {
                   const Element* e = test::find(s, "MenuButton");
                   return e ? std::vector<InputEvent>{test::up(*e)} : std::vector<InputEvent>{};
                 }});
  in.push_back({100, tapOn("KokologyButton")});
  for (int k = 0; k < 6; ++k) {
    in.push_back({k ? 33 : 120, tapOn("KokologyAnswerButton", 1 + k % 3)});
    in.push_back({200, keys({key(T::KeyDown, Key::Space)})});
    in.push_back({1, keys({key(T::KeyUp, Key::Space)})});
  }
  in.push_back({60, keys({key(T::KeyDown, Key::Back)})});
  in.push_back({1, keys({key(T::KeyUp, Key::Back)})});
  in.push_back({90, keys({key(T::KeyDown, Key::Tab)})});  // from TIDAK, where the question starts, to YA
  in.push_back({1, keys({key(T::KeyUp, Key::Tab)})});
  in.push_back({20, keys({key(T::KeyDown, Key::Enter)})});
  in.push_back({1, keys({key(T::KeyUp, Key::Enter)})});
  in.push_back({100, tapOn("PersonalityPlusButton")});
  in.push_back({30, keys({key(T::KeyDown, Key::Enter)})});
  in.push_back({1, keys({key(T::KeyUp, Key::Enter)})});
  static const char* const kTiles[] = {"TemperamentAnswerTileA", "TemperamentAnswerTileB", "TemperamentAnswerTileC",
                                       "TemperamentAnswerTileD"};
  for (int k = 0; k < 40; ++k) in.push_back({k % 9 == 0 ? 70 : 2, tapOn(kTiles[k % 3 == 0 ? 2 : k % 4])});
  in.push_back({200, keys({key(T::KeyDown, Key::Back)})});
  in.push_back({1, keys({key(T::KeyUp, Key::Back)})});
  in.push_back({300, tapOn("TemperamentBrowserButton")});
  in.push_back({90, tapOn("TemperamentButton", 2)});
  in.push_back({500, tapOn("MenuButton")});
  in.push_back({700, nullptr});  // the end, some time on the menu
  return in;
}

TEST(Rest, TheAppSeesTheSameWhetherEveryFrameRunsOrOnlyTheDueOnes) {
  Session stepped, rested;
  stepped.start();
  rested.start();
  std::vector<std::string> screens;
  for (const Input& in : tour()) {
    stepped.frames(in.wait);
    const std::uint64_t before = rested.rt.frameCount();
    rested.elapse(in.wait);
    ASSERT_EQ(rested.rt.frameCount(), before + static_cast<std::uint64_t>(in.wait));
    ASSERT_EQ(seen(rested), seen(stepped)) << "after the wait before input " << screens.size();
    if (!in.events) break;
    const std::vector<InputEvent> a = in.events(stepped), b = in.events(rested);
    stepped.frame(a);
    rested.elapse(1, b);
    ASSERT_EQ(seen(rested), seen(stepped)) << "at input " << screens.size() << " on " << stepped.rt.currentScreen();
    screens.push_back(stepped.rt.currentScreen());
  }
  // Most of the frames were only counted, and the tour went where it meant to go.
  EXPECT_LT(rested.framesRun * 3, stepped.framesRun) << rested.framesRun << " of " << stepped.framesRun;
  for (const char* s : {"menu", "r_tes_mbti", "r_hasil", "r_kokologi_tes", "r_hasil3", "r_hasil2", "r_personality_plus"}) {
    EXPECT_NE(std::find(screens.begin(), screens.end(), s), screens.end()) << s;
  }
  EXPECT_EQ(stepped.rt.currentScreen(), "menu");
}

}  // namespace
}  // namespace sel
