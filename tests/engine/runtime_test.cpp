// The frame loop with small probe elements that write every handler call into one log.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "fake_metrics.h"
#include "platform/recording/recording.h"

namespace sel {
namespace {

using Log = std::vector<std::string>;

using test::FakeMetrics;

// Boxes run from the element's position 100 to the right and 100 down.
constexpr SpriteInfo kSquare{"square", 1, 100, 100, 0, 0};
constexpr SpriteInfo kStrip{"strip", 4, 100, 100, 0, 0};
constexpr SpriteInfo kWide{"wide", 1, 1000, 1000, 0, 0};

std::string keyName(Key k) {
  switch (k) {
    case Key::Back: return "Back";
    case Key::Space: return "Space";
    case Key::Ctrl: return "Ctrl";
    default: return "key" + std::to_string(static_cast<int>(k));
  }
}

// Logs "name.event"; `react` runs after the entry is written and may call into the runtime.
class Probe final : public Element {
 public:
  using React = std::function<void(Probe&, const std::string& event)>;
  Probe(std::string name, Log& log, React react, const SpriteInfo* spr)
      : Element("Probe"), name_(std::move(name)), log_(log), react_(std::move(react)) {
    sprite = spr;
    log_.push_back(name_ + ".new");
  }
  ~Probe() override { log_.push_back(name_ + ".destroy"); }

  void onCreate() override { note("create"); }
  void onScreenStart() override { note("screenStart"); }
  void onScreenEnd() override { note("screenEnd"); }
  void onStep() override { note("step"); }
  void onPress() override { note("press"); }
  void onReleaseOver() override { note("releaseOver"); }
  void onReleaseAnywhere() override { note("releaseAnywhere"); }
  void onTap() override { note("tap"); }
  void onKeyDown(Key k) override { note("keydown " + keyName(k)); }
  void onKeyRelease(Key k) override { note("release " + keyName(k)); }
  void onAnimationEnd() override { note("animationEnd"); }
  // The main pass keeps the default (the sprite); the other two leave a mark at x.
  void drawLate(Canvas& c) const override {
    log_.push_back(name_ + ".draw");
    c.rect({x, y, 1, 1});
  }
  void drawOverlay(Canvas& c) const override { c.rect({x, y, 2, 2}); }

 private:
  void note(const std::string& event) {
    log_.push_back(name_ + "." + event);
    if (react_) react_(*this, event);
  }
  std::string name_;
  Log& log_;
  React react_;
};

InputEvent down(float x, float y) { return {InputEvent::Type::PointerDown, x, y}; }
InputEvent up(float x, float y) { return {InputEvent::Type::PointerUp, x, y}; }
InputEvent move(float x, float y) { return {InputEvent::Type::PointerMove, x, y}; }
InputEvent keyDown(Key k) { return {InputEvent::Type::KeyDown, 0, 0, k}; }
InputEvent keyUp(Key k) { return {InputEvent::Type::KeyUp, 0, 0, k}; }

class RuntimeTest : public ::testing::Test {
 protected:
  Placement probe(std::string name, float x = 0, float y = 0, Probe::React react = {},
                  const SpriteInfo* spr = &kSquare) {
    return {[this, name, react, spr] { return std::make_unique<Probe>(name, log, react, spr); }, x,
            y};
  }
  void startWith(std::vector<ScreenDef> screens) {
    rt.setScreens(std::move(screens));
    rt.start();
    log.clear();
  }
  // What the handlers wrote since the last call; every-frame handlers and drawing only when
  // asked for.
  Log take(bool withSteps = false, bool withDraws = false) {
    Log out;
    for (auto& s : log) {
      if ((withSteps || !s.ends_with(".step")) && (withDraws || !s.ends_with(".draw"))) {
        out.push_back(std::move(s));
      }
    }
    log.clear();
    return out;
  }
  Probe& element(std::size_t k) { return static_cast<Probe&>(*rt.elements().at(k)); }

  Log log;  // first: it outlives the elements, which write into it when they go
  RecordingAudio audio;
  RecordingBrowser browser;
  RecordingDevice device;
  RecordingSharing sharing;
  FakeMetrics metrics;
  Runtime rt{Services{audio, browser, device, sharing}, metrics};
};

// --- screen changes ---------------------------------------------------------------------------

TEST_F(RuntimeTest, AChangeWaitsForTheEndOfTheFrameThenEndsCreatesAndStartsInOrder) {
  startWith({
      {"old", {probe("a", 0, 0,
                     [this](Probe&, const std::string& ev) {
                       if (ev != "step") return;
                       rt.goToScreen("new");
                       log.push_back("a.asked");  // the asking handler runs to its end
                     }),
               probe("b", 200, 0)}},
      {"new", {probe("p", 10, 20,
                     [](Probe& self, const std::string& ev) {
                       if (ev == "create") {
                         EXPECT_FLOAT_EQ(self.x, 10);
                         EXPECT_FLOAT_EQ(self.y, 20);
                       }
                     }),
               probe("q", 30, 40)}},
  });
  rt.frame({});
  EXPECT_EQ(take(true, true), (Log{"a.step", "a.asked", "b.step",  // the frame goes on
                                   "a.draw", "b.draw",            // and is drawn
                                   "a.screenEnd", "b.screenEnd", "a.destroy", "b.destroy",
                                   "p.new", "p.create", "q.new", "q.create",
                                   "p.screenStart", "q.screenStart",
                                   "p.draw", "q.draw"}));  // what is on show is the new screen
  EXPECT_EQ(rt.currentScreen(), "new");
  std::vector<float> drawnAt;
  for (const DrawCmd& c : rt.drawList()) {
    if (c.kind == DrawCmd::Kind::Sprite) drawnAt.push_back(c.sprite.x);
  }
  EXPECT_EQ(drawnAt, (std::vector<float>{10, 30}));

  rt.frame({});  // a frame without a change draws once
  EXPECT_EQ(take(true, true), (Log{"p.step", "q.step", "p.draw", "q.draw"}));
}

// The screen a frame leaves runs its drawing handlers (the log above), but its picture is
// never made: none of its words is even laid out, and what is drawn is the new screen alone.
TEST_F(RuntimeTest, ThePictureOfAScreenBeingLeftIsNeverMade) {
  class Words final : public Element {
   public:
    Words(std::string words, std::function<void()> step) : Element("Words"), words_(std::move(words)), step_(std::move(step)) {}
    void onStep() override {
      if (step_) step_();
    }
    void drawMain(Canvas& c) const override { c.text(x, y, words_, {}, Lang::English); }

   private:
    std::string words_;
    std::function<void()> step_;
  };
  class Measured final : public FontMetrics {
   public:
    float advance(FontId, char32_t cp, char32_t) const override {
      seen += static_cast<char>(cp);
      return 10;
    }
    float lineHeight(FontId) const override { return 20; }
    float ascent(FontId) const override { return 15; }
    float descent(FontId) const override { return -5; }
    mutable std::string seen;
  } measured;
  Runtime fresh{Services{audio, browser, device, sharing}, measured};
  bool leave = false;
  fresh.setScreens({
      {"old", {{[&] { return std::make_unique<Words>("xyz", [&] { if (leave) fresh.goToScreen("new"); }); }}}},
      {"new", {{[] { return std::make_unique<Words>("abc", nullptr); }}}},
  });
  fresh.start();
  leave = true;
  fresh.frame({});
  EXPECT_EQ(measured.seen.find_first_of("xyz"), std::string::npos) << measured.seen;
  ASSERT_EQ(fresh.drawList().size(), 1u);
  EXPECT_EQ(fresh.drawList()[0].text.text, "abc");
}

TEST_F(RuntimeTest, TheFirstScreenIsEnteredLikeAnyOther) {
  rt.setScreens({{"only", {probe("a"), probe("b")}}});
  rt.start();
  EXPECT_EQ(take(true), (Log{"a.new", "a.create", "b.new", "b.create", "a.screenStart",
                             "b.screenStart"}));
  EXPECT_EQ(rt.currentScreen(), "only");
}

TEST_F(RuntimeTest, WhenOneFrameAsksSeveralTimesTheLastRequestWins) {
  struct Case {
    std::vector<std::string> requests;  // made one after another in one frame
    std::string expected;
  };
  const std::vector<Case> cases{
      {{"s2"}, "s2"},
      {{"s1", "s2"}, "s2"},
      {{"s2", "s1"}, "s1"},
      {{"next"}, "s1"},
      {{"s2", "next"}, "s1"},  // next of the screen shown, not of the one asked for
      {{"next", "s2"}, "s2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.requests));
    log.clear();
    Runtime fresh{Services{audio, browser, device, sharing}, metrics};
    fresh.setScreens({
        {"s0", {probe("a", 0, 0,
                      [&fresh, &c](Probe&, const std::string& ev) {
                        if (ev != "step") return;
                        for (const auto& r : c.requests) {
                          if (r == "next") fresh.goToNextScreen();
                          else fresh.goToScreen(r);
                        }
                      })}},
        {"s1", {probe("one")}},
        {"s2", {probe("two")}},
    });
    fresh.start();
    fresh.frame({});
    EXPECT_EQ(fresh.currentScreen(), c.expected);
    // Only the winner's elements were ever made.
    const std::string loser = c.expected == "s1" ? "two.new" : "one.new";
    EXPECT_EQ(std::count(log.begin(), log.end(), loser), 0);
  }
  log.clear();
}

// A screen whose start or creation handler asks for another screen hands on to it in the same
// frame: its elements are made, started, ended and destroyed before the next screen's come.
TEST_F(RuntimeTest, AChangeAskedForByAStartOrCreationHandlerFollowsAtOnce) {
  const auto askOn = [this](const char* event, const char* screen) {
    return [this, event, screen](Probe&, const std::string& ev) {
      if (ev == event) rt.goToScreen(screen);
    };
  };
  startWith({
      {"first", {probe("a", 0, 0, askOn("step", "second"))}},
      {"second", {probe("b", 0, 0, askOn("screenStart", "third"))}},
      {"third", {probe("c", 0, 0, askOn("create", "last"))}},
      {"last", {probe("d")}},
  });
  rt.frame({});
  EXPECT_EQ(rt.currentScreen(), "last");
  EXPECT_EQ(take(), (Log{"a.screenEnd", "a.destroy",
                         "b.new", "b.create", "b.screenStart",
                         "b.screenEnd", "b.destroy",
                         "c.new", "c.create", "c.screenStart",
                         "c.screenEnd", "c.destroy",
                         "d.new", "d.create", "d.screenStart"}));
  rt.frame({});
  EXPECT_EQ(rt.currentScreen(), "last");
  EXPECT_EQ(take(), Log{});
}

// Two screens whose start handlers send the app to each other: the chain is cut after a bound,
// the frame ends, and the app stays on one of them with its elements whole. (The probes stop
// asking after a thousand starts, so that a missing bound fails here instead of hanging.)
TEST_F(RuntimeTest, StartHandlersThatSendTheAppBackAndForthDoNotHangIt) {
  int starts = 0;
  const auto bounce = [this, &starts](const char* other) {
    return [this, &starts, other](Probe&, const std::string& ev) {
      if (ev == "screenStart" && ++starts < 1000) rt.goToScreen(other);
    };
  };
  startWith({
      {"home", {probe("h", 0, 0, [this](Probe&, const std::string& ev) {
                  if (ev == "tap") rt.goToScreen("ping");
                })}},
      {"ping", {probe("ping", 0, 0, bounce("pong"))}},
      {"pong", {probe("pong", 0, 0, bounce("ping"))}},
  });
  rt.frame({down(50, 50), up(50, 50)});
  EXPECT_GE(starts, 2) << "the first start's request was not followed";
  EXPECT_LE(starts, 16) << "the chain was not cut";
  const int atEnd = starts;
  ASSERT_EQ(rt.elements().size(), 1u);
  EXPECT_EQ(element(0).className(), "Probe");
  const std::string screen = rt.currentScreen();
  EXPECT_TRUE(screen == "ping" || screen == "pong") << screen;
  rt.frame({});
  rt.frame({});
  EXPECT_EQ(rt.currentScreen(), screen) << "the request cut off at the bound is dropped";
  EXPECT_EQ(starts, atEnd);
}

// --- spawned elements -------------------------------------------------------------------------

// An element spawned by a handler joins after the every-frame handlers of the frame: creation,
// then screen start; it animates and is drawn in that frame, steps from the next one, and goes
// with the screen like any other.
TEST_F(RuntimeTest, ASpawnedElementLivesTheWholeLifecycleOfTheScreen) {
  bool spawned = false;
  startWith({
      {"s", {probe("a", 0, 0,
                   [this, &spawned](Probe&, const std::string& ev) {
                     if (ev != "press" || spawned) return;
                     spawned = true;
                     rt.spawn(std::make_unique<Probe>("new", log,
                                                      [](Probe& self, const std::string& e) {
                                                        if (e == "create") self.imageSpeed = 1;
                                                      },
                                                      &kStrip),
                              300, 0);
                     log.push_back("a.spawned");
                   }),
             probe("b", 200, 0)}},
      {"next", {probe("n")}},
  });
  rt.frame({down(50, 50)});
  EXPECT_EQ(take(true, true), (Log{"a.press", "new.new", "a.spawned", "a.step", "b.step",
                                   "new.create", "new.screenStart",
                                   "a.draw", "b.draw", "new.draw"}));
  ASSERT_EQ(rt.elements().size(), 3u);
  EXPECT_FLOAT_EQ(element(2).x, 300);
  EXPECT_FLOAT_EQ(element(2).imageIndex, 1) << "animated in the frame it joined";

  rt.frame({up(350, 50)});  // it takes the pointer like the others
  EXPECT_EQ(take(true), (Log{"new.releaseOver", "a.releaseAnywhere", "b.releaseAnywhere",
                             "new.releaseAnywhere", "a.step", "b.step", "new.step"}));

  rt.goToScreen("next");
  rt.frame({});
  const Log gone = take();
  EXPECT_EQ(gone, (Log{"a.screenEnd", "b.screenEnd", "new.screenEnd", "a.destroy", "b.destroy",
                       "new.destroy", "n.new", "n.create", "n.screenStart"}));
}

TEST_F(RuntimeTest, NextOnTheLastScreenAndPreviousOnTheFirstDoNothing) {
  startWith({
      {"first", {probe("f", 0, 0, [this](Probe&, const std::string& ev) {
                   if (ev == "press") rt.goToPreviousScreen();
                   if (ev == "tap") rt.goToNextScreen();
                 })}},
      {"last", {probe("l", 0, 0, [this](Probe&, const std::string& ev) {
                  if (ev == "press") rt.goToNextScreen();
                  if (ev == "tap") rt.goToPreviousScreen();
                })}},
  });
  rt.frame({down(50, 50)});  // previous on the first
  EXPECT_EQ(rt.currentScreen(), "first");
  EXPECT_EQ(take(), (Log{"f.press"}));  // not entered again

  rt.frame({up(50, 50)});  // the tap moves on
  EXPECT_EQ(rt.currentScreen(), "last");
  take();

  rt.frame({down(50, 50)});  // next on the last
  EXPECT_EQ(rt.currentScreen(), "last");
  EXPECT_EQ(take(), (Log{"l.press"}));

  rt.frame({up(50, 50)});
  EXPECT_EQ(rt.currentScreen(), "first");
}

// --- pointer ----------------------------------------------------------------------------------

TEST_F(RuntimeTest, APressGoesToEveryVisibleElementWhoseBoxHoldsThePoint) {
  // a [0,100), c [50,150) overlapping it, b [200,300); all 100 high from y 0.
  startWith({{"s", {probe("a", 0, 0), probe("b", 200, 0), probe("c", 50, 0)}}});
  struct Case {
    float x, y;
    Log pressed;
  };
  const std::vector<Case> cases{
      {75, 50, {"a.press", "c.press"}},
      {25, 50, {"a.press"}},
      {0, 0, {"a.press"}},     // the top left corner belongs to the box
      {100, 50, {"c.press"}},  // a's right edge does not
      {120, 99, {"c.press"}},
      {120, 100, {}},          // nor the bottom edge
      {250, 50, {"b.press"}},
      {175, 50, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
    rt.frame({down(c.x, c.y)});
    EXPECT_EQ(take(), c.pressed);
    rt.frame({up(c.x, c.y)});
    take();
  }
}

TEST_F(RuntimeTest, PressAndReleaseInOneFrameComeInOrderBeforeTheStep) {
  startWith({{"s", {probe("a", 0, 0), probe("b", 200, 0)}}});
  rt.frame({down(50, 50), up(50, 50)});
  EXPECT_EQ(take(true), (Log{"a.press", "a.releaseOver", "a.releaseAnywhere", "b.releaseAnywhere",
                             "a.tap", "a.step", "b.step"}));
}

TEST_F(RuntimeTest, PressOnOneReleaseOverAnotherGivesTheSecondItsReleaseAndBothReleaseAnywhere) {
  startWith({{"s", {probe("a", 0, 0), probe("b", 200, 0)}}});
  rt.frame({down(50, 50)});
  EXPECT_EQ(take(), (Log{"a.press"}));
  rt.frame({up(250, 50)});
  EXPECT_EQ(take(), (Log{"b.releaseOver", "a.releaseAnywhere", "b.releaseAnywhere"}));
}

TEST_F(RuntimeTest, ATapIsAShortStillPress) {
  struct Case {
    const char* what;
    int framesBetween;              // empty frames between the press frame and the release frame
    std::vector<InputEvent> moves;  // just before the release
    float upX, upY;
    bool tap;
  };
  const float far = kTapMaxDistance + 1, near = kTapMaxDistance - 1;
  const std::vector<Case> cases{
      {"released on the next frame", 0, {}, 100, 100, true},
      {"held a little under the limit", kTapMaxFrames - 2, {}, 100, 100, true},
      {"held past the limit", kTapMaxFrames, {}, 100, 100, false},
      {"moved a little", 0, {move(100 + near, 100)}, 100 + near, 100, true},
      {"released a little away", 0, {}, 100, 100 + near, true},
      {"released too far away", 0, {}, 100 + far, 100, false},
      {"moved too far and back", 0, {move(100, 100 + far), move(100, 100)}, 100, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime fresh{Services{audio, browser, device, sharing}, metrics};
    fresh.setScreens({{"s", {probe("w", 0, 0, {}, &kWide)}}});
    fresh.start();
    fresh.frame({down(100, 100)});
    for (int k = 0; k < c.framesBetween; ++k) fresh.frame({});
    log.clear();
    std::vector<InputEvent> last = c.moves;
    last.push_back(up(c.upX, c.upY));
    fresh.frame(last);
    const Log expected = c.tap ? Log{"w.releaseOver", "w.releaseAnywhere", "w.tap"}
                               : Log{"w.releaseOver", "w.releaseAnywhere"};
    EXPECT_EQ(take(), expected);
  }
  log.clear();
}

// A press at the edge of one button released a few units further over its neighbour is no tap
// on the neighbour, which was never pressed: the tap belongs to elements the press began on.
// A back end draws only frames whose picture changed: the runtime tells them from the draw list.
TEST_F(RuntimeTest, APictureChangesOnlyWhenWhatIsDrawnChanges) {
  startWith({{"s", {probe("a", 10, 10)}}, {"t", {probe("b", 12, 10)}}});
  const auto changes = [this](std::vector<InputEvent> in = {}) {
    rt.frame(in);
    return rt.pictureChanged();
  };
  EXPECT_TRUE(changes()) << "the first frame";
  EXPECT_FALSE(changes());
  EXPECT_FALSE(changes({down(50, 50), up(50, 50)})) << "input that changes nothing drawn";
  element(0).x = 12;
  EXPECT_TRUE(changes());
  EXPECT_FALSE(changes());
  rt.dialogs().showMessage("hi");
  EXPECT_TRUE(changes()) << "a dialog is part of the picture";
  ASSERT_TRUE(rt.dialogs().answer(Dialogs::Button::Ok));
  EXPECT_TRUE(changes()) << "and so is its going";
  rt.goToScreen("t");
  EXPECT_FALSE(changes()) << "another screen that looks the same";
}

// Something above the app took the input while the pointer was down: the press hears its
// release anywhere at once, and the release that comes later is no release over and no tap.
TEST_F(RuntimeTest, ACancelReleasesThePointerWithoutAReleaseOverOrATap) {
  startWith({{"s", {probe("a")}}});
  rt.frame({down(50, 50)});
  EXPECT_EQ(take(), (Log{"a.press"}));
  rt.frame({{InputEvent::Type::Cancel}});
  EXPECT_EQ(take(), (Log{"a.releaseAnywhere"}));
  rt.frame({up(50, 50)});
  EXPECT_EQ(take(), (Log{}));
  rt.frame({down(50, 50), up(50, 50)});
  EXPECT_EQ(take(), (Log{"a.press", "a.releaseOver", "a.releaseAnywhere", "a.tap"}));
}

TEST_F(RuntimeTest, TheTapGoesOnlyToAnElementThatWasPressed) {
  startWith({{"s", {probe("a", 0, 0), probe("b", 100, 0)}}});
  rt.frame({down(95, 50), up(105, 50)});
  const Log got = take();
  EXPECT_EQ(std::count(got.begin(), got.end(), "b.releaseOver"), 1);
  EXPECT_EQ(std::count(got.begin(), got.end(), "b.tap"), 0) << testing::PrintToString(got);
}

TEST_F(RuntimeTest, AHiddenElementGetsNoPointerOrKeysAndIsNotDrawn) {
  startWith({{"s", {probe("hidden", 10, 10,
                          [](Probe& self, const std::string& ev) {
                            if (ev == "create") self.visible = false;
                          }),
                    probe("shown", 0, 0)}}});
  rt.frame({down(50, 50), up(50, 50), keyDown(Key::Space)});
  rt.frame({keyUp(Key::Space)});
  EXPECT_EQ(take(false, true), (Log{"shown.press", "shown.releaseOver", "shown.releaseAnywhere",
                                    "shown.tap", "shown.keydown Space", "shown.draw",
                                    "shown.release Space", "shown.draw"}));
  for (const DrawCmd& c : rt.drawList()) {
    const float x = c.kind == DrawCmd::Kind::Sprite ? c.sprite.x : c.rect.x;
    EXPECT_NE(x, 10) << "the hidden element drew in pass " << static_cast<int>(c.pass);
  }
  EXPECT_FALSE(rt.drawList().empty());
}

// --- keys -------------------------------------------------------------------------------------

TEST_F(RuntimeTest, KeyDownEveryFrameWhileHeldAndOneRelease) {
  struct Case {
    const char* what;
    std::vector<std::vector<InputEvent>> frames;
    std::vector<Log> expected;  // per frame
  };
  const std::vector<Case> cases{
      {"held for three frames",
       {{keyDown(Key::Space)}, {}, {}, {keyUp(Key::Space)}, {}},
       {{"a.keydown Space"}, {"a.keydown Space"}, {"a.keydown Space"}, {"a.release Space"}, {}}},
      {"the platform's own repeat adds nothing",
       {{keyDown(Key::Back)}, {keyDown(Key::Back)}, {keyDown(Key::Back), keyUp(Key::Back)}},
       {{"a.keydown Back"}, {"a.keydown Back"}, {"a.release Back"}}},
      {"down and up in one frame",
       {{keyDown(Key::Ctrl), keyUp(Key::Ctrl)}, {}},
       {{"a.keydown Ctrl", "a.release Ctrl"}, {}}},
      {"up and down again in one frame",
       {{keyDown(Key::Space)}, {keyUp(Key::Space), keyDown(Key::Space)}, {}},
       {{"a.keydown Space"}, {"a.release Space", "a.keydown Space"}, {"a.keydown Space"}}},
      {"keys for the prompt only",
       {{keyDown(Key::Enter), keyDown(Key::Digit5)}, {}, {keyUp(Key::Enter), keyUp(Key::Digit5)}},
       {{}, {}, {}}},
      {"a release without a press",
       {{keyUp(Key::Space)}},
       {{}}},
      {"a cancel lets go of the key without a release, and its late release is nothing",
       {{keyDown(Key::Space)}, {{InputEvent::Type::Cancel}}, {}, {keyUp(Key::Space)}, {keyDown(Key::Space)}},
       {{"a.keydown Space"}, {}, {}, {}, {"a.keydown Space"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime fresh{Services{audio, browser, device, sharing}, metrics};
    fresh.setScreens({{"s", {probe("a")}}});
    fresh.start();
    log.clear();
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      fresh.frame(c.frames[f]);
      EXPECT_EQ(take(), c.expected[f]) << "frame " << f + 1;
    }
  }
  log.clear();
}

// The element asks on every key down of Back and on every step while Back is held; the question
// still comes once per press.
TEST_F(RuntimeTest, BackToMenuIsAskedOncePerPressOfBack) {
  const Probe::React asks = [this](Probe&, const std::string& ev) {
    if (ev == "keydown Back" || (ev == "step" && rt.keyHeld(Key::Back))) rt.confirmBackToMenu();
  };
  startWith({{"page", {probe("a", 0, 0, asks)}}, {"home", {probe("m")}}});
  rt.setMenuScreen("home");

  rt.frame({keyDown(Key::Back)});
  ASSERT_NE(rt.dialogs().text(), nullptr);
  EXPECT_EQ(*rt.dialogs().text(), "BACK TO MENU ?");
  EXPECT_EQ(rt.dialogs().kind(), Dialogs::Kind::Question);
  rt.frame({});
  rt.frame({});

  ASSERT_TRUE(rt.dialogs().answer(Dialogs::Button::No));
  rt.frame({});  // Back still held: key downs reach the element again, but nothing is asked
  EXPECT_FALSE(rt.dialogs().shown());
  rt.frame({keyDown(Key::Space)});  // another key is no new press of Back
  EXPECT_FALSE(rt.dialogs().shown()) << "asked again for the same press";
  EXPECT_EQ(rt.currentScreen(), "page");

  rt.frame({keyUp(Key::Back)});
  rt.frame({keyDown(Key::Back)});  // a new press asks again
  ASSERT_TRUE(rt.dialogs().shown());
  ASSERT_TRUE(rt.dialogs().answer(Dialogs::Button::Yes));
  EXPECT_EQ(rt.currentScreen(), "page");  // the answer arrives with the next frame
  rt.frame({});
  EXPECT_EQ(rt.currentScreen(), "home") << "the menu screen it was given";
  EXPECT_FALSE(rt.dialogs().shown());
}

TEST_F(RuntimeTest, AKeyPressTakenByADialogNeverReachesTheElements) {
  startWith({{"s", {probe("a")}}});
  rt.dialogs().askQuestion("YAKIN ?", [this](QuestionAnswer a) {
    log.push_back(a == QuestionAnswer::None ? "none" : "answered");
  });
  rt.frame({keyDown(Key::Back)});  // closes the question unanswered
  EXPECT_FALSE(rt.dialogs().shown());
  EXPECT_EQ(take(), Log{});
  rt.frame({});  // still held: no key down for the elements
  rt.frame({});
  rt.frame({keyUp(Key::Back)});
  EXPECT_EQ(take(), Log{"none"});
}

// --- dialogs over the screen ------------------------------------------------------------------

TEST_F(RuntimeTest, WhileADialogIsShownTheElementsGetNoPointer) {
  // a stands under the message's OK button.
  startWith({{"s", {probe("a", 900, 650)}}});
  rt.dialogs().showMessage("HALO");
  const auto buttons = rt.dialogs().buttons();
  ASSERT_EQ(buttons.size(), 1u);
  const RectCmd ok = buttons[0].rect;
  const float okX = ok.x + ok.w / 2, okY = ok.y + ok.h / 2;
  ASSERT_TRUE(element(0).box().contains(okX, okY));

  ASSERT_LE(ok.y + ok.h, 745.0f);
  ASSERT_TRUE(element(0).box().contains(950, 745));
  rt.frame({down(950, 745), up(950, 745)});  // on a but below OK: the message stays
  EXPECT_TRUE(rt.dialogs().shown());
  rt.frame({down(okX, okY)});
  rt.frame({up(okX, okY)});
  EXPECT_FALSE(rt.dialogs().shown());
  EXPECT_EQ(take(), Log{});

  rt.frame({down(okX, okY), up(okX, okY)});  // the message is gone: a hears it now
  EXPECT_EQ(take(), (Log{"a.press", "a.releaseOver", "a.releaseAnywhere", "a.tap"}));
}

TEST_F(RuntimeTest, APressThatADialogInterruptsStillGetsItsReleaseAnywhere) {
  startWith({{"s", {probe("a", 0, 0, [this](Probe&, const std::string& ev) {
                      if (ev == "press") rt.dialogs().showMessage("HALO");
                    })}}});
  rt.frame({down(50, 50)});
  rt.frame({up(50, 50)});
  EXPECT_EQ(take(), (Log{"a.press", "a.releaseAnywhere"}));
  EXPECT_TRUE(rt.dialogs().shown());
}

TEST_F(RuntimeTest, AnIntegerPromptHoldsTheFramesUntilItIsAnswered) {
  bool asked = false;
  startWith({{"s", {probe("a", 0, 0,
                          [&](Probe& self, const std::string& ev) {
                            if (ev != "step" || asked) return;
                            asked = true;
                            self.imageSpeed = 1;
                            rt.dialogs().promptInteger(
                                "BERAPA ?", [] { return 3; },
                                [this](int v) { log.push_back("answer " + std::to_string(v)); });
                          },
                          &kStrip)}}});
  rt.frame({});
  EXPECT_EQ(take(true), (Log{"a.step"}));
  const float index = element(0).imageIndex;

  rt.frame({});
  rt.frame({down(50, 50), up(50, 50), keyDown(Key::Space)});
  EXPECT_EQ(take(true), Log{}) << "frame logic ran under the prompt";
  EXPECT_FLOAT_EQ(element(0).imageIndex, index) << "the animation ran under the prompt";
  EXPECT_TRUE(std::any_of(rt.drawList().begin(), rt.drawList().end(),
                          [](const DrawCmd& c) { return c.pass == Pass::Dialog; }))
      << "held frames are still drawn";

  ASSERT_TRUE(rt.dialogs().enter("7"));
  rt.frame({});
  EXPECT_EQ(take(true), (Log{"answer 7", "a.step"}));
  EXPECT_NE(element(0).imageIndex, index);
}

TEST_F(RuntimeTest, APromptClosedByAKeyStillHoldsTheFrameItClosedIn) {
  startWith({{"s", {probe("a")}}});
  rt.dialogs().promptInteger("BERAPA ?", [] { return 3; },
                             [this](int v) { log.push_back("answer " + std::to_string(v)); });
  rt.frame({keyDown(Key::Digit4), keyDown(Key::Enter)});
  EXPECT_FALSE(rt.dialogs().shown());
  EXPECT_EQ(take(true), Log{});
  rt.frame({keyUp(Key::Digit4), keyUp(Key::Enter)});
  EXPECT_EQ(take(true), (Log{"answer 4", "a.step"}));
}

// --- drawing and animation --------------------------------------------------------------------

TEST_F(RuntimeTest, DrawPassesComeMainLateOverlayThenDialog) {
  startWith({{"s", {probe("a", 0, 0), probe("b", 200, 0)}}});
  rt.dialogs().showMessage("HALO");
  rt.frame({});
  const DrawList& list = rt.drawList();
  ASSERT_GT(list.size(), 6u);
  struct Seen {
    Pass pass;
    DrawCmd::Kind kind;
    float x;
    float w;  // of the marks: 1 from the late pass, 2 from the overlay
  };
  const std::vector<Seen> first{
      {Pass::Main, DrawCmd::Kind::Sprite, 0, 0},  {Pass::Main, DrawCmd::Kind::Sprite, 200, 0},
      {Pass::Late, DrawCmd::Kind::Rect, 0, 1},    {Pass::Late, DrawCmd::Kind::Rect, 200, 1},
      {Pass::Overlay, DrawCmd::Kind::Rect, 0, 2}, {Pass::Overlay, DrawCmd::Kind::Rect, 200, 2},
  };
  for (std::size_t k = 0; k < first.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(list[k].pass, first[k].pass);
    EXPECT_EQ(list[k].kind, first[k].kind);
    if (list[k].kind == DrawCmd::Kind::Sprite) {
      EXPECT_FLOAT_EQ(list[k].sprite.x, first[k].x);
    } else {
      EXPECT_FLOAT_EQ(list[k].rect.x, first[k].x);
      EXPECT_FLOAT_EQ(list[k].rect.w, first[k].w);
    }
  }
  for (std::size_t k = first.size(); k < list.size(); ++k) EXPECT_EQ(list[k].pass, Pass::Dialog);
}

TEST_F(RuntimeTest, TheImageAdvancesByItsSpeedAndAnimationEndFiresPastTheLastFrame) {
  auto speed = [](float v) {
    return [v](Probe& self, const std::string& ev) {
      if (ev == "create") self.imageSpeed = v;
    };
  };
  // Four images each: a at one and a half per frame, b at one.
  startWith({{"s", {probe("a", 0, 0, speed(1.5f), &kStrip), probe("b", 200, 0, speed(1), &kStrip)}}});
  struct Step {
    float a, b;  // image index after the frame
    Log log;
  };
  const std::vector<Step> steps{
      {1.5f, 1, {"a.step", "b.step"}},
      {3.0f, 2, {"a.step", "b.step"}},
      {0.5f, 3, {"a.step", "b.step", "a.animationEnd"}},
      {2.0f, 0, {"a.step", "b.step", "b.animationEnd"}},  // 4 has passed the last image, 3
      {3.5f, 1, {"a.step", "b.step"}},
      {1.0f, 2, {"a.step", "b.step", "a.animationEnd"}},
  };
  for (std::size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "frame " << k + 1);
    rt.frame({});
    EXPECT_FLOAT_EQ(element(0).imageIndex, steps[k].a);
    EXPECT_FLOAT_EQ(element(1).imageIndex, steps[k].b);
    EXPECT_EQ(take(true), steps[k].log);
    ASSERT_GE(rt.drawList().size(), 2u);
    EXPECT_EQ(rt.drawList()[0].sprite.frame, static_cast<int>(steps[k].a));
    EXPECT_EQ(rt.drawList()[1].sprite.frame, static_cast<int>(steps[k].b));
  }
}

}  // namespace
}  // namespace sel
