// The app shell on the recording back end: reset table, splash, menu, music, navigation.
#include <gtest/gtest.h>

#include "support.h"

#include <algorithm>
#include <functional>
#include <set>

#include "content/content.h"
#include "script/session.h"
#include "shell/menu.h"
#include "shell/navigation.h"
#include "shell/press_feedback.h"
#include "shell/screen_ids.h"
#include "shell/sprite_catalog.h"

namespace sel {
namespace {

using namespace test;

// Finds the first element of a class on the current screen.
// Runs the real app to its menu.
void fillState(AppState& st) {
  // Each field gets a value that no reset would leave behind, so a cleared field and an untouched
  // one can be told apart by sum: the eight letter counters add up to 8 * 5 = 40 and the four
  // temperament counters to 4 * 7 = 28.
  st.soal = 9;
  st.i = st.e = st.s = st.n = st.t = st.f = st.j = st.p = 5;
  st.jwbA = st.jwbB = st.jwbC = st.jwbD = 7;
  st.jawab = 3;
  st.hasil = "INTJ";
  st.play = 1;
}

// Each element is built alone on a screen of its own, so a cleared field can only be the work of
// that element. The state is filled before start(), since the reset comes with the element's
// arrival and not with a tap. Each row clears exactly one of the two groups of counters: the
// letters, or the temperaments for PersonalityPlusButton.
TEST(ResetTable, EachMenuElementAloneResetsItsOwnFields) {
  struct Row {
    const char* name;
    std::function<std::unique_ptr<Element>(App&)> make;
    bool letters;
    bool temperament;
  };
  const std::vector<Row> rows{
      {"MbtiButton", [](App& a) { return std::make_unique<MbtiButton>(a); }, true, false},
      {"PersonalityPlusButton", [](App& a) { return std::make_unique<PersonalityPlusButton>(a); }, false, true},
      {"KokologyButton", [](App& a) { return std::make_unique<KokologyButton>(a); }, true, false},
      {"InfoButton", [](App& a) { return std::make_unique<InfoButton>(a); }, true, false},
      {"TemperamentBrowserButton", [](App& a) { return std::make_unique<TemperamentBrowserButton>(a); }, true, false},
      {"TypeBrowserButton", [](App& a) { return std::make_unique<TypeBrowserButton>(a); }, true, false},
      {"MoreAppsButton", [](App& a) { return std::make_unique<MoreAppsButton>(a); }, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Session s;
    fillState(s.app.state);
    App& app = s.app;
    // The factory captures app and row by reference. Both outlive it: app belongs to the session,
    // and row to the table outside the loop.
    s.start({{"only", {{[&app, &row] { return row.make(app); }, 960, 540}}}});
    const AppState& st = s.app.state;
    EXPECT_EQ(st.soal, 1);
    EXPECT_EQ(st.hasil, "");
    EXPECT_EQ(st.play, 0);
    EXPECT_EQ(st.jawab, 3) << "jawab is never reset";
    EXPECT_EQ(st.i + st.e + st.s + st.n + st.t + st.f + st.j + st.p, row.letters ? 0 : 40);
    EXPECT_EQ(st.jwbA + st.jwbB + st.jwbC + st.jwbD, row.temperament ? 0 : 28);
  }
}

// Before the first Kokology answer of a run, the interpretation screen has nothing to show.
TEST(Startup, BeforeAnyKokologyAnswerTheInterpretationShowsNothing) {
  // The session is new, so soal and jawab hold what the start and the menu's reset left there and
  // no answer has been given.
  Session s;
  toMenu(s);
  s.rt.goToScreen("r_hasil3");
  s.frames(2);
  ASSERT_EQ(s.rt.currentScreen(), "r_hasil3");
  // Only text of the main pass is refused. Labels that controls draw in other passes may still
  // stand on the screen.
  for (const DrawCmd& c : s.rt.drawList()) {
    EXPECT_FALSE(c.kind == DrawCmd::Kind::Text && c.pass == Pass::Main) << c.text.text;
  }
}

TEST(Splash, EndsAfterItsLastImageHasShownTwoFramesAndIgnoresTouch) {
  Session s;
  s.start();
  ASSERT_EQ(s.rt.currentScreen(), "r_splash");
  // The count of frames until the menu comes. With 30 images it is 60: the touch below takes frame
  // 1, the loop runs 58 more, the splash must still stand after 59, and the single frame after
  // that check is the 60th, which brings the menu.
  const int frames = sprite("spr_splash").frames * 2;  // half an image frame per frame
  Element* splash = find(s, "SplashImage");
  ASSERT_NE(splash, nullptr);
  // Press and release arrive in one frame, a whole tap on the image. If it skipped the splash, or
  // restarted its images, one of the two screen checks below would fail.
  s.frame({down(*splash), up(*splash)});  // a touch does nothing
  for (int k = 2; k < frames; ++k) s.frame();
  EXPECT_EQ(s.rt.currentScreen(), "r_splash");
  s.frame();
  EXPECT_EQ(s.rt.currentScreen(), "menu");
  EXPECT_GE(frames, 30) << "the splash should last half a second or more";
  EXPECT_LE(frames, 120);
}

TEST(Menu, HoldsAllSevenElementsAndShowsTitleAndDescription) {
  Session s;
  toMenu(s);
  for (const char* cls : {"MbtiButton", "PersonalityPlusButton", "KokologyButton", "InfoButton",
                          "TemperamentBrowserButton", "TypeBrowserButton", "MoreAppsButton"}) {
    EXPECT_NE(find(s, cls), nullptr) << cls;
  }
  // One more frame, so that the draw list read below is that of a menu already standing.
  s.frame();
  bool title = false, description = false;
  for (const DrawCmd& c : s.rt.drawList()) {
    if (c.kind != DrawCmd::Kind::Text) continue;
    if (c.text.text == kMenuTitle) {
      title = true;
      EXPECT_EQ(c.text.style.font, FontId::Soal);
      // A placed line's x is its left edge, so half the width is added to get the centre, which
      // stands 300 to the right of 960, the middle of the design.
      EXPECT_NEAR(c.text.lines[0].x + c.text.lines[0].width / 2, 960 + 300, 0.01);
    }
    if (c.text.text == kMenuDescription) {
      description = true;
      EXPECT_EQ(c.text.style.font, FontId::Small);
      // An assertion that ends the test, because lines[1] is read further down.
      ASSERT_GE(c.text.lines.size(), 2u);
      for (const PlacedLine& l : c.text.lines) {
        EXPECT_LE(l.width, 1200);
        EXPECT_NEAR(l.x + l.width / 2, 960 + 350, 0.01) << "each line centred";
      }
      EXPECT_NEAR(c.text.lines[1].baseline - c.text.lines[0].baseline, 40, 0.01);
      // The midpoint is taken between the first and last baselines, which do not mark the exact
      // middle of the letters; the tolerance of 25 leaves room for that difference.
      const float middle = (c.text.lines.front().baseline + c.text.lines.back().baseline) / 2;
      EXPECT_NEAR(middle, 200, 25) << "block centred 200 from the top";
    }
  }
  EXPECT_TRUE(title);
  EXPECT_TRUE(description);
}

TEST(Menu, EachButtonOpensItsScreen) {
  // MoreAppsButton stays on the menu because it opens a link instead of a screen. The other rows
  // each name a different screen, so two buttons with swapped targets would show.
  const std::vector<std::pair<const char*, const char*>> rows{
      {"MbtiButton", "r_tes_mbti"},
      {"PersonalityPlusButton", "r_tes1"},
      {"KokologyButton", "r_kokologi_tes"},
      {"InfoButton", "r_help"},
      {"TemperamentBrowserButton", "r_personality_plus"},
      {"TypeBrowserButton", "r_16Personality"},
      {"MoreAppsButton", "menu"},
  };
  for (const auto& [button, screen] : rows) {
    SCOPED_TRACE(button);
    // A new session for each row, since most taps leave the menu and the next button would not be
    // there to find.
    Session s;
    toMenu(s);
    tap(s, button);
    EXPECT_EQ(s.rt.currentScreen(), screen);
  }
}

TEST(Menu, MbtiReleaseStartsARunFromAClearState) {
  Session s;
  toMenu(s);
  tap(s, "MbtiButton");
  const AppState& st = s.app.state;
  EXPECT_EQ(s.rt.currentScreen(), "r_tes_mbti");
  // The menu's own reset leaves play at 0, so the 1 seen here is set by the button's release.
  EXPECT_EQ(st.play, 1);
  EXPECT_EQ(st.soal, 1);
  EXPECT_EQ(st.i + st.e + st.s + st.n + st.t + st.f + st.j + st.p, 0);
}

TEST(Menu, StoreLinkOpensTheDeveloperPageInANewWindow) {
  Session s;
  toMenu(s);
  tap(s, "MoreAppsButton");
  ASSERT_EQ(s.browser.links.size(), 1u);
  EXPECT_EQ(s.browser.links[0].url, "https://play.google.com/store/apps/developer?id=Marvok");
  EXPECT_EQ(s.browser.links[0].target, "_blank");
  EXPECT_EQ(s.rt.currentScreen(), "menu");
}

TEST(Menu, PressAndReleaseOutsideClicksAndRestoresOnly) {
  Session s;
  toMenu(s);
  Element* b = find(s, "InfoButton");
  s.frame({down(*b)});
  EXPECT_FLOAT_EQ(b->xscale, 1.2f);
  EXPECT_FLOAT_EQ(b->yscale, 1.2f);
  EXPECT_TRUE(s.audio.isPlaying(kSndButton));
  // The release lands in the bottom left corner, away from the button. The press has already
  // clicked and grown it; what remains is to shrink it back without running its action, which
  // would have opened r_help.
  s.frame({{InputEvent::Type::PointerUp, 5, 1075}});
  EXPECT_FLOAT_EQ(b->xscale, 1);
  EXPECT_EQ(s.rt.currentScreen(), "menu");
}

// A touch element that only notes where it was released over, so that the screen stays put.
class ReleaseProbe final : public TouchElement {
 public:
  // The probes share one class name, so the label is what tells them apart in the log. The log is
  // held by reference and belongs to the test, so it must be alive whenever a release can come.
  ReleaseProbe(App& app, std::vector<std::string>& log, std::string name)
      : TouchElement("ReleaseProbe", app, kFeedbackGrowAndClick), log_(log) {
    // The qualification is needed: inside the class the plain name sprite means the element's
    // member and hides the function that looks up the catalog.
    sprite = &sel::sprite("spr_btn_info");
    setLabel(std::move(name));
  }
  void onReleaseOver() override { log_.push_back(label()); }

 private:
  std::vector<std::string>& log_;
};

// The first block uses real buttons to show that the action belongs to the element under the
// release, not to the one pressed. That release leaves the menu, so the scales cannot be followed
// there; the second block repeats the gesture with probes, which keep the screen and let both
// scales be read afterwards.
TEST(Menu, PressOnOneReleaseOverAnotherRunsTheSecondAndRestoresBoth) {
  {
    Session s;
    toMenu(s);
    Element* mbti = find(s, "MbtiButton");
    Element* info = find(s, "InfoButton");
    s.frame({down(*mbti)});
    s.frame({up(*info)});
    EXPECT_EQ(s.rt.currentScreen(), "r_help");
    EXPECT_EQ(s.app.state.play, 0) << "the MBTI button's action did not run";
  }
  Session s;
  App& app = s.app;
  std::vector<std::string> log;
  s.start({{"probes",
            {{[&] { return std::make_unique<ReleaseProbe>(app, log, "first"); }, 500, 500},
             {[&] { return std::make_unique<ReleaseProbe>(app, log, "second"); }, 1400, 500}}}});
  // The probes are taken by position, in the order the screen lists them, because a search by
  // class name cannot choose between the two.
  Element* first = s.rt.elements()[0].get();
  Element* second = s.rt.elements()[1].get();
  s.frame({down(*first)});
  EXPECT_FLOAT_EQ(first->xscale, 1.2f);
  s.frame({up(*second)});
  // The whole log is compared, so this also fails if the first probe ran as well or the second ran
  // twice.
  EXPECT_EQ(log, std::vector<std::string>{"second"});
  EXPECT_FLOAT_EQ(first->xscale, 1);
  EXPECT_FLOAT_EQ(second->xscale, 1);
}

TEST(Menu, TapsAskForInterstitialsAndBrowserButtonsHideTheBanner) {
  Session s;
  toMenu(s);
  int hides = 0;
  // Counted before any tap: the three hide calls come from reaching the menu, not from using a
  // button.
  for (const auto& c : s.ads.calls) hides += c == "hide_banner" ? 1 : 0;
  EXPECT_EQ(hides, 3);
  // Cleared so that whatever is found next can only come from the tap.
  s.ads.calls.clear();
  tap(s, "MbtiButton");  // no interstitial is ready: nothing asked
  EXPECT_TRUE(s.ads.calls.empty());

  // The first session has left the menu by now, so the second button needs one of its own. The two
  // differ in their rule: MbtiButton asks only when an interstitial is ready,
  // PersonalityPlusButton asks regardless.
  Session t;
  toMenu(t);
  t.ads.calls.clear();
  tap(t, "PersonalityPlusButton");
  ASSERT_FALSE(t.ads.calls.empty());
  EXPECT_EQ(t.ads.calls.front(), "show_interstitial") << "asked every time, ready or not";
}

TEST(Music, MenuMusicRestartsOnEveryVisitAndStopsWhenTheMenuEnds) {
  Session s;
  toMenu(s);
  EXPECT_TRUE(s.audio.isPlaying(kSndMenuMusic));
  tap(s, "MbtiButton");
  EXPECT_FALSE(s.audio.isPlaying(kSndMenuMusic));
  // The message has to be answered before the menu button is tapped, because the test screen
  // stands behind a dialog until then.
  ASSERT_TRUE(s.rt.dialogs().answer(Dialogs::Button::Ok));  // the test's intro message
  s.frame();
  tap(s, "MenuButton");
  s.frame();
  EXPECT_EQ(s.rt.currentScreen(), "menu");
  EXPECT_TRUE(s.audio.isPlaying(kSndMenuMusic));
  // isPlaying alone cannot tell music that was resumed from music started again, so the loop calls
  // of the whole session are counted: one for the first visit to the menu and one for the second.
  int starts = 0;
  for (const auto& c : s.audio.calls) starts += c.op == "loop" && c.sound == kSndMenuMusic ? 1 : 0;
  EXPECT_EQ(starts, 2) << "started anew from its beginning";
}

TEST(Music, KokologyMusicGoesOnThroughTheStoriesAndEndsAtTheMenu) {
  Session s;
  toMenu(s);
  tap(s, "KokologyButton");
  // Makes sure that the music is running before the trip through the result screen, so that the
  // later checks are about whether it survives the changes of screen.
  s.rt.loopSound(kSndTestMusic);  // the story screen's own start of the music
  s.rt.goToScreen("r_hasil3");
  s.frame();
  tap(s, "DetailButton");  // on to the next story
  EXPECT_EQ(s.rt.currentScreen(), "r_kokologi_tes");
  EXPECT_TRUE(s.audio.isPlaying(kSndTestMusic));
  EXPECT_FALSE(s.audio.isPlaying(kSndMenuMusic));
  tap(s, "MenuButton");
  EXPECT_EQ(s.rt.currentScreen(), "menu");
  EXPECT_FALSE(s.audio.isPlaying(kSndTestMusic));
  EXPECT_TRUE(s.audio.isPlaying(kSndMenuMusic));
}

// The menu's sound switch silences the device for the rest of the run while the music rules go
// on beneath it: the Kokology music starts and ends unheard, a click is not played, and on
// again only what would be playing then (the menu music) is heard.
TEST(Music, TheSoundSwitchSilencesTheRunAndRestoresWhatWouldBePlaying) {
  // Two accounts of the sound are compared throughout: s.audio is what the device was told to
  // play, s.rt.soundPlaying is what the music rules hold to be playing. While muted they differ,
  // and switching back on brings the device into line with the rules.
  Session s;
  toMenu(s);
  ASSERT_TRUE(s.audio.isPlaying(kSndMenuMusic));
  tap(s, "SoundToggle");
  EXPECT_FALSE(s.audio.isPlaying(kSndMenuMusic)) << "silent at once";
  EXPECT_TRUE(s.rt.soundPlaying(kSndMenuMusic)) << "the rules still see it playing";
  EXPECT_EQ(find(s, "SoundToggle")->imageIndex, 1);
  // The switch's name follows its state together with its image: kSoundOnName while muted and
  // kSoundOffName while sound is heard.
  EXPECT_EQ(find(s, "SoundToggle")->semantics().name, kSoundOnName);

  // Drops the loop call made when the menu opened with sound on; without this the checks below
  // that nothing was started would fail on it.
  s.audio.calls.clear();
  tap(s, "KokologyButton");  // grow-and-click: its click goes unheard
  ASSERT_EQ(s.rt.currentScreen(), "r_kokologi_tes");
  s.frame();
  EXPECT_TRUE(s.rt.soundPlaying(kSndTestMusic));
  s.rt.goToScreen("r_hasil3");
  s.frame();
  tap(s, "DetailButton");  // the next story: the music is not started again
  EXPECT_TRUE(s.rt.soundPlaying(kSndTestMusic));
  // From the muting up to here the device got no call that starts a sound, neither a single click
  // nor a loop. Other calls, such as stops, are allowed.
  for (const auto& c : s.audio.calls) EXPECT_NE(c.op, "play") << c.sound;
  for (const auto& c : s.audio.calls) EXPECT_NE(c.op, "loop") << c.sound;

  tap(s, "MenuButton");
  ASSERT_EQ(s.rt.currentScreen(), "menu");
  EXPECT_FALSE(s.rt.soundPlaying(kSndTestMusic)) << "the menu ended it, unheard";
  EXPECT_FALSE(s.audio.isPlaying(kSndMenuMusic)) << "still off on a new visit";
  EXPECT_EQ(find(s, "SoundToggle")->imageIndex, 1);
  // Only the menu music comes back. The Kokology music did start while muted, but the rules had
  // ended it before this tap, so there is nothing of it to restore.
  tap(s, "SoundToggle");
  EXPECT_TRUE(s.audio.isPlaying(kSndMenuMusic));
  EXPECT_FALSE(s.audio.isPlaying(kSndTestMusic));
  EXPECT_FALSE(s.rt.muted());
  EXPECT_EQ(find(s, "SoundToggle")->semantics().name, kSoundOffName);
}

// What the button does depends on the screen first and on soal only on r_hasil3: below 21 it goes
// to the next story (5 becomes 6), at 21 it goes to the menu, above 21 it opens r_arti. On r_hasil
// a soal of 7 opens r_arti too, though on r_hasil3 the same 7 would lead to another story.
TEST(DetailButton, MovesTheKokologyLoopOrOpensTheMeaningPage) {
  struct Row {
    const char* screen;
    int soal;
    const char* expectScreen;
    int expectSoal;
  };
  const std::vector<Row> rows{
      {"r_hasil3", 5, "r_kokologi_tes", 6},
      {"r_hasil3", 21, "menu", 1},  // the menu resets soal
      {"r_hasil3", 22, "r_arti", 22},
      {"r_hasil3", 40, "r_arti", 40},
      {"r_hasil", 7, "r_arti", 7},
      {"r_hasil2", 41, "r_arti", 41},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.screen) + " soal " + std::to_string(row.soal));
    Session s;
    toMenu(s);
    s.rt.goToScreen(row.screen);
    s.frame();
    // Set after the screen is entered, because passing through the menu puts soal back to 1 and
    // empties hasil.
    s.app.state.soal = row.soal;
    s.app.state.hasil = "ISTP";
    tap(s, "DetailButton");
    EXPECT_EQ(s.rt.currentScreen(), row.expectScreen);
    EXPECT_EQ(s.app.state.soal, row.expectSoal);
    // Checked only on this path, since r_arti needs hasil to know what to describe, while the menu
    // clears it.
    if (std::string(row.expectScreen) == "r_arti") {
      EXPECT_EQ(s.app.state.hasil, "ISTP");
    }
  }
}

// Both conditions are tried separately: a hasil that is empty or an MBTI type on the right screen,
// and a temperament on the MBTI result screen. Neither may draw a character.
TEST(DetailButton, DrawsTheTemperamentCharacterAboveItOnlyOnTheTemperamentResult) {
  struct Row {
    const char* screen;
    const char* hasil;
    int frame;  // -1: no character
  };
  const std::vector<Row> rows{
      {"r_hasil2", "MELANKOLIS", 0}, {"r_hasil2", "SANGUINIS", 1}, {"r_hasil2", "KOLERIS", 2},
      {"r_hasil2", "PLEGMATIS", 3},  {"r_hasil2", "", -1},         {"r_hasil2", "INTJ", -1},
      {"r_hasil", "KOLERIS", -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.screen) + " " + row.hasil);
    Session s;
    toMenu(s);
    s.rt.goToScreen(row.screen);
    s.frame();
    s.app.state.hasil = row.hasil;
    s.frame();
    const Element* button = find(s, "DetailButton");
    // Stays -1 when no character sprite is in the draw list, which is the value the rows without a
    // character expect.
    int found = -1;
    for (const DrawCmd& c : s.rt.drawList()) {
      if (c.kind == DrawCmd::Kind::Sprite && c.sprite.sprite->name == "spr_personality_char") {
        found = c.sprite.frame;
        EXPECT_FLOAT_EQ(c.sprite.x, button->x);
        EXPECT_FLOAT_EQ(c.sprite.y, button->y - 300);
      }
    }
    EXPECT_EQ(found, row.frame);
  }
}

TEST(Navigation, ArrowsDoNothingAtTheEndsOfTheList) {
  Session s;
  App& app = s.app;
  // A list of two screens made for this test, where "first" has index 0 and the back arrow on it
  // has no screen before it to go to.
  s.start({{"first", {{[&app] { return std::make_unique<BackArrow>(app); }, 500, 500}}},
           {"last", {{[&app] { return std::make_unique<NextArrow>(app); }, 500, 500}}}});
  tap(s, "BackArrow");
  s.frame();
  EXPECT_EQ(s.rt.currentScreen(), "first");

  // The second half uses the app's real list, starting on its last screen. One step back and one
  // forward show that the arrows work right up to the end, where the next arrow is left out
  // altogether.
  const std::vector<std::string> list = listedScreens();
  const std::string& last = list.back();
  Session t;
  toMenu(t);
  t.rt.goToScreen(last);
  t.frame();
  tap(t, "BackArrow");
  EXPECT_EQ(t.rt.currentScreen(), list[list.size() - 2]);
  tap(t, "NextArrow");
  EXPECT_EQ(t.rt.currentScreen(), last);
  EXPECT_EQ(find(t, "NextArrow"), nullptr) << "the last screen shows no next arrow";
}

TEST(Navigation, MenuButtonGrowsWithoutAClickAndGoesHomeWithoutAQuestion) {
  Session s;
  toMenu(s);
  s.rt.goToScreen("r_help3");
  s.frame();
  // Forgets the sounds made on the way here, so that a button click found below could only come
  // from this press or release.
  s.audio.calls.clear();
  Element* m = find(s, "MenuButton");
  s.frame({down(*m)});
  EXPECT_FLOAT_EQ(m->xscale, 1.2f);
  s.frame({up(*m)});
  EXPECT_EQ(s.rt.currentScreen(), "menu");
  EXPECT_FALSE(s.rt.dialogs().shown());
  for (const auto& c : s.audio.calls) EXPECT_NE(c.sound, kSndButton);
}

// Every page that is reached only along the list can be reached and left by touch.
TEST(Navigation, TheInfoTourAndTheDescriptionPagesWalkByTouch) {
  Session s;
  toMenu(s);
  tap(s, "InfoButton");
  // The tour: from the first info page to the end of the list, the browsers on the way.
  const std::vector<std::string> list = listedScreens();
  // If the list lacked the first info page, find would return the end and the tour would be empty.
  // The size check that follows stops the test before back() is called on it.
  const std::vector<std::string> tour(std::find(list.begin(), list.end(), screen::kAbout), list.end());
  ASSERT_GE(tour.size(), 11u);
  EXPECT_EQ(tour.back(), screen::kCredits);
  // Written as k + 1 < size because the last page has no next arrow: eleven pages take ten taps.
  // The screen is asserted before each tap, so a wrong step stops the walk at the page where it
  // happened.
  for (std::size_t k = 0; k + 1 < tour.size(); ++k) {
    ASSERT_EQ(s.rt.currentScreen(), tour[k]);
    tap(s, "NextArrow");
  }
  EXPECT_EQ(s.rt.currentScreen(), tour.back());
  for (std::size_t k = tour.size() - 1; k > 0; --k) {
    ASSERT_EQ(s.rt.currentScreen(), tour[k]);
    tap(s, "BackArrow");
  }
  EXPECT_EQ(s.rt.currentScreen(), screen::kAbout);

  // The description pages are entered from a result. DetailButton opens the first of them and
  // DetailLabelButton leads to the second; from there the arrows take over.
  s.rt.goToScreen("r_hasil");
  s.frame();
  tap(s, "DetailButton");
  EXPECT_EQ(s.rt.currentScreen(), "r_arti");
  tap(s, "DetailLabelButton");
  EXPECT_EQ(s.rt.currentScreen(), "r_ciri");
  tap(s, "NextArrow");
  EXPECT_EQ(s.rt.currentScreen(), "r_saranDanKerja");
  tap(s, "BackArrow");
  EXPECT_EQ(s.rt.currentScreen(), "r_ciri");
  tap(s, "MenuButton");
  EXPECT_EQ(s.rt.currentScreen(), "menu");
}

TEST(ScreenList, HoldsEveryScreenOnceInAnOrderTheFlowRelies) {
  Session s;
  s.start();
  const auto& list = s.rt.screens();
  // Thirteen screens that show no info page (the splash, the menu, the tests, their results and
  // descriptions, the two browsers) and one for each info page.
  ASSERT_EQ(list.size(), 13 + infoPages().size());
  EXPECT_EQ(list[0].id, "r_splash");
  EXPECT_EQ(list[1].id, "menu");
  EXPECT_EQ(list[2].id, "r_tes_mbti");
  // The three description pages must stand side by side, because the arrows and the Space key move
  // by one place in the list.
  const int arti = s.rt.screenIndexOf("r_arti");
  EXPECT_EQ(s.rt.screenIndexOf("r_ciri"), arti + 1);
  EXPECT_EQ(s.rt.screenIndexOf("r_saranDanKerja"), arti + 2);
  // The pointer difference is the entry's own position. An id that stood twice would have two
  // positions but only one index from the lookup, so this also proves that no id is repeated.
  for (const auto& screen : list) EXPECT_EQ(s.rt.screenIndexOf(screen.id), &screen - list.data());
}

// The result screens share their keys, and a description page that carries the MBTI result
// element takes them along: Back goes to the menu without a question, on its press or on its
// release as the screen has it; a released Space moves one screen on; a released Ctrl opens the
// eight counter prompts, which set the MBTI counters and nothing else.
TEST(ResultKeys, BackSpaceAndCtrlOnEveryScreenWithAResultElement) {
  struct Row {
    const char* screen;
    // True where Back leaves on the key's press; false where the press does nothing and the
    // release leaves.
    bool backOnPress;
    const char* next;
    std::function<void(AppState&)> setup;
    const char* hasilAfterPrompts;
    const char* drawnAfterPrompts;  // nullptr: what the screen shows stays as it was
  };
  const std::vector<Row> rows{
      {"r_hasil", false, "r_arti", [](AppState& st) { st.play = 1; }, "ESTJ", "FEELING (F) = -20%"},
      {"r_arti", false, "r_ciri", [](AppState& st) { st.play = 1; }, "ESTJ", "ESTJ"},
      {"r_hasil2", true, "r_kokologi_tes", [](AppState& st) { st.jwbA = 8, st.jwbB = 12, st.jwbC = 10, st.jwbD = 10; },
       "KOLERIS", nullptr},
      {"r_hasil3", true, "r_help", [](AppState& st) { st.soal = 9, st.jawab = 3; }, "", nullptr},
  };
  const auto key = [](InputEvent::Type t, Key k) { return InputEvent{t, 0, 0, k}; };
  const auto open = [](Session& s, const Row& row) {
    toMenu(s);
    // After the menu, whose reset would wipe these values, and before the change of screen, so
    // that they are in place when the result's elements arrive.
    row.setup(s.app.state);
    s.rt.goToScreen(row.screen);
    s.frames(2);
  };
  // Dialog text is left out, so the lists taken before and after the prompts compare only what the
  // screen itself shows.
  const auto shown = [](const Session& s) {
    std::vector<std::string> out;
    for (const DrawCmd& c : s.rt.drawList()) {
      if (c.kind == DrawCmd::Kind::Text && c.pass != Pass::Dialog) out.push_back(c.text.text);
    }
    return out;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.screen);
    {
      SCOPED_TRACE("Back");
      Session s;
      open(s, row);
      // A value other than 1, so that the menu's reset can be seen.
      s.app.state.soal = 7;
      s.frame({key(InputEvent::Type::KeyDown, Key::Back)});
      EXPECT_EQ(s.rt.currentScreen(), row.backOnPress ? "menu" : row.screen);
      // In the rows that leave on the press, this release reaches the menu instead. It must stay
      // there and ask nothing.
      s.frame({key(InputEvent::Type::KeyUp, Key::Back)});
      EXPECT_EQ(s.rt.currentScreen(), "menu");
      EXPECT_FALSE(s.rt.dialogs().shown()) << "no question asked";
      EXPECT_EQ(s.app.state.soal, 1) << "the menu's reset";
    }
    {
      SCOPED_TRACE("Space");
      Session s;
      open(s, row);
      s.frame({key(InputEvent::Type::KeyDown, Key::Space)});
      EXPECT_EQ(s.rt.currentScreen(), row.screen) << "Space acts on its release";
      s.frame({key(InputEvent::Type::KeyUp, Key::Space)});
      EXPECT_EQ(s.rt.currentScreen(), row.next);
      EXPECT_EQ(s.rt.screenIndex(), s.rt.screenIndexOf(row.screen) + 1);
    }
    {
      SCOPED_TRACE("Ctrl");
      Session s;
      open(s, row);
      AppState& st = s.app.state;
      // The counter of S gets a value of its own, so that the prompt's default can be told from a
      // plain 0 and the empty answer has something to keep.
      st.s = 4;
      s.frame();
      // A copy, taken after a frame has let the screen derive hasil; st itself is a reference and
      // goes on changing with the session.
      const AppState before = st;
      const auto drawnBefore = shown(s);
      s.frame({key(InputEvent::Type::KeyDown, Key::Ctrl)});
      EXPECT_FALSE(s.rt.dialogs().shown()) << "the prompts come on the release";
      s.frame({key(InputEvent::Type::KeyUp, Key::Ctrl)});
      // One prompt per counter, each with the counter as it stands; what cannot be read as an
      // int keeps that value.
      const std::vector<std::pair<std::string, std::string>> answers{
          {"I ", "7"}, {"E ", "7"}, {"S ", ""}, {"N ", "x1"}, {"T ", "99999999999"}, {"F ", "-3"}, {"J ", "8"}, {"P ", "7"}};
      for (const auto& [prompt, typed] : answers) {
        // A frame before each answer, since the next prompt comes up only once the previous one
        // has been answered.
        s.frame();
        ASSERT_NE(s.rt.dialogs().text(), nullptr) << prompt;
        EXPECT_EQ(*s.rt.dialogs().text(), prompt);
        if (prompt == "S ") {
          EXPECT_EQ(*s.rt.dialogs().entry(), "4") << "the current value is the default";
        }
        ASSERT_TRUE(s.rt.dialogs().enter(typed));
      }
      // Lets the last answer reach its counter, then hasil and the drawing, before they are read.
      s.frames(3);
      EXPECT_FALSE(s.rt.dialogs().shown());
      EXPECT_EQ(s.rt.currentScreen(), row.screen);
      EXPECT_EQ(std::vector<int>({st.i, st.e, st.s, st.n, st.t, st.f, st.j, st.p}),
                std::vector<int>({7, 7, 4, 0, 0, -3, 8, 7}));
      EXPECT_EQ(st.hasil, row.hasilAfterPrompts);
      // The fields that may change are put back to their earlier values in a copy, so any
      // difference left in describe() is a field the prompts should not have touched.
      AppState rest = st;
      rest.i = before.i, rest.e = before.e, rest.s = before.s, rest.n = before.n;
      rest.t = before.t, rest.f = before.f, rest.j = before.j, rest.p = before.p;
      rest.hasil = before.hasil;
      EXPECT_EQ(rest.describe(), before.describe()) << "only the counters (and what they derive) change";
      if (row.drawnAfterPrompts) {
        EXPECT_TRUE(drew(s, row.drawnAfterPrompts));
      } else {
        EXPECT_EQ(shown(s), drawnBefore);
      }
    }
  }
}

// Wherever the banner may stand (it shows from the menu or a result screen on, until a screen
// hides it), nothing the screen draws reaches into its strip along the bottom edge: the banner
// is a view above the app and would cover it. Each screen is shown once for an MBTI type and
// once for a temperament, since the pages differ by the kind of `hasil`.
TEST(Layout, EveryScreenWhereTheBannerMayStandLeavesItsStripClear) {
  // The strip's upper edge is taken from the banner element on the menu, so the check follows the
  // banner if it is moved or resized.
  Session probe;
  toMenu(probe);
  const Element* banner = find(probe, "BannerElement");
  ASSERT_NE(banner, nullptr);
  const float stripTop = banner->box().top;
  ASSERT_GT(stripTop, 900);
  int checked = 0;
  for (const ScreenDef& screen : probe.rt.screens()) {
    for (const char* hasil : {"INTJ", "KOLERIS"}) {
      SCOPED_TRACE(screen.id + " " + hasil);
      Session s;
      toMenu(s);
      s.app.state.hasil = hasil;
      // Cleared after the menu has shown its banner, so the list holds only what the screen under
      // test asks for.
      s.ads.calls.clear();
      s.rt.goToScreen(screen.id);
      s.frames(2);
      const auto& calls = s.ads.calls;
      // Searching backwards, the smaller iterator is the later call, and rend() means there was
      // none. After show then hide, lastHide is smaller and the screen is skipped. With no call at
      // all both are rend(), so the screen is checked: the menu's banner is still up.
      const auto lastShow = std::find(calls.rbegin(), calls.rend(), "show_banner");
      const auto lastHide = std::find(calls.rbegin(), calls.rend(), "hide_banner");
      if (lastHide < lastShow) continue;  // this screen hides the banner
      ++checked;
      for (const DrawCmd& c : s.rt.drawList()) {
        if (c.pass == Pass::Dialog) continue;
        if (c.kind == DrawCmd::Kind::Sprite) {
          const Box b = spriteBox(*c.sprite.sprite, c.sprite.x, c.sprite.y, c.sprite.xscale, c.sprite.yscale);
          // A sprite that spans the full height is taken for the background, which may lie under
          // the banner because nothing on it has to be read or touched.
          if (b.top <= 0 && b.bottom >= kDesignHeight) continue;  // the screen's background
          EXPECT_LE(b.bottom, stripTop) << c.sprite.sprite->name;
        }
        if (c.kind == DrawCmd::Kind::Text) {
          for (const PlacedLine& l : c.text.lines) {
            if (l.text.find_first_not_of(" \t") == std::string::npos) continue;
            EXPECT_LE(l.baseline, stripTop) << l.text;
          }
        }
      }
      // The boxes are checked apart from the drawing, because an element can take touches over an
      // area where it draws nothing.
      for (const auto& e : s.rt.elements()) {
        if (e->className() == "BannerElement" || e->className() == "Background") continue;
        EXPECT_LE(e->box().bottom, stripTop) << e->className() << " takes touches in the strip";
      }
    }
  }
  // Each screen counts once per hasil, so more than 30 means that at least 16 screens were really
  // examined. Without this the test would pass even if the loop skipped all of them.
  EXPECT_GT(checked, 30) << "the banner was hidden almost everywhere: nothing was checked";
}

// Each screen's background is drawn first and covers the design, so nothing of the screen lies
// under it; the banner stands on the menu and the three result screens, and only there.
TEST(ScreenList, EveryScreenDrawsItsBackgroundFirstAndTheBannerStandsWhereItShould) {
  const std::set<std::string> withBanner{"menu", "r_hasil", "r_hasil2", "r_hasil3"};
  // Serves only to supply the list of screens; each one is then opened in a session of its own, so
  // no banner or state is carried over.
  Session probe;
  probe.start();
  for (const ScreenDef& screen : probe.rt.screens()) {
    SCOPED_TRACE(screen.id);
    Session s;
    toMenu(s);
    s.rt.goToScreen(screen.id);
    s.frame();
    const DrawList& list = s.rt.drawList();
    ASSERT_FALSE(list.empty());
    // The kind has to be settled before the command's sprite part is read.
    ASSERT_EQ(list[0].kind, DrawCmd::Kind::Sprite);
    const SpriteCmd& bg = list[0].sprite;
    EXPECT_EQ(bg.sprite->name.substr(0, 3), "bg_");
    const Box b = spriteBox(*bg.sprite, bg.x, bg.y, bg.xscale, bg.yscale);
    EXPECT_TRUE(b.left <= 0 && b.top <= 0 && b.right >= kDesignWidth && b.bottom >= kDesignHeight);
    // A second background later in the list would be painted over what was drawn before it.
    for (std::size_t k = 1; k < list.size(); ++k) {
      if (list[k].kind == DrawCmd::Kind::Sprite) {
        EXPECT_NE(list[k].sprite.sprite->name.substr(0, 3), "bg_");
      }
    }
    int banners = 0;
    // Counted instead of searched for, so that a screen with two banners fails as well.
    for (const auto& e : s.rt.elements()) banners += e->className() == "BannerElement" ? 1 : 0;
    EXPECT_EQ(banners, withBanner.contains(screen.id) ? 1 : 0);
  }
}

TEST(EyeDecoration, ChangesItsImageEvery200Frames) {
  Session s;
  toMenu(s);
  const Element* eye = find(s, "EyeDecoration");
  ASSERT_NE(eye, nullptr);
  const float start = eye->imageIndex;
  s.frames(200);
  // One image in 200 frames is 0.005 a frame if it advances evenly. The tolerance of 0.001 absorbs
  // the rounding of 200 additions yet is smaller than one frame's step, so a change one frame
  // early or late would not pass.
  EXPECT_NEAR(eye->imageIndex - start, 1, 1e-3);
}

}  // namespace
}  // namespace sel
