// The automation script over the whole app on the recording back end, and the app binary
// running a script headless.
#include <gtest/gtest.h>

#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "script/script.h"
#include "script/session.h"

namespace sel {
namespace {

// Returns an AssertionResult instead of a bool, so a failed EXPECT_TRUE prints both strings. An
// empty part is found in any text, and the table of the app binary relies on that for the run that
// has no message to look for.
testing::AssertionResult Contains(const std::string& text, const std::string& part) {
  if (text.find(part) != std::string::npos) return testing::AssertionSuccess();
  return testing::AssertionFailure() << '"' << text << "\" does not contain \"" << part << '"';
}

// The splash ends by itself after 30 frames and shows the menu.
constexpr const char* kToMenu = "wait 90\n";

// The runner is given the session and the stream, and its lambda writes to shots, so it stays
// declared after them: members are constructed in the order of their declaration. GoogleTest
// builds a new fixture for each test, and a test that needs a second, untouched app makes its own
// Session and runner.
class ScriptTest : public ::testing::Test {
 protected:
  // Repeated calls within one test go to the same runner and session.
  ScriptResult run(const std::string& script) { return runner.runText(script); }

  Session session;
  std::ostringstream out;
  std::vector<std::string> shots;
  ScriptRunner runner{session,
                      [this](const DrawList&, const std::string& path, std::string&) {
                        // Stands in for the screenshot writer: only the path is kept, no picture
                        // is made, and true reports the shot as taken.
                        shots.push_back(path);
                        return true;
                      },
                      out};
};

TEST(ScriptTokenize, SplitsWordsQuotesAndComments) {
  struct Case {
    std::string line;
    bool ok;
    std::vector<std::string> words;
  };
  // In the raw strings a backslash is a character of the script line. So "a\\b" there holds two
  // backslashes and must give one, while "a\nb" holds a backslash and an n and must keep both.
  const std::vector<Case> cases{
      {"tap TypeButton \"INFP\"", true, {"tap", "TypeButton", "INFP"}},
      {"expect state hasil \"\"", true, {"expect", "state", "hasil", ""}},
      {"\"\"", true, {""}},
      {"expect text \"SOAL,  PILIH\"", true, {"expect", "text", "SOAL,  PILIH"}},
      {R"(expect text "say \"hi\"")", true, {"expect", "text", "say \"hi\""}},
      {R"(expect text "a\\b")", true, {"expect", "text", "a\\b"}},
      {R"(expect text "a\nb")", true, {"expect", "text", "a\\nb"}},  // other escapes stay
      {"wait 3 # three frames", true, {"wait", "3"}},
      {"expect text \"# kept\"", true, {"expect", "text", "# kept"}},
      {"# a comment line", true, {}},
      {"", true, {}},
      {" \t  ", true, {}},
      {"  wait\t2  ", true, {"wait", "2"}},
      {"wait 1\r", true, {"wait", "1"}},  // a script saved with CR LF
      {"expect text \"open", false, {}},
      {R"(expect text "ends in an escaped quote\")", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    // The vector starts with a stale word, so a tokenizer that only appends fails, even on the
    // blank and comment lines, which must leave no words at all.
    std::vector<std::string> words{"left over"};
    EXPECT_EQ(ScriptRunner::tokenize(c.line, words), c.ok);
    // For a refused line only the return value is checked; what is left in words then is not part
    // of the contract tested here.
    if (c.ok) {
      EXPECT_EQ(words, c.words);
    }
  }
}

TEST_F(ScriptTest, AScriptThatWaitsTapsAndExpectsRunsToItsEnd) {
  const ScriptResult r = run(std::string(kToMenu) +
                             "# the menu, then the MBTI test\n"
                             "\n"
                             "expect screen menu\n"
                             "expect count MbtiButton 1\n"
                             "expect text \"MBTI\"\n"
                             "expect element MbtiButton \"MBTI\" xscale 1\n"
                             "tap MbtiButton 1\n"
                             "expect screen menu   # nothing happens before the next frame\n"
                             "wait 1\n"
                             "expect screen r_tes_mbti\n"
                             "expect state play 1\n");
  EXPECT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(r.message, "");
  // Asks the runtime directly, so the result does not rest on the script's own expect alone.
  EXPECT_EQ(session.rt.currentScreen(), "r_tes_mbti");
}

TEST_F(ScriptTest, AWrongExpectStopsWithOneNamingTheLineWantedAndFound) {
  const ScriptResult r = run(std::string(kToMenu) + "expect screen r_help\nwait 5\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.message, "line 2"));
  EXPECT_TRUE(Contains(r.message, "r_help"));
  EXPECT_TRUE(Contains(r.message, "menu"));
  EXPECT_EQ(session.rt.frameCount(), 90u) << "the run went on after the failure";
}

TEST_F(ScriptTest, AMalformedLineIsFoundBeforeAnythingRuns) {
  struct Case {
    std::string line;
    std::string why;  // part of the message
  };
  // The second column is only a part of the message. Where it is a whole usage text, the wording
  // shown to the script writer is fixed as well.
  const std::vector<Case> cases{
      {"frobnicate 1", "unknown command"},
      {"wait", "wait"},
      {"wait 1 2", "wait"},
      {"wait x", "wait"},
      {"wait -1", "wait"},
      {"tap", "tap"},
      {"tap MbtiButton 1 2", "tap"},
      {"key down enter", "key"},
      {"key hold back", "key"},
      {"answer maybe", "answer"},
      {"platform windows", "platform"},
      {"set nosuch 1", "set"},
      {"expect screen", "expect screen"},
      {"expect state nosuch 1", "expect state"},
      {"expect nothing", "unknown expectation"},
      {"expect element MbtiButton colour 1", "unknown element field"},
      {"expect element MbtiButton xscale big", "not a number"},
      {"expect text \"open", "quote"},
      {"expect", "usage: expect WHAT"},
      {"expect no", "usage: expect no text \"TEXT\" | expect no dialog | expect no ad OPERATION"},
      {"expect no dialog now", "usage: expect no dialog"},
      {"expect ad order", "usage: expect ad order OPERATION ..."},
      {"press 1 2 3", "usage: press X Y | press ELEMENT"},
      {"ad", "usage: ad event"},
      {"ad events banner_load", "usage: ad event"},
      {"ad event", "usage: ad event"},
      {"ad event banner_load loaded", "not a field of an ad event: \"loaded\""},
      {"ad event banner_load colour=1", "not a field of an ad event"},
      {"ad event banner_load loaded=yes", "not a field of an ad event"},
      {"ad event banner_load loaded=1 loaded=0", "not a field of an ad event"},
      {"ad event banner_load id=99999999999", "not a field of an ad event"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // A new session for each row, so that started() and the frame count below speak of this row
    // alone. The runner's second argument is an empty shot callback, as no row takes a picture.
    Session fresh;
    ScriptRunner runner(fresh, {}, out);
    // Line 2 would fail as an expect; line 5 is checked first all the same.
    const ScriptResult r = runner.runText("wait 3\nexpect screen nowhere\n# then\n\n" + c.line +
                                          "\nwait 1\n");
    EXPECT_EQ(r.status, 2) << r.message;
    EXPECT_TRUE(Contains(r.message, "line 5"));
    EXPECT_TRUE(Contains(r.message, c.why));
    EXPECT_FALSE(fresh.started());
    EXPECT_EQ(fresh.rt.frameCount(), 0u);
  }
}

// A frame count that does not fit an int is a malformed line: status 2, before anything runs.
TEST_F(ScriptTest, AWaitCountOutsideIntIsMalformed) {
  // 99999999999 is above 2147483647, the largest 32-bit int. A conversion that wrapped or was cut
  // to the limit would turn it into some other wait instead of an error.
  const ScriptResult r = run("wait 99999999999\n");
  EXPECT_EQ(r.status, 2) << r.message;
  EXPECT_TRUE(Contains(r.message, "line 1"));
  EXPECT_EQ(session.rt.frameCount(), 0u);
}

// A point far outside any screen (past what a float holds) is malformed too (found by fuzzing).
TEST_F(ScriptTest, ACoordinateOutOfRangeIsMalformed) {
  const ScriptResult r = run("wait 1\npress 1e39 5\n");
  EXPECT_EQ(r.status, 2) << r.message;
  EXPECT_TRUE(Contains(r.message, "line 2"));
}

TEST_F(ScriptTest, PressGrowsTheButtonAndReleaseOverItMovesOn) {
  // The press only scales the button and starts its sound. The move to the next screen is looked
  // for after the release, one frame later, since input takes effect when a frame runs.
  const ScriptResult r = run(std::string(kToMenu) +
                             "press MbtiButton\n"
                             "expect element MbtiButton xscale 1   # queued, not yet run\n"
                             "wait 1\n"
                             "expect element MbtiButton xscale 1.2\n"
                             "expect element MbtiButton yscale 1.2\n"
                             "expect playing snd_button\n"
                             "release MbtiButton\n"
                             "wait 1\n"
                             "expect screen r_tes_mbti\n");
  EXPECT_EQ(r.status, 0) << r.message;
}

TEST_F(ScriptTest, AWrongElementFieldNamesWhatWasFound) {
  const ScriptResult r =
      run(std::string(kToMenu) + "press MbtiButton\nwait 1\nexpect element MbtiButton xscale 1.5\n");
  EXPECT_EQ(r.status, 1);
  // Lines are counted from the wait in kToMenu, so the expect is the fourth. The message has to
  // hold both the wanted 1.5 and the 1.2 the pressed button really has.
  EXPECT_TRUE(Contains(r.message, "line 4"));
  EXPECT_TRUE(Contains(r.message, "xscale 1.5"));
  EXPECT_TRUE(Contains(r.message, "1.2"));
}

TEST_F(ScriptTest, AnElementThatIsNotThereIsAFailedExpect) {
  // The menu has one MbtiButton, so a second cannot be found. That is status 1 and not 2: the line
  // is well formed, and only the running screen can tell that the element is absent.
  const ScriptResult r = run(std::string(kToMenu) + "tap MbtiButton 2\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.message, "line 2"));
  EXPECT_TRUE(Contains(r.message, "MbtiButton"));
}

TEST_F(ScriptTest, AnExpectedAdCallIsUsedUp) {
  const ScriptResult twice =
      run(std::string(kToMenu) + "expect ad hide_banner\nexpect ad hide_banner\n");
  EXPECT_EQ(twice.status, 1);
  EXPECT_TRUE(Contains(twice.message, "line 3"));
  EXPECT_TRUE(Contains(twice.message, "hide_banner"));

  // A new call after the check is seen again.
  Session fresh;
  ScriptRunner runner(fresh, {}, out);
  // Going to the menu again repeats its hide_banner call, so the second expect finds a new one,
  // where the script above, without that step, fails.
  const ScriptResult again = runner.runText(std::string(kToMenu) +
                                            "expect ad hide_banner\n"
                                            "go menu\n"
                                            "wait 1\n"
                                            "expect ad hide_banner\n");
  EXPECT_EQ(again.status, 0) << again.message;
}

// The README's list of commands is the table's, form for form and in its order.
TEST(ScriptGrammar, TheReadmeListsEveryFormOfTheTable) {
  std::ifstream in(SELVARIN_README);
  ASSERT_TRUE(in) << SELVARIN_README;
  std::vector<std::string> listed;
  std::string line;
  // inList turns on at the sentence that introduces the list, inBlock at the first code fence
  // after it. The next fence ends the reading, so other code blocks of the README are left alone.
  bool inList = false, inBlock = false;
  while (std::getline(in, line)) {
    if (line.rfind("The commands, one form a line", 0) == 0) inList = true;
    if (!inList) continue;
    if (line.rfind("```", 0) == 0) {
      if (inBlock) break;
      inBlock = true;
      continue;
    }
    if (!inBlock || line.empty() || line[0] == ' ') continue;  // a description's second line
    // Two spaces part a form from its description: "press X Y  some words" gives "press X Y". A
    // line without such a gap is taken whole, because find then returns npos and substr runs to
    // the end.
    const std::size_t gap = line.find("  ");
    listed.push_back(line.substr(0, gap));
  }
  const auto table = ScriptRunner::grammar();
  // Comparing whole vectors catches a missing form, an extra one and a changed order alike.
  EXPECT_EQ(listed, std::vector<std::string>(table.begin(), table.end()));
}

// The README shows the names a script writer needs as the app prints them, and each name it
// prints is one a script can tap on its screen.
TEST(ScriptGrammar, TheReadmeShowsTheListedNamesAndEachNameTaps) {
  const std::string names = scriptNames();
  std::ifstream in(SELVARIN_README);
  ASSERT_TRUE(in) << SELVARIN_README;
  const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(readme.find("```text\n" + names + "```"), std::string::npos) << "run selvarin --list:\n" << names;
  EXPECT_NE(names.find("TypeButton \"ENTP\""), std::string::npos);
  EXPECT_NE(names.find("KokologyAnswerButton 4"), std::string::npos);
  std::istringstream lines(names);
  std::string screen;
  int tried = 0;
  for (std::string line; std::getline(lines, line);) {
    // The indentation tells the lines apart: four spaces begin a list of names, two spaces with
    // "r_" or "menu" name the screen those names belong to, and other lines are passed over. The
    // screen stays set until the next one is named.
    if (line.rfind("    ", 0) != 0) {
      if (line.rfind("  r_", 0) == 0 || line == "  menu") screen = line.substr(2);
      continue;
    }
    std::istringstream items(line.substr(4));
    // Names are separated by commas, so a name with a comma of its own would come apart here. The
    // space after the comma is dropped.
    for (std::string item; std::getline(items, item, ',');) {
      if (item.front() == ' ') item.erase(0, 1);
      SCOPED_TRACE(screen + ": " + item);
      Session s;
      ScriptRunner runner(s, {}, std::cout);
      // Each name gets its own session, since a tap can change the screen or the state for the
      // next. hasil is set before the move, so a screen that reads it on entry finds INTJ and not
      // the empty value of a new session.
      const ScriptResult r = runner.runText("wait 90\nset hasil INTJ\ngo " + screen + "\nwait 1\ntap " + item + "\n");
      EXPECT_EQ(r.status, 0) << r.message;
      ++tried;
    }
  }
  // Guards against passing with nothing tried: if the format of the listing changed and no line
  // matched, the loops would end without a single tap.
  EXPECT_GT(tried, 60);
}

// Every form in the table is a line the runner takes, once its words are filled in.
TEST(ScriptGrammar, EveryFormOfTheTableParses) {
  for (const std::string_view form : ScriptRunner::grammar()) {
    SCOPED_TRACE(std::string(form));
    std::string line;
    std::istringstream words{std::string(form)};
    for (std::string w; words >> w;) {
      // Of alternatives written in one word the first is taken, so "down|up" becomes "down".
      if (w.find('|') != std::string::npos) w = w.substr(0, w.find('|'));
      // Optional parts are left out; the form has to parse without them.
      if (w == "[FIELD=VALUE" || w == "...]") continue;
      if (w == "N" || w == "X" || w == "Y" || w == "VALUE") w = "1";
      // The same placeholder stands for two sets of names: x is a field of an element, soal a
      // variable of the state.
      if (w == "FIELD") w = form.find("element") != std::string_view::npos ? "x" : "soal";
      line += w + " ";
    }
    Session s;
    ScriptRunner runner(s, {}, std::cout);
    const ScriptResult r = runner.runText(line + "\n");
    // Only status 2 is a failure here. The filled-in words are samples, and a line may well fail
    // with status 1 when run, such as an answer with no dialog open.
    EXPECT_NE(r.status, 2) << line << ": " << r.message;
  }
}

TEST_F(ScriptTest, AnAdEventReachesTheControllerAtTheNextFrame) {
  // The banner's place follows from its size: 800 plus half of 320 is 960, the middle of the
  // width, and 1030 plus 50 is 1080, the bottom edge. The first interstitial event carries a
  // foreign id and must not make an ad ready, so the tap after it shows none. The later event
  // without an id does, and the second tap shows it.
  const ScriptResult r = run(std::string(kToMenu) +
                             "expect ad show_banner\n"
                             "ad event banner_load loaded=1\n"
                             "expect no ad move_banner     # queued, not yet delivered\n"
                             "wait 1\n"
                             "expect ad \"move_banner 800 1030\"   # 320 x 50 at the bottom centre\n"
                             "ad event interstitial_load id=1234 loaded=1   # another sender's\n"
                             "wait 1\n"
                             "tap MbtiButton\n"
                             "wait 1\n"
                             "expect no ad show_interstitial\n"
                             "answer ok                    # the test's intro\n"
                             "go menu\n"
                             "wait 1\n"
                             "ad event interstitial_load loaded=1\n"
                             "wait 1\n"
                             "tap MbtiButton\n"
                             "wait 1\n"
                             "expect ad show_interstitial\n");
  EXPECT_EQ(r.status, 0) << r.message;
  ASSERT_TRUE(session.ads.pending.empty());
}

TEST_F(ScriptTest, ExpectNoAdAndTheOrderOfAdCallsLookWithoutUsingUp) {
  // The menu starts the service, then three buttons hide the banner and the banner element
  // shows and adds it.
  const ScriptResult r = run(std::string(kToMenu) +
                             "expect ad order initialise load_interstitial load_rewarded hide_banner show_banner add_banner\n"
                             "expect ad order \"add_banner sim-unit/selvarin/banner 6 960 1080\"\n"
                             "expect no ad show_interstitial\n"
                             "expect ad initialise       # still there to be used up\n"
                             "expect no ad initialise    # and now gone\n"
                             "expect ad order show_banner hide_banner\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.message, "line 7"));
  EXPECT_TRUE(Contains(r.message, "expected ad service call \"show_banner\" since the last check"));
  EXPECT_TRUE(Contains(r.message, "the calls were: none"));

  Session fresh;
  ScriptRunner runner(fresh, {}, out);
  // Nothing has been used up in this session, so the order itself is what fails: hide_banner was
  // called before show_banner, and after show_banner only add_banner follows. The message lists
  // the calls as they came.
  const ScriptResult order = runner.runText(std::string(kToMenu) + "expect ad order show_banner hide_banner\n");
  EXPECT_EQ(order.status, 1);
  EXPECT_TRUE(Contains(order.message, "\"hide_banner\" after \"show_banner\""));
  EXPECT_TRUE(Contains(order.message, "hide_banner, show_banner, add_banner")) << order.message;

  Session again;
  ScriptRunner noAd(again, {}, out);
  const ScriptResult found = noAd.runText(std::string(kToMenu) + "expect no ad hide_banner\n");
  EXPECT_EQ(found.status, 1);
  EXPECT_TRUE(Contains(found.message, "expected no ad service call \"hide_banner\", found \"hide_banner\""));
}

// The Back key acts on its release on r_hasil: a release with no press before it does nothing,
// as with a key that was already down when the window took the focus.
TEST_F(ScriptTest, AKeyUpWithoutAKeyDownDoesNothing) {
  // The second half makes the first half mean something: with a press before it, the same release
  // does leave r_hasil, so the screen did not stay merely because the key has no effect there.
  const ScriptResult r = run(std::string(kToMenu) +
                             "go r_hasil\n"
                             "wait 1\n"
                             "key up back\n"
                             "key up space\n"
                             "wait 1\n"
                             "expect screen r_hasil\n"
                             "key down back\n"
                             "wait 1\n"
                             "expect screen r_hasil\n"
                             "key up back\n"
                             "wait 1\n"
                             "expect screen menu\n");
  EXPECT_EQ(r.status, 0) << r.message;
}

TEST_F(ScriptTest, ThePlatformIsChosenBeforeTheFirstFrameOnly) {
  const ScriptResult before = run("platform ios\nwait 1\n");
  EXPECT_EQ(before.status, 0) << before.message;
  EXPECT_TRUE(session.device.ios);

  Session fresh;
  ScriptRunner runner(fresh, {}, out);
  const ScriptResult after = runner.runText("wait 1\nplatform ios\n");
  // Status 1, unlike the 2 for "platform windows": this line is well formed and is wrong only
  // because a frame has already run. The device must also be left as it was.
  EXPECT_EQ(after.status, 1);
  EXPECT_TRUE(Contains(after.message, "line 2"));
  EXPECT_FALSE(fresh.device.ios);
}

TEST_F(ScriptTest, SetWritesTheStateThatExpectReads) {
  // No wait stands between set and expect, so set has to write at once and not at the next frame.
  // The last line fails on purpose, to show the wanted and the found value in one message.
  const ScriptResult r = run("expect state hasil \"\"\n"
                             "set hasil INTJ\n"
                             "expect state hasil INTJ\n"
                             "set soal 7\n"
                             "expect state soal 7\n"
                             "print state\n"
                             "expect state hasil ENFP\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.message, "line 7"));
  EXPECT_TRUE(Contains(r.message, "ENFP"));
  EXPECT_TRUE(Contains(r.message, "INTJ"));
  EXPECT_EQ(session.app.state.hasil, "INTJ");
  EXPECT_TRUE(Contains(out.str(), "soal=7"));
  EXPECT_TRUE(Contains(out.str(), "hasil=\"INTJ\""));
}

TEST_F(ScriptTest, AnswerAndEnterWithoutADialogFail) {
  for (const char* line : {"answer ok", "answer yes", "answer cancel", "enter 5"}) {
    SCOPED_TRACE(line);
    Session fresh;
    ScriptRunner runner(fresh, {}, out);
    const ScriptResult r = runner.runText(std::string("wait 1\n") + line + "\n");
    // These lines are well formed, so only the running app can tell that no dialog is open: status
    // 1, not 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.message, "line 2"));
  }
}

TEST_F(ScriptTest, ShotHandsTheLastFrameToTheShooter) {
  const ScriptResult r = run("wait 1\nshot splash.png\n");
  EXPECT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(shots, std::vector<std::string>{"splash.png"});

  Session fresh;
  // With an empty callback in place of the shooter, shot has to end the script with status 1
  // instead of calling it or passing silently.
  ScriptRunner noShots(fresh, {}, out);
  EXPECT_EQ(noShots.runText("wait 1\nshot splash.png\n").status, 1);
}

// --- the app binary ---------------------------------------------------------------------------

// Every run of the binary that cannot do what it was asked exits non-zero, with a message that
// says why and names what it could not use.
TEST(AppBinary, ExitStatusAndMessage) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("selvarin_script_test_" + std::to_string(::getpid()));
  // The row named a_directory finds this folder where a script is expected, while missing.txt is
  // never created.
  std::filesystem::create_directories(dir / "a_directory");
  struct Case {
    const char* name;
    const char* script;  // nullptr: no file of that name is written
    const char* args;    // after the binary; {} is the file
    int status;
    const char* message;  // part of what it writes to stderr
  };
  const std::vector<Case> cases{
      {"good.txt", "wait 90\nexpect screen menu\n", "--headless --script {}", 0, ""},
      {"failing.txt", "wait 1\nexpect screen menu\n", "--headless --script {}", 1, "failing.txt: line 2"},
      {"malformed.txt", "wait 1\nfly away\n", "--headless --script {}", 2, "malformed.txt: line 2"},
      {"missing.txt", nullptr, "--headless --script {}", 2, "missing.txt"},
      {"a_directory", nullptr, "--headless --script {}", 2, "a_directory: it is a directory"},
      {"shot.png", nullptr, "--screenshot {} abc", 2, "not abc"},
      {"shot.png", nullptr, "--screenshot {} 0", 2, "not 0"},
      {"shot.png", nullptr, "--screenshot {} -5", 2, "not -5"},
      {"shot.png", nullptr, "--screenshot {} 99999999999", 2, "not 99999999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.args);
    const std::filesystem::path file = dir / c.name;
    if (c.script) std::ofstream(file) << c.script;
    std::string args = c.args;
    // The quotes keep a path with spaces as one argument for the shell. Each row needs its {}:
    // without one, find returns npos and replace throws.
    args.replace(args.find("{}"), 2, "'" + file.string() + "'");
    const std::filesystem::path err = dir / "stderr.txt";
    // The redirection empties the stderr file at each run, so the text read back belongs to this
    // row only.
    const std::string command =
        std::string("'") + SELVARIN_APP_BINARY + "' " + args + " >/dev/null 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be seen as a normal exit
    // before WEXITSTATUS can take the code out of it.
    ASSERT_TRUE(WIFEXITED(raw)) << command;
    EXPECT_EQ(WEXITSTATUS(raw), c.status);
    std::ifstream in(err);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Contains(said, c.message));
  }
  std::filesystem::remove_all(dir);
}

// A stream that fails after handing over its first bytes, as a disk or a pipe can.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::string head) : head_(std::move(head)) {
    // The get area points into the member head_, not into the parameter, which has been moved from
    // and ends with the constructor.
    setg(head_.data(), head_.data(), head_.data() + head_.size());
  }

 protected:
  // Called when the bytes of head_ are used up. The istream catches the exception and sets badbit,
  // by default without passing it on, so a loop over getline just stops, as it would at the end of
  // the file. Only bad() tells the two apart.
  int_type underflow() override { throw std::ios_base::failure("read error"); }

 private:
  std::string head_;
};

TEST_F(ScriptTest, AScriptWhoseReadingFailsIsNoScriptThatEnded) {
  FailingBuffer buffer("wait 1\nexpect screen r_splash\n");
  std::istream in(&buffer);
  const ScriptResult r = runner.run(in);
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Contains(r.message, "cannot read the script at line 3"));
  EXPECT_EQ(session.rt.frameCount(), 0u) << "nothing of it ran";
}

// What a message echoes is escaped and shortened: a huge line or raw bytes do not flood it.
TEST_F(ScriptTest, AFailureMessageEchoesLittleAndNoRawBytes) {
  // 20 MiB in one word, placed in turn as a screen name, an element, a command and a quoted text,
  // as these reach the message by different ways. Some fail as malformed and some as expects, so
  // the status is only checked to be non-zero.
  const std::string huge(20u << 20, 'x');
  for (const std::string& script : {"expect screen " + huge + "\n", "tap " + huge + "\n", huge + "\n",
                                    "wait 1\nexpect text \"" + huge + "\"\n"}) {
    const ScriptResult r = run(script);
    EXPECT_NE(r.status, 0);
    EXPECT_LT(r.message.size(), 2100u);
    EXPECT_TRUE(Contains(r.message, "more bytes)"));
  }
  // The literal is split after \x01 because a hex escape takes all the hex digits that follow:
  // "\x01b" would be the single byte 0x1B.
  const ScriptResult r = run("wait 1\nexpect screen \"a\x01" "b\x1b[2Jc\xc3\xa9\"\n");
  EXPECT_EQ(r.status, 1);
  // Control bytes come out as text, \x01 and \x1B, so a terminal does not obey the escape
  // sequence. The two bytes of the accented letter are valid UTF-8 and stay as they are.
  EXPECT_TRUE(Contains(r.message, "\"a\\x01b\\x1B[2Jc\xc3\xa9\""));
  // A cut never splits a character: 199 ASCII bytes, then two-byte letters, of which the first
  // would end past the 200 bytes a value may take.
  std::string accents(199, 'a');
  for (int k = 0; k < 10; ++k) accents += "\xc3\xa9";
  const ScriptResult cut = run("wait 1\nexpect screen " + accents + "\n");
  // The value is 199 + 10 * 2 = 219 bytes long. A cut at 200 would leave half a letter, so it
  // falls back to 199, and 219 - 199 = 20 bytes are reported as left out.
  EXPECT_TRUE(Contains(cut.message, "\"" + std::string(199, 'a') + "... (20 more bytes)\""));
}

}  // namespace
}  // namespace sel
