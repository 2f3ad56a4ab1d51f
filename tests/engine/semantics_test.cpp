// The semantic tree (engine/semantics.h): what each screen says to a screen reader, and the
// keyboard focus that moves over its controls.
#include <gtest/gtest.h>

#include "support.h"

#include <cctype>
#include <sstream>

#include "app/screens.h"
#include "content/content.h"
#include "engine/semantics.h"
#include "kokology/kokology.h"
#include "mbti/mbti.h"
#include "shell/menu.h"
#include "shell/navigation.h"
#include "types/browsers.h"
#include "types/descriptions.h"

namespace sel {
namespace {

using namespace test;
using Role = SemanticNode::Role;

InputEvent keyDown(Key k) { return {InputEvent::Type::KeyDown, 0, 0, k}; }
InputEvent keyUp(Key k) { return {InputEvent::Type::KeyUp, 0, 0, k}; }

// A key pressed and released over two frames, as a keyboard sends it.
void press(Session& s, Key k) {
  s.frame({keyDown(k)});
  s.frame({keyUp(k)});
}

void shiftTab(Session& s) {
  s.frame({keyDown(Key::Shift), keyDown(Key::Tab)});
  s.frame({keyUp(Key::Tab), keyUp(Key::Shift)});
}

const SemanticNode* focused(const Session& s) {
  const SemanticTree& t = s.rt.semantics();
  return t.control(t.focus);
}

std::string focusedName(const Session& s) {
  const SemanticNode* n = focused(s);
  return n ? n->name : "(none)";
}

// Whether the tree has a node of this role and name.
bool has(const Session& s, Role role, std::string_view name) {
  const SemanticTree& t = s.rt.semantics();
  for (const auto* list : {&t.nodes, &t.dialog}) {
    for (const SemanticNode& n : *list) {
      if (n.role == role && n.name == name) return true;
    }
  }
  return false;
}

// Every screen of the list, entered from the menu with a result to show, its dialogs closed.
void arrive(Session& s, const std::string& screen) {
  toMenu(s);
  s.app.state.hasil = "INTJ";
  s.rt.goToScreen(screen);
  s.frame();
  for (int k = 0; k < 4 && s.rt.dialogs().shown(); ++k) {
    s.rt.dialogs().answer(Dialogs::Button::Ok);
    s.frame();
  }
  s.frame();
}

std::vector<std::string> screenIds() {
  Session s;
  s.start();
  std::vector<std::string> out;
  for (const ScreenDef& d : s.rt.screens()) {
    if (d.id != "r_splash") out.push_back(d.id);
  }
  return out;
}

// What a control did: where the app went and what it asked of the platform.
std::string outcome(const Session& s) {
  std::ostringstream o;
  o << s.rt.currentScreen() << " | " << s.app.state.describe() << " | "
    << (s.rt.dialogs().text() ? *s.rt.dialogs().text() : "") << " |";
  for (const auto& c : s.audio.calls) o << " " << c.op << ":" << c.sound;
  for (const auto& l : s.browser.links) o << " link:" << l.url;
  for (const auto& a : s.ads.calls) o << " ad:" << a;
  o << " cards:" << s.sharing.cards.size();
  return o.str();
}

// --- names --------------------------------------------------------------------------------------

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Every control of every screen has a name, and every word drawn is in the tree: as a text, or
// in the name of the control it stands on (a control's own name holds its caption, in any case).
TEST(Semantics, EveryScreenNamesItsControlsAndReadsItsTexts) {
  for (const std::string& id : screenIds()) {
    SCOPED_TRACE(id);
    Session s;
    arrive(s, id);
    const SemanticTree& t = s.rt.semantics();
    ASSERT_EQ(t.screen, id);
    EXPECT_FALSE(t.controls().empty());
    for (const SemanticNode* n : t.controls()) EXPECT_FALSE(n->name.empty()) << "control at " << n->box.left;
    for (const DrawCmd& c : s.rt.drawList()) {
      if (c.kind != DrawCmd::Kind::Text || c.text.decoration || c.text.text == kFocusHint) continue;
      const std::string words = spokenText(c.text.text);
      if (words.empty()) continue;
      const bool found = std::any_of(t.nodes.begin(), t.nodes.end(), [&](const SemanticNode& n) {
        return lower(n.name).find(lower(words)) != std::string::npos;
      });
      EXPECT_TRUE(found) << "\"" << words << "\" is not in the tree";
    }
  }
}

// The controls that are pictures are named by what they do; the others by their own words.
TEST(Semantics, ControlsAreNamedByTheirWordsOrByWhatTheyDo) {
  struct Case {
    const char* screen;
    Role role;
    std::string name;
  };
  const Case cases[] = {
      {"menu", Role::Button, "MBTI"},
      {"menu", Role::Button, "Aplikasi Lainnya"},
      {"menu", Role::Text, "SELVARIN"},
      {"r_tes_mbti", Role::Button, std::string(kMenuButtonName)},
      {"r_tes_mbti", Role::Text, "Pernyataan 1"},
      {"r_tes_mbti", Role::Text, "1 / 60"},
      {"r_hasil", Role::Button, std::string(kDetailButtonName)},
      {"r_hasil", Role::Button, "Bagikan"},
      {"r_ciri", Role::Button, std::string(kBackArrowName)},
      {"r_ciri", Role::Button, std::string(kNextArrowName)},
      {"r_arti", Role::Button, "DETAIL"},
      {"r_hasil3", Role::Button, "Cerita berikutnya"},
      {"r_16Personality", Role::Button, "INTP"},
      {"r_personality_plus", Role::Button, "SANGUINIS"},
  };
  for (const Case& c : cases) {
    Session s;
    arrive(s, c.screen);
    EXPECT_TRUE(has(s, c.role, c.name)) << c.screen << ": " << c.name;
  }
}

std::vector<std::string> controlNames(const Session& s) {
  std::vector<std::string> out;
  for (const SemanticNode* n : s.rt.semantics().controls()) out.push_back(n->name);
  return out;
}

// The menu reads its tests before the side column and the store link below it; the banner's
// strip is nothing to a screen reader or the keyboard until a banner has loaded into it.
TEST(Semantics, TheMenuReadsItsTestsFirstAndTheBannerOnlyOnceOneShows) {
  Session s;
  toMenu(s);
  const std::vector<std::string> menu{"MBTI", "PERSONALITY PLUS", "Kokology", "INFO",
                                      "16 Personality", "Personality plus", "Aplikasi Lainnya",
                                      "Matikan suara"};
  EXPECT_EQ(controlNames(s), menu);
  EXPECT_EQ(s.rt.semantics().nodes.front().name, "SELVARIN");
  s.ads.pending.push_back({kAdNotificationId, "banner_load", 0});
  s.frames(2);
  EXPECT_EQ(controlNames(s), menu) << "a banner that failed to load";
  s.ads.pending.push_back({kAdNotificationId, "banner_load", 1});
  s.frames(2);
  std::vector<std::string> withBanner = menu;
  withBanner.push_back("Iklan");
  EXPECT_EQ(controlNames(s), withBanner);
}

// The English words that the app shows are marked as English, their Indonesian neighbours not.
TEST(Semantics, EnglishWordsAreMarkedEnglish) {
  Session s;
  arrive(s, "r_arti");
  const SemanticTree& t = s.rt.semantics();
  const auto lang = [&](std::string_view name) {
    for (const SemanticNode& n : t.nodes) {
      if (n.name == name) return n.lang == Lang::English ? "en" : "page";
    }
    return "missing";
  };
  EXPECT_STREQ(lang(spokenText(findMbtiDescription("INTJ")->nickname)), "en");
  EXPECT_STREQ(lang("DETAIL"), "en");
  EXPECT_STREQ(lang("DIKENAL SEBAGAI"), "page");
  EXPECT_STREQ(lang(std::string(kMenuButtonName)), "page");
}

TEST(Semantics, TheAnswerBoxesAreNamedByTheStatementsTheyShow) {
  Session s;
  arrive(s, "r_tes_mbti");
  const std::vector<const SemanticNode*> controls = s.rt.semantics().controls();
  ASSERT_EQ(controls.size(), 3u);
  EXPECT_EQ(controls[1]->name, spokenText(mbtiStatements()[0].a));
  EXPECT_EQ(controls[2]->name, spokenText(mbtiStatements()[0].b));
  tap(s, "MbtiAnswerBoxA");
  EXPECT_EQ(s.rt.semantics().controls()[1]->name, spokenText(mbtiStatements()[1].a));
}

// The letters at the bars' ends only repeat the lines: the result reads as its lines and type,
// with the clarity of a dimension that has answers beside its lines.
TEST(Semantics, TheMbtiResultReadsAsItsLinesAndType) {
  Session s;
  toMenu(s);
  s.app.state.play = 1;
  s.app.state.i = 9;
  s.app.state.e = 6;
  s.rt.goToScreen("r_hasil");
  s.frames(2);
  std::vector<std::string> texts;
  for (const SemanticNode& n : s.rt.semantics().nodes) {
    if (n.role == Role::Text) texts.push_back(n.name);
  }
  ASSERT_EQ(texts.size(), 10u);
  EXPECT_EQ(texts[0], "INTROVERT (I) = 60%");
  EXPECT_EQ(texts[1], "EKTROVERT (E) = 40%");
  EXPECT_EQ(texts[2], "sedang");
  EXPECT_EQ(texts[8], "PERCEIVING (P) = 0%");
  EXPECT_EQ(texts[9], "INFP");
}

// MENU and Share first, then the four lines, then the winner's character; a tie shows none.
TEST(Semantics, TheTemperamentResultReadsItsLinesThenNamesTheWinner) {
  struct Case {
    int a, b;
    std::vector<std::string> expected;  // what is read, after MENU
  };
  const Case cases[] = {
      {0, 3, {"Bagikan", "SANGUINIS = 0%", "KOLERIS (E) = 8%", "MELANKOLIS (S) = 0%", "PLEGMATIS (N) = 0%",
              "Karakter Koleris", std::string(kDetailButtonName), "Arti persentase hasil Personality Plus"}},
      {2, 2, {"Bagikan", "SANGUINIS = 5%", "KOLERIS (E) = 5%", "MELANKOLIS (S) = 0%", "PLEGMATIS (N) = 0%",
              std::string(kDetailButtonName), "Arti persentase hasil Personality Plus"}},
  };
  for (const Case& c : cases) {
    Session s;
    toMenu(s);
    s.app.state.jwbA = c.a;
    s.app.state.jwbB = c.b;
    s.rt.goToScreen("r_hasil2");
    s.frames(2);
    std::vector<std::string> read;
    for (const SemanticNode& n : s.rt.semantics().nodes) read.push_back(n.name);
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read.front(), std::string(kMenuButtonName));
    read.erase(read.begin());
    EXPECT_EQ(read, c.expected) << c.a << " to " << c.b;
  }
}

TEST(Semantics, ADialogIsADialogWithItsButtonsAndThePromptItsNumberField) {
  Session s;
  arrive(s, "r_tes_mbti");
  s.frame({keyDown(Key::Back)});
  const SemanticTree& t = s.rt.semantics();
  ASSERT_FALSE(t.dialog.empty());
  EXPECT_EQ(t.dialog[0].role, Role::Dialog);
  EXPECT_EQ(t.dialog[0].name, "BACK TO MENU ?");
  EXPECT_EQ(t.dialog[0].lang, Lang::English);
  ASSERT_EQ(t.controls().size(), 2u);
  EXPECT_EQ(t.controls()[0]->name, "TIDAK");
  EXPECT_EQ(t.controls()[1]->name, "YA");
  EXPECT_EQ(t.controls()[1]->lang, Lang::Page);
  EXPECT_EQ(focusedName(s), "TIDAK") << "the answer that keeps the test";

  Session r;
  arrive(r, "r_hasil");
  press(r, Key::Ctrl);
  const SemanticTree& p = r.rt.semantics();
  const auto field = std::find_if(p.dialog.begin(), p.dialog.end(),
                                  [](const SemanticNode& n) { return n.role == Role::NumberField; });
  ASSERT_NE(field, p.dialog.end());
  EXPECT_EQ(field->value, "0");
  EXPECT_EQ(focusedName(r), "OK");
  EXPECT_TRUE(has(r, Role::Button, "Tanda minus"));
  EXPECT_TRUE(has(r, Role::Button, "HAPUS"));
}

// --- reading order ------------------------------------------------------------------------------

TEST(Semantics, ReadingOrderGoesByRowsThenLeftToRight) {
  struct Case {
    const char* what;
    std::vector<Box> boxes;     // given in this order
    std::vector<int> expected;  // read in this one
  };
  const Case cases[] = {
      {"one column", {{0, 300, 100, 400}, {0, 0, 100, 100}}, {1, 0}},
      {"a row of two", {{500, 0, 600, 100}, {0, 10, 100, 110}}, {1, 0}},
      {"a box that starts low in a row's box is the next row", {{500, 0, 600, 100}, {0, 40, 100, 140}}, {0, 1}},
      {"a grid", {{100, 200, 200, 300}, {0, 200, 100, 300}, {100, 0, 200, 100}, {0, 0, 100, 100}}, {3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    std::vector<SemanticNode> nodes;
    for (std::size_t k = 0; k < c.boxes.size(); ++k) {
      nodes.push_back(SemanticNode::of(Role::Text, std::to_string(k), c.boxes[k]));
    }
    sortForReading(nodes);
    std::vector<int> order;
    for (const SemanticNode& n : nodes) order.push_back(std::stoi(n.name));
    EXPECT_EQ(order, c.expected) << c.what;
  }
}

// The tree is described again only when something it reads changed: on every screen, with the
// animations running (the shining label of a result page among them) and now and then a key that
// answers, moves on or moves the focus, the tree stays as a description made afresh at every
// frame would be, announcements included.
TEST(Semantics, AnAnimationFrameAloneChangesNothingInTheTree) {
  const Key keys[] = {Key::Digit1, Key::Down, Key::Digit3, Key::Space, Key::Tab};
  for (const std::string& id : screenIds()) {
    SCOPED_TRACE(id);
    Session lazy, fresh;
    arrive(lazy, id);
    arrive(fresh, id);
    int pictures = 0;
    for (int k = 0; k < 150; ++k) {
      std::vector<InputEvent> input;
      if (k % 15 == 5) input.push_back(keyDown(keys[(k / 15) % std::size(keys)]));
      if (k % 15 == 6) input.push_back(keyUp(keys[(k / 15) % std::size(keys)]));
      fresh.rt.describeAgain();
      lazy.frame(input);
      fresh.frame(input);
      if (lazy.rt.pictureChanged()) ++pictures;
      ASSERT_EQ(lazy.rt.semantics(), fresh.rt.semantics()) << "frame " << k;
    }
    if (id == "r_arti") {
      EXPECT_GT(pictures, 30) << "the label shines";
    }
  }
}

// The sound switch says what a press will do, and a press changes no more of its drawing than
// the frame of its picture: the tree must still read its new name, whether it was tapped or
// pressed from the keyboard.
TEST(Semantics, TheSoundSwitchIsReadByItsNewNameAfterAPress) {
  Session touched;
  toMenu(touched);
  tap(touched, "SoundToggle");
  touched.frames(30);
  EXPECT_TRUE(has(touched, Role::Button, std::string(kSoundOnName))) << "tapped";
  EXPECT_FALSE(has(touched, Role::Button, std::string(kSoundOffName))) << "tapped";
  Session keyed;
  toMenu(keyed);
  for (int k = 0; k < 12 && focusedName(keyed) != kSoundOffName; ++k) press(keyed, Key::Tab);
  ASSERT_EQ(focusedName(keyed), kSoundOffName);
  press(keyed, Key::Enter);
  keyed.frames(30);
  EXPECT_EQ(focusedName(keyed), kSoundOnName) << "pressed from the keyboard";
}

TEST(Semantics, SpokenTextsLoseTheirBreaksAndIndents) {
  EXPECT_EQ(spokenText("\r\n    Anda  adalah\r\n\tpemikir. \r\n"), "Anda adalah pemikir.");
  EXPECT_EQ(spokenText(" \r\n "), "");
}

// --- the keyboard -------------------------------------------------------------------------------

// On every screen Tab walks the controls in reading order, through no focus at the end, with
// the ring and its hint drawn; Shift+Tab walks back.
TEST(Focus, TabWalksEveryScreensControlsInReadingOrder) {
  for (const std::string& id : screenIds()) {
    SCOPED_TRACE(id);
    Session s;
    arrive(s, id);
    const std::vector<const SemanticNode*> controls = s.rt.semantics().controls();
    std::vector<int> ids;
    for (const SemanticNode* n : controls) ids.push_back(n->id);
    EXPECT_EQ(s.rt.semantics().focus, -1);
    EXPECT_FALSE(drew(s, kFocusHint));
    for (std::size_t k = 0; k < ids.size(); ++k) {
      press(s, Key::Tab);
      ASSERT_EQ(s.rt.semantics().focus, ids[k]) << k;
      EXPECT_TRUE(s.rt.semantics().focusVisible);
      EXPECT_TRUE(drew(s, kFocusHint));
    }
    press(s, Key::Tab);
    EXPECT_EQ(s.rt.semantics().focus, -1);
    EXPECT_FALSE(drew(s, kFocusHint));
    shiftTab(s);
    EXPECT_EQ(s.rt.semantics().focus, ids.back());
  }
}

// The ring hugs each control: on the menu and a result, with the banner fitted below the design
// of a 1280 x 720 window, every piece of the ring lies within a few units of its control's box
// (the banner's too), and none covers the box's corners, which the rounded ring leaves free.
TEST(Focus, TheRingFollowsEachControlsShape) {
  for (const std::string id : {"menu", "r_hasil"}) {
    SCOPED_TRACE(id);
    Session s;
    s.device.width = 1280;
    s.device.height = 720;
    s.ads.bannerW = 480;
    s.ads.bannerH = 75;
    arrive(s, id);
    s.ads.pending.push_back({kAdNotificationId, "banner_load", 1});
    s.frames(2);
    ASSERT_GT(s.rt.bannerStrip(), 0);
    const std::size_t count = s.rt.semantics().controls().size();
    for (std::size_t k = 0; k < count; ++k) {
      press(s, Key::Tab);
      const SemanticNode* n = focused(s);
      ASSERT_NE(n, nullptr);
      SCOPED_TRACE(n->name);
      if (n->name == "Iklan") {
        EXPECT_NEAR(n->box.right - n->box.left, 480 / s.rt.letterbox(1280, 720).scale, 1) << "the banner's own width";
      }
      const Box b{std::max(0.f, n->box.left), std::max(0.f, std::min(n->box.top, kDesignHeight - 48)),
                  std::min(kDesignWidth, n->box.right), std::min(kDesignHeight, n->box.bottom)};
      const float corners[][2] = {{b.left, b.top}, {b.right, b.top}, {b.left, b.bottom}, {b.right, b.bottom}};
      std::size_t pieces = 0;
      for (const DrawCmd& d : s.rt.drawList()) {
        if (d.pass != Pass::Dialog || d.kind != DrawCmd::Kind::Rect || d.rect.h >= 48) continue;
        const RectCmd& r = d.rect;
        if (r.y < b.top - 8 || r.y + r.h > b.bottom + 8) continue;  // the hint above or below
        ++pieces;
        EXPECT_GE(r.x, b.left - 7);
        EXPECT_LE(r.x + r.w, b.right + 7);
        for (const auto& p : corners) {
          EXPECT_FALSE(p[0] > r.x && p[0] < r.x + r.w && p[1] > r.y && p[1] < r.y + r.h) << "a square corner";
        }
      }
      EXPECT_GT(pieces, 8u);
    }
  }
}

TEST(Focus, ArrowsMoveLikeTabAndShiftTab) {
  Session s;
  arrive(s, "r_16Personality");
  press(s, Key::Right);
  press(s, Key::Down);
  EXPECT_EQ(focusedName(s), "ENFJ");
  press(s, Key::Left);
  EXPECT_EQ(focusedName(s), std::string(kMenuButtonName));
  press(s, Key::Up);
  EXPECT_EQ(focusedName(s), "(none)");
}

// Enter on a focused control does what a tap on its element does, on every screen and for
// every control: the same screen, state, sounds, links, ad calls and cards.
TEST(Focus, EnterOnEveryControlDoesWhatATapDoes) {
  for (const std::string& id : screenIds()) {
    Session probe;
    arrive(probe, id);
    const std::size_t count = probe.rt.semantics().controls().size();
    for (std::size_t k = 0; k < count; ++k) {
      SCOPED_TRACE(id + " control " + std::to_string(k + 1));
      Session byKey, byTap;
      arrive(byKey, id);
      arrive(byTap, id);
      for (std::size_t n = 0; n <= k; ++n) press(byKey, Key::Tab);
      const SemanticNode* target = focused(byKey);
      ASSERT_NE(target, nullptr);
      const Element& e = *byTap.rt.elements()[static_cast<std::size_t>(target->id)];
      byKey.audio.calls.clear();
      byKey.ads.calls.clear();
      byTap.audio.calls.clear();
      byTap.ads.calls.clear();
      byKey.frame({keyDown(Key::Enter)});
      tapElement(byTap, e);
      byKey.frame({keyUp(Key::Enter)});
      byTap.frame();
      EXPECT_EQ(outcome(byKey), outcome(byTap));
    }
  }
}

// Space keeps its meaning: on a test it moves on (skipping the rest), never answering the
// focused statement; Backspace still asks to go back.
TEST(Focus, SpaceAndBackKeepTheirMeaningWhileAControlHasTheFocus) {
  Session s;
  arrive(s, "r_tes_mbti");
  press(s, Key::Tab);
  press(s, Key::Tab);
  ASSERT_EQ(focused(s)->id, s.rt.semantics().controls()[1]->id);
  s.frame({keyDown(Key::Back)});
  EXPECT_EQ(s.rt.semantics().dialog.at(0).name, "BACK TO MENU ?");
  EXPECT_EQ(focusedName(s), "TIDAK");
  s.frame({keyUp(Key::Back), keyDown(Key::Enter)});
  s.frame({keyUp(Key::Enter)});
  s.frame();
  EXPECT_EQ(s.rt.currentScreen(), "r_tes_mbti");
  EXPECT_EQ(s.app.state.soal, 1);
  press(s, Key::Space);
  s.frame();
  EXPECT_EQ(s.rt.currentScreen(), "r_hasil");
  EXPECT_EQ(s.app.state.i + s.app.state.e, 0);
}

TEST(Focus, APointerPressTakesTheFocusAwayAndANewScreenStartsWithout) {
  Session s;
  arrive(s, "r_help1");
  press(s, Key::Tab);
  ASSERT_TRUE(s.rt.semantics().focusVisible);
  s.frame({{InputEvent::Type::PointerDown, 960, 540}});
  s.frame({{InputEvent::Type::PointerUp, 960, 540}});
  EXPECT_EQ(s.rt.semantics().focus, -1);
  EXPECT_FALSE(drew(s, kFocusHint));
  press(s, Key::Tab);
  press(s, Key::Tab);
  press(s, Key::Tab);
  ASSERT_EQ(focusedName(s), std::string(kNextArrowName));
  press(s, Key::Enter);
  EXPECT_EQ(s.rt.currentScreen(), "r_help2");
  EXPECT_EQ(s.rt.semantics().focus, -1);
}

// The web page's focus and a screen reader's activation name controls by id, for one screen.
TEST(Focus, FocusAndActivateEventsNameAControlOfTheScreenOnShow) {
  Session s;
  arrive(s, "r_help1");
  const SemanticTree& t = s.rt.semantics();
  const int next = t.controls().back()->id;
  s.frame({{InputEvent::Type::Activate, 0, 0, Key::Back, next, t.generation + 1}});
  EXPECT_EQ(s.rt.currentScreen(), "r_help1") << "a stale generation is dropped";
  s.frame({{InputEvent::Type::Focus, 0, 0, Key::Back, next, t.generation}});
  EXPECT_EQ(focusedName(s), std::string(kNextArrowName));
  s.frame({{InputEvent::Type::Activate, 0, 0, Key::Back, next, s.rt.semantics().generation}});
  s.frame();
  EXPECT_EQ(s.rt.currentScreen(), "r_help2");
}

// --- announcements ------------------------------------------------------------------------------

std::string mbtiItem(int n) {
  const StatementPair& p = mbtiStatements()[static_cast<std::size_t>(n - 1)];
  return "Pernyataan " + std::to_string(n) + "\n" + spokenText(p.a) + "\n" + spokenText(p.b);
}

TEST(Semantics, ANewScreenANewItemAndAResultAreAnnounced) {
  Session s;
  toMenu(s);
  EXPECT_EQ(s.rt.semantics().announcement, "SELVARIN");
  tap(s, "MbtiButton");
  s.frame();
  EXPECT_EQ(s.rt.semantics().announcement, mbtiItem(1));
  const std::uint64_t before = s.rt.semantics().announced;
  s.rt.dialogs().answer(Dialogs::Button::Ok);
  s.frame();
  EXPECT_EQ(s.rt.semantics().announced, before) << "nothing new";
  tap(s, "MbtiAnswerBoxA");
  EXPECT_EQ(s.rt.semantics().announcement, mbtiItem(2));
  EXPECT_EQ(s.rt.semantics().announced, before + 1);
  s.app.state.soal = 61;
  s.frames(2);
  EXPECT_EQ(s.rt.currentScreen(), "r_hasil");
  EXPECT_EQ(s.rt.semantics().announcement.rfind("INTROVERT (I) = ", 0), 0u) << s.rt.semantics().announcement;
}

// A story is announced as the story it is, while its drawn heading stays; each browser, which
// shows no words of its own, says what it is.
TEST(Semantics, AStoryAndEachBrowserAreAnnouncedAsWhatTheyAre) {
  Session s;
  arrive(s, "r_kokologi_tes");
  EXPECT_TRUE(has(s, Role::Text, "Pernyataan 1"));
  EXPECT_EQ(s.rt.semantics().announcement, "Cerita 1 dari 21\n" + spokenText(kokologyStory(1)->story));
  tap(s, "KokologyAnswerButton");
  tap(s, "DetailButton");
  s.frame();
  ASSERT_EQ(s.app.state.soal, 2);
  EXPECT_EQ(s.rt.semantics().announcement, "Cerita 2 dari 21\n" + spokenText(kokologyStory(2)->story));

  for (const auto& [screen, title] : {std::pair{"r_16Personality", kTypeBrowserTitle},
                                      std::pair{"r_personality_plus", kTemperamentBrowserTitle}}) {
    Session b;
    arrive(b, "r_help5");
    const std::uint64_t before = b.rt.semantics().announced;
    b.rt.goToScreen(screen);
    b.frame();
    EXPECT_EQ(b.rt.semantics().announcement, title);
    EXPECT_EQ(b.rt.semantics().announced, before + 1);
  }
}

// --- whole runs by keyboard alone ---------------------------------------------------------------

void tabTo(Session& s, std::string_view name) {
  for (int k = 0; k < 40 && focusedName(s) != name; ++k) press(s, Key::Tab);
  ASSERT_EQ(focusedName(s), name);
}

TEST(Keyboard, AWholeMbtiRunTheTemperamentTestAndAKokologyStory) {
  Session s;
  toMenu(s);
  tabTo(s, "MBTI");
  press(s, Key::Enter);
  s.frame();
  ASSERT_EQ(s.rt.currentScreen(), "r_tes_mbti");
  EXPECT_EQ(focusedName(s), "OK");
  press(s, Key::Enter);
  press(s, Key::Tab);
  press(s, Key::Tab);
  for (int item = 1; item <= 60; ++item) press(s, Key::Enter);
  s.frame();
  ASSERT_EQ(s.rt.currentScreen(), "r_hasil");
  EXPECT_TRUE(has(s, Role::Text, "ISTP"));
  EXPECT_TRUE(has(s, Role::Text, "INTROVERT (I) = 60%"));

  tabTo(s, std::string(kMenuButtonName));
  press(s, Key::Enter);
  tabTo(s, "PERSONALITY PLUS");
  press(s, Key::Enter);
  s.frame();
  ASSERT_EQ(s.rt.currentScreen(), "r_tes1");
  press(s, Key::Enter);
  shiftTab(s);  // the last tile, D
  for (int item = 1; item <= 40; ++item) press(s, Key::Enter);
  s.frame();
  ASSERT_EQ(s.rt.currentScreen(), "r_hasil2");
  EXPECT_TRUE(has(s, Role::Image, "Karakter Plegmatis"));

  tabTo(s, std::string(kMenuButtonName));
  press(s, Key::Enter);
  tabTo(s, "Kokology");
  press(s, Key::Enter);
  s.frame();
  ASSERT_EQ(s.rt.currentScreen(), "r_kokologi_tes");
  press(s, Key::Tab);
  press(s, Key::Enter);
  s.frame();
  ASSERT_EQ(s.rt.currentScreen(), "r_hasil3");
  EXPECT_EQ(s.app.state.jawab, 1);
  tabTo(s, "Cerita berikutnya");
  press(s, Key::Enter);
  s.frame();
  EXPECT_EQ(s.rt.currentScreen(), "r_kokologi_tes");
  EXPECT_EQ(s.app.state.soal, 2);
}

}  // namespace
}  // namespace sel
