// The two browsers (r_16Personality, r_personality_plus) and the info pages, r_help to the credits.
#include <gtest/gtest.h>

#include "support.h"

#include <algorithm>
#include <set>

#include "content/content.h"
#include "engine/text_layout.h"
#include "info/info.h"
#include "script/session.h"
#include "app/screens.h"
#include "shell/screen_ids.h"
#include "temperament/temperament.h"
#include "types/browsers.h"
#include "types/descriptions.h"

namespace sel {
namespace {

using namespace test;

// A key event has no position, so both coordinates stay 0.
InputEvent key(InputEvent::Type t, Key k) { return {t, 0, 0, k}; }

// Holds what differs between the two browsers, so that one test body can run over both.
struct BrowserPage {
  const char* screen;
  const char* menuButton;
  const char* buttonClass;
  const char* back;  // where the Back key leads
};
const BrowserPage kTypes{"r_16Personality", "TypeBrowserButton", "TypeButton", "r_help5"};
const BrowserPage kTemperaments{"r_personality_plus", "TemperamentBrowserButton", "TemperamentButton", "r_help6"};

// Usable only for a session left as built; a test that needs its own screen list must start the
// session itself, as the first browser test does.
void openBrowser(Session& s, const BrowserPage& b) {
  toMenu(s);
  tap(s, b.menuButton);
  ASSERT_EQ(s.rt.currentScreen(), b.screen);
}

// Matches the whole text, not a part of it, and returns the first hit or null when it was not
// drawn. The pointer leads into the draw list, so copy what must outlast the next frame.
const TextCmd* textOf(const Session& s, std::string_view t) {
  for (const DrawCmd& c : s.rt.drawList()) {
    if (c.kind == DrawCmd::Kind::Text && c.text.text == t) return &c.text;
  }
  return nullptr;
}

// For texts whose ending varies or does not matter; the match must begin at the first character.
bool drewStartingWith(const Session& s, std::string_view prefix) {
  for (const DrawCmd& c : s.rt.drawList()) {
    if (c.kind == DrawCmd::Kind::Text && c.text.text.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// The distance from a baseline to the middle of its glyphs. Taking it off a baseline gives the
// line's centre, which can be compared with an element's y.
float glyphMiddle(const Session& s, FontId f) { return (s.fonts.ascent(f) + s.fonts.descent(f)) / 2; }

// Notes the scale of every browser button as the screen ends: what the buttons were left with.
class ScaleProbe final : public Element {
 public:
  // Only references are kept, so the runtime and the list must still exist whenever a screen with
  // this probe ends.
  ScaleProbe(const Runtime& rt, std::vector<std::pair<std::string, float>>& out)
      : Element("ScaleProbe"), rt_(rt), out_(out) {}
  // The opening release also ends the browser screen, so a test looking after that frame comes too
  // late; the scales have to be noted while the buttons are still in the element list.
  void onScreenEnd() override {
    for (const auto& e : rt_.elements()) {
      if (e->className() == "TypeButton" || e->className() == "TemperamentButton") {
        out_.emplace_back(e->label(), e->xscale);
      }
    }
  }

 private:
  const Runtime& rt_;
  std::vector<std::pair<std::string, float>>& out_;
};

// --- the browsers -----------------------------------------------------------------------------

TEST(Browsers, APressOnOneReleasedOverAnotherOpensTheOtherAndRestoresTheFirst) {
  struct Row {
    BrowserPage browser;
    const char* first;
    const char* second;
  };
  // In both rows the press lands on the first label and the release on the second.
  const std::vector<Row> rows{{kTypes, "ENFJ", "INFP"}, {kTemperaments, "SANGUINIS", "PLEGMATIS"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.browser.screen);
    Session s;
    std::vector<std::pair<std::string, float>> scales;
    // toMenu is not used because the probe must be part of the browser's definition before the
    // session starts.
    auto screens = buildScreens(s.app);
    for (ScreenDef& d : screens) {
      if (d.id == row.browser.screen) {
        // The list takes a factory rather than an element, so the probe is made when the screen
        // builds its elements. It has no sprite or action of its own, so its place at 0, 0 does
        // not matter.
        d.elements.push_back({[&s, &scales] { return std::make_unique<ScaleProbe>(s.rt, scales); }, 0, 0});
      }
    }
    s.start(std::move(screens));
    // Runs frames until the menu appears, with a limit of 200 so that a start that never gets
    // there ends in a failure below instead of a hang.
    for (int k = 0; k < 200 && s.rt.currentScreen() != "menu"; ++k) s.frame();
    tap(s, row.browser.menuButton);
    ASSERT_EQ(s.rt.currentScreen(), row.browser.screen);
    Element* first = findLabel(s, row.browser.buttonClass, row.first);
    Element* second = findLabel(s, row.browser.buttonClass, row.second);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The press has a frame to itself, so the enlarged button can be seen before the release
    // arrives.
    s.frame({at(InputEvent::Type::PointerDown, *first)});
    EXPECT_FLOAT_EQ(first->xscale, 1.2f);
    EXPECT_FLOAT_EQ(first->yscale, 1.2f);
    EXPECT_EQ(s.rt.currentScreen(), row.browser.screen) << "a press alone opens nothing";
    s.frame({at(InputEvent::Type::PointerUp, *second)});
    EXPECT_EQ(s.rt.currentScreen(), "r_arti");
    EXPECT_EQ(s.app.state.hasil, row.second);
    // An empty list would let the loop below pass without checking anything, for instance if the
    // probe never ran.
    ASSERT_FALSE(scales.empty());
    // Covers every button of the browser, so neither the pressed one nor the one released over may
    // be left at 1.2.
    for (const auto& [label, scale] : scales) EXPECT_FLOAT_EQ(scale, 1) << label;
  }
}

TEST(Browsers, AReleaseOverAButtonOpensItsPageWhereverThePressBegan) {
  // One label from each browser; the press is sent to an empty spot, so the release alone has to
  // open the page.
  for (const auto& [browser, label] : {std::pair{kTypes, "ISTJ"}, std::pair{kTemperaments, "KOLERIS"}}) {
    SCOPED_TRACE(browser.screen);
    Session s;
    openBrowser(s, browser);
    Element* b = findLabel(s, browser.buttonClass, label);
    ASSERT_NE(b, nullptr);
    s.frame({{InputEvent::Type::PointerDown, 960, 1000}});  // on no element
    s.frame({at(InputEvent::Type::PointerUp, *b)});
    EXPECT_EQ(s.rt.currentScreen(), "r_arti");
    EXPECT_EQ(s.app.state.hasil, label);
  }
}

TEST(Browsers, ATypeFromTheBrowserStaysThroughItsThreePages) {
  Session s;
  openBrowser(s, kTypes);
  Element* infp = findLabel(s, "TypeButton", "INFP");
  ASSERT_NE(infp, nullptr);
  // Press and release in a single frame must work like a tap spread over two.
  s.frame({at(InputEvent::Type::PointerDown, *infp), at(InputEvent::Type::PointerUp, *infp)});
  ASSERT_EQ(s.rt.currentScreen(), "r_arti");
  s.frames(2);
  EXPECT_EQ(s.app.state.hasil, "INFP");
  EXPECT_NE(textOf(s, "INFP"), nullptr);
  // Checked first because the next line reads through the pointer.
  ASSERT_NE(findMbtiDescription("INFP"), nullptr);
  EXPECT_NE(textOf(s, findMbtiDescription("INFP")->nickname), nullptr);
  tap(s, "DetailLabelButton");
  ASSERT_EQ(s.rt.currentScreen(), "r_ciri");
  s.frames(2);
  // Checked again on each page, as the headings name the type and a page that cleared or replaced
  // hasil would show the wrong one.
  EXPECT_EQ(s.app.state.hasil, "INFP");
  EXPECT_NE(textOf(s, "CIRI-CIRI INFP"), nullptr);
  tap(s, "NextArrow");
  ASSERT_EQ(s.rt.currentScreen(), "r_saranDanKerja");
  s.frames(2);
  EXPECT_EQ(s.app.state.hasil, "INFP");
  EXPECT_NE(textOf(s, "SARAN PENGEMBANGAN INFP"), nullptr);
  EXPECT_NE(textOf(s, "PROFESI YANG COCOK UNTUK INFP"), nullptr);
}

TEST(Browsers, ATemperamentFromTheBrowserShowsItsTitlePictureAndProfessions) {
  Session s;
  openBrowser(s, kTemperaments);
  Element* m = findLabel(s, "TemperamentButton", "MELANKOLIS");
  ASSERT_NE(m, nullptr);
  s.frame({at(InputEvent::Type::PointerDown, *m), at(InputEvent::Type::PointerUp, *m)});
  ASSERT_EQ(s.rt.currentScreen(), "r_arti");
  s.frames(2);
  EXPECT_EQ(s.app.state.hasil, "MELANKOLIS");
  // The expected title, meaning and professions come from the stored description, so rewording the
  // content does not break this test.
  const TemperamentDescription* d = findTemperamentDescription("MELANKOLIS");
  ASSERT_NE(d, nullptr);
  EXPECT_NE(textOf(s, d->title), nullptr);
  EXPECT_NE(textOf(s, d->meaning), nullptr);

  tap(s, "DetailLabelButton");
  ASSERT_EQ(s.rt.currentScreen(), "r_ciri");
  s.frames(3);
  int panels = 0;
  // Adds one per matching element. Three frames have passed by now, so a panel created anew in
  // each frame would give more than one.
  for (const auto& e : s.rt.elements()) panels += e->className() == "TemperamentInfoPanel" ? 1 : 0;
  EXPECT_EQ(panels, 1);

  tap(s, "NextArrow");
  ASSERT_EQ(s.rt.currentScreen(), "r_saranDanKerja");
  s.frames(2);
  EXPECT_EQ(s.app.state.hasil, "MELANKOLIS");
  EXPECT_NE(textOf(s, "PROFESI YANG COCOK UNTUK MELANKOLIS"), nullptr);
  EXPECT_NE(textOf(s, d->professions), nullptr);
  // A type's last page carries this heading as well as the professions; a temperament's has only
  // the professions.
  EXPECT_FALSE(drewStartingWith(s, "SARAN PENGEMBANGAN"));
}

TEST(Browsers, TypeButtonsPressSilentlyTemperamentButtonsClickOncePerPress) {
  {
    Session s;
    openBrowser(s, kTypes);
    // Forgets the sounds of the way here, so that only the presses below are judged.
    s.audio.calls.clear();
    for (const char* label : {"ENFJ", "INTP", "ISTP"}) {
      Element* b = findLabel(s, "TypeButton", label);
      ASSERT_NE(b, nullptr);
      s.frame({at(InputEvent::Type::PointerDown, *b)});
      // Let go on an empty spot, so no page opens and the next button can be pressed on the same
      // screen.
      s.frame({{InputEvent::Type::PointerUp, 960, 1000}});
    }
    EXPECT_EQ(s.rt.currentScreen(), "r_16Personality");
    // Any played sound fails, not only the button click.
    for (const auto& c : s.audio.calls) EXPECT_NE(c.op, "play") << c.sound;
  }
  {
    Session s;
    openBrowser(s, kTemperaments);
    s.audio.calls.clear();
    // The running total of clicks expected so far, ending at four. SANGUINIS comes up twice, so a
    // button that clicked only on its first press would fall behind on the third.
    int presses = 0;
    for (const char* label : {"SANGUINIS", "KOLERIS", "SANGUINIS", "PLEGMATIS"}) {
      Element* b = findLabel(s, "TemperamentButton", label);
      ASSERT_NE(b, nullptr);
      s.frame({at(InputEvent::Type::PointerDown, *b)});
      ++presses;
      EXPECT_EQ(sounds(s, "play", kSndButton), presses) << label;
      s.frames(3);  // held: no more clicks
      s.frame({{InputEvent::Type::PointerUp, 960, 1000}});
      // Checked again after the release, which must add no click of its own.
      EXPECT_EQ(sounds(s, "play", kSndButton), presses) << label;
    }
    EXPECT_EQ(s.rt.currentScreen(), "r_personality_plus");
  }
}

TEST(Browsers, CaptionsAreWhiteArtiCentredAndKeepTheirSizeWhilePressed) {
  for (const BrowserPage& browser : {kTypes, kTemperaments}) {
    SCOPED_TRACE(browser.screen);
    Session s;
    openBrowser(s, browser);
    s.frame();
    // Taken once, since every caption is set in the same font.
    const float mid = glyphMiddle(s, FontId::Arti);
    // Kept in element order; the placements below are stored in the same order, so an index means
    // the same button in both lists.
    std::vector<Element*> buttons;
    for (const auto& e : s.rt.elements()) {
      if (e->className() == browser.buttonClass) buttons.push_back(e.get());
    }
    ASSERT_FALSE(buttons.empty());
    // Holds copies of the placed lines, because the press below runs another frame and the earlier
    // draw list cannot be relied on after it.
    std::vector<PlacedLine> rest;
    for (const Element* b : buttons) {
      SCOPED_TRACE(b->label());
      const TextCmd* t = textOf(s, b->label());
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->style.font, FontId::Arti);
      EXPECT_EQ(t->style.color, kWhite);
      ASSERT_EQ(t->lines.size(), 1u);
      // The caption is centred on its button both ways: the middle of its width sits at x, and its
      // baseline less the glyph offset at y.
      EXPECT_NEAR(t->lines[0].x + t->lines[0].width / 2, b->x, 0.01);
      EXPECT_NEAR(t->lines[0].baseline - mid, b->y, 0.5);
      // Measured against the button at scale 1 and leaving 20 to spare, 10 on each side of a
      // centred caption.
      EXPECT_LE(t->lines[0].width, b->sprite->width - 20) << "the caption stays on its button";
      rest.push_back(t->lines[0]);
    }
    Element* pressed = buttons[1];
    s.frame({at(InputEvent::Type::PointerDown, *pressed)});
    EXPECT_FLOAT_EQ(pressed->xscale, 1.2f);
    const TextCmd* t = textOf(s, pressed->label());
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->lines.size(), 1u);
    // The button has grown to 1.2 while width, start and baseline of the caption equal those at
    // rest, so the text does not follow the button's scale.
    EXPECT_FLOAT_EQ(t->lines[0].width, rest[1].width);
    EXPECT_FLOAT_EQ(t->lines[0].x, rest[1].x);
    EXPECT_FLOAT_EQ(t->lines[0].baseline, rest[1].baseline);
    EXPECT_EQ(t->style.font, FontId::Arti);
    EXPECT_EQ(t->style.color, kWhite);
  }
}

TEST(Browsers, BackReleaseReturnsToThePageThatIntroducesTheBrowser) {
  for (const BrowserPage& browser : {kTypes, kTemperaments}) {
    SCOPED_TRACE(browser.screen);
    Session s;
    openBrowser(s, browser);
    s.frame({key(InputEvent::Type::KeyDown, Key::Back)});
    // Three frames with the key held: neither the press nor the holding may leave the screen.
    s.frames(3);
    EXPECT_EQ(s.rt.currentScreen(), browser.screen) << "Back acts on its release";
    EXPECT_FALSE(s.rt.dialogs().shown()) << "no question on a browser";
    s.frame({key(InputEvent::Type::KeyUp, Key::Back)});
    EXPECT_EQ(s.rt.currentScreen(), browser.back);
  }
}

TEST(Browsers, EveryKeyHasOneButtonAndNoTwoElementsOverlap) {
  struct Row {
    BrowserPage browser;
    std::vector<std::string> keys;
  };
  std::vector<std::string> types(std::begin(kTypeKeys), std::end(kTypeKeys));
  const std::vector<Row> rows{
      {kTypes, types},
      {kTemperaments, {"SANGUINIS", "KOLERIS", "MELANKOLIS", "PLEGMATIS"}},
  };
  // A set drops repeats, so a size of 16 shows that the type keys are all different.
  EXPECT_EQ(std::set<std::string>(types.begin(), types.end()).size(), 16u);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.browser.screen);
    Session s;
    openBrowser(s, row.browser);
    // A multiset keeps repeats, so two buttons with the same label fail the comparison; a plain
    // set would hide the second.
    std::multiset<std::string> labels;
    std::vector<const Element*> touchable;
    for (const auto& e : s.rt.elements()) {
      if (e->className() == row.browser.buttonClass) labels.insert(e->label());
      // Backgrounds and pictures are left out because other elements may lie on them, and an
      // element without a sprite has nothing to overlap with.
      if (e->sprite != nullptr && e->className() != "Background" && e->className() != "Picture") {
        touchable.push_back(e.get());
      }
    }
    EXPECT_EQ(labels, std::multiset<std::string>(row.keys.begin(), row.keys.end()));
    for (std::size_t a = 0; a < touchable.size(); ++a) {
      // The whole box must lie on the 1920 x 1080 screen, not just its centre.
      const Box p = touchable[a]->box();
      EXPECT_GE(p.left, 0);
      EXPECT_LE(p.right, 1920);
      EXPECT_GE(p.top, 0);
      EXPECT_LE(p.bottom, 1080);
      // Starting after a compares each pair once and no element with itself.
      for (std::size_t b = a + 1; b < touchable.size(); ++b) {
        const Box q = touchable[b]->box();
        // Two boxes overlap only if they do so in both directions. The comparisons are strict, so
        // a box ending at 400 and another starting at 400 merely touch and pass.
        const bool overlap = p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom;
        EXPECT_FALSE(overlap) << touchable[a]->className() << " " << touchable[a]->label() << " and "
                              << touchable[b]->className() << " " << touchable[b]->label();
      }
    }
  }
}

// --- the info pages ---------------------------------------------------------------------------

// Built on first use, from the screen list.
const std::vector<std::string>& infoScreens() {
  // One list for the whole test program; callers get a reference to it and must not expect it to
  // change.
  static const std::vector<std::string> pages = infoPageScreens();
  return pages;
}

const TextCmd* pageText(const Session& s, const std::string& screen) {
  // Looks for the text as the build shows it, settings included, because the stored text can
  // differ from it on the credits.
  const std::string t = shownInfoText(screen, s.app.config);
  // Returns early for a screen without a page, since an empty text could otherwise match an empty
  // text that was drawn.
  if (t.empty()) return nullptr;
  for (const DrawCmd& c : s.rt.drawList()) {
    if (c.kind == DrawCmd::Kind::Text && c.pass == Pass::Main && c.text.text == t) return &c.text;
  }
  return nullptr;
}

TEST(InfoPages, EachPageIsCentredAsAWholeBlockOpeningLineIncluded) {
  Session s;
  toMenu(s);
  const float mid = glyphMiddle(s, FontId::Arti);
  for (const std::string& screen : infoScreens()) {
    // The credits are set flush left and have their own test below.
    if (screen == screen::kCredits) continue;
    SCOPED_TRACE(screen);
    s.rt.goToScreen(screen);
    s.frame();
    ASSERT_EQ(s.rt.currentScreen(), screen);
    const TextCmd* t = pageText(s, screen);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->style.font, FontId::Arti);
    // The checks below read the first and the last line and compare neighbours, so two lines are
    // the least that makes sense.
    ASSERT_GE(t->lines.size(), 2u);
    EXPECT_EQ(t->lines.front().text, "") << "the opening empty line is part of the block";
    // Pages centre on 540, half the screen height, except this one, which sits 50 higher.
    const float anchor = screen == screen::kAboutPersonalityPlus ? 490 : 540;
    EXPECT_NEAR((t->lines.front().baseline + t->lines.back().baseline) / 2 - mid, anchor, 0.5);
    for (std::size_t k = 1; k < t->lines.size(); ++k) {
      EXPECT_NEAR(t->lines[k].baseline - t->lines[k - 1].baseline, 60, 0.01);
    }
    for (const PlacedLine& l : t->lines) EXPECT_NEAR(l.x + l.width / 2, 960, 0.01) << l.text;
  }
}

// Each row starts flush left; on the six padded rows the colons stand in one column, right of
// the longest label, whatever the labels' widths in the page's font.
TEST(InfoPages, TheCreditsAreFlushLeftWithTheirColonsLinedUpAlsoNextToACentredPage) {
  auto check = [](const Session& s) {
    const TextCmd* t = pageText(s, "r_help8");
    ASSERT_NE(t, nullptr);
    std::vector<const PlacedLine*> colons;
    // No row has the baseline -1, so the first line counts as the start of a row.
    float lastBaseline = -1, widestLabel = 0;
    for (const PlacedLine& l : t->lines) {
      // A padded row is drawn in two pieces on one baseline: the first is its label, and a second
      // piece on the same baseline starts with the colon. This relies on the pieces following each
      // other in the list.
      if (l.baseline != lastBaseline) {
        EXPECT_FLOAT_EQ(l.x, 660) << l.text;
        // Taken over the first piece of every row, heading included, so the colons must clear that
        // as well.
        widestLabel = std::max(widestLabel, l.width);
      } else {
        colons.push_back(&l);
      }
      lastBaseline = l.baseline;
    }
    // One for each of the six roles; it also makes front() valid below.
    ASSERT_EQ(colons.size(), 6u);
    for (const PlacedLine* l : colons) {
      EXPECT_EQ(l->text.rfind(": ", 0), 0u) << l->text;
      EXPECT_FLOAT_EQ(l->x, colons.front()->x) << l->text;
      EXPECT_GT(l->x, 660 + widestLabel) << l->text;
    }
  };
  {
    SCOPED_TRACE("straight");
    Session s;
    toMenu(s);
    s.rt.goToScreen("r_help8");
    s.frame();
    check(s);
  }
  {
    // Asked of the screen list rather than named, so the test still holds if the page ahead of the
    // credits changes.
    const std::string before = screenBefore(screen::kCredits);
    SCOPED_TRACE("from " + before);
    Session s;
    toMenu(s);
    s.rt.goToScreen(before);
    s.frame();
    ASSERT_NE(pageText(s, before), nullptr);
    tap(s, "NextArrow");
    ASSERT_EQ(s.rt.currentScreen(), screen::kCredits);
    // Checked right after the change of page and again a frame later, so a layout carried over
    // from the centred page would show in either.
    check(s);
    s.frame();
    check(s);
    tap(s, "BackArrow");  // and the page before is centred again
    ASSERT_EQ(s.rt.currentScreen(), before);
    const TextCmd* t = pageText(s, before);
    ASSERT_NE(t, nullptr);
    for (const PlacedLine& l : t->lines) EXPECT_NEAR(l.x + l.width / 2, 960, 0.01) << l.text;
  }
}

TEST(InfoPages, BackHeldAsksOnceAndNoKeepsThePage) {
  for (const std::string& screen : infoScreens()) {
    SCOPED_TRACE(screen);
    // A new session for each page, so no held key or open question carries over to the next one.
    Session s;
    toMenu(s);
    s.rt.goToScreen(screen);
    s.frame();
    // The key goes down once and its release is sent only near the end, so every frame in between
    // counts as holding it.
    s.frame({key(InputEvent::Type::KeyDown, Key::Back)});
    ASSERT_NE(s.rt.dialogs().text(), nullptr);
    EXPECT_EQ(*s.rt.dialogs().text(), "BACK TO MENU ?");
    s.frames(5);  // held
    ASSERT_TRUE(s.rt.dialogs().answer(Dialogs::Button::No));
    s.frames(5);  // still held: no second question
    EXPECT_FALSE(s.rt.dialogs().shown());
    // The release must not ask either: one press brings one question, however long it is held.
    s.frame({key(InputEvent::Type::KeyUp, Key::Back)});
    s.frame();
    EXPECT_FALSE(s.rt.dialogs().shown());
    EXPECT_EQ(s.rt.currentScreen(), screen);
  }
}

TEST(InfoContent, EveryPageHasItsScreenAndOpensWithABreakAndTheTitlesStandFirst) {
  // Each stored page has its screen: the tour's nine or more, from r_help to the credits.
  EXPECT_EQ(infoPages().size(), infoScreens().size());
  EXPECT_GE(infoScreens().size(), 9u);
  EXPECT_EQ(infoScreens().front(), screen::kAbout);
  EXPECT_EQ(infoScreens().back(), screen::kCredits);
  for (const std::string& screen : infoScreens()) {
    SCOPED_TRACE(screen);
    const std::string* t = infoText(screen);
    ASSERT_NE(t, nullptr);
    // The stored text itself begins with the break, which is what gives each drawn page its empty
    // first line.
    EXPECT_EQ(t->rfind("\r\n", 0), 0u);
    EXPECT_GT(decodeUtf8(*t).size(), 20u);
    EXPECT_EQ(decodeUtf8(*t).find(U'\uFFFD'), std::u32string::npos) << "valid UTF-8";
  }
  // Only pages whose title stands alone on its line are listed; r_help is checked below for a name
  // within its text.
  const std::vector<std::pair<std::string, std::string>> titles{
      {"r_help1", "MBTI (Myer Briggs Type Indicator)"},
      {"r_help6", "PERSONALITY PLUS"},
      {"r_help7", "KOKOLOGY"},
  };
  for (const auto& [screen, title] : titles) {
    const std::string* t = infoText(screen);
    ASSERT_NE(t, nullptr) << screen;
    const auto lines = splitLines(*t);
    // The opening break makes lines[0] empty, so the title is lines[1].
    ASSERT_GE(lines.size(), 2u) << screen;
    EXPECT_EQ(lines[1], title) << screen;
  }
  ASSERT_NE(infoText("r_help"), nullptr);
  EXPECT_NE(infoText("r_help")->find("SELVARIN"), std::string::npos);
  // Two real screens that are not info pages and one unknown name: all three give null rather than
  // an empty text.
  for (const char* none : {"menu", "r_tes1", "r_help_none"}) EXPECT_EQ(infoText(none), nullptr) << none;
}

TEST(InfoContent, TheCreditsListTheirSixRolesInColumns) {
  const std::string* t = infoText("r_help8");
  ASSERT_NE(t, nullptr);
  ASSERT_GE(t->size(), 2u);
  EXPECT_EQ(t->substr(t->size() - 2), "\r\n") << "the credits end with a break";
  const auto lines = splitLines(*t);
  // An empty line, the heading and six roles make eight; role k stands on line k + 2.
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "        CREDIT by");
  const char* roles[] = {"DEVELOPER", "UI DESIGN", "PROGRAMMER", "STREET", "EMAIL/CONTACT", "MUSIC"};
  for (std::size_t k = 0; k < 6; ++k) {
    const std::string& l = lines[k + 2];
    SCOPED_TRACE(l);
    std::string label = roles[k];
    // Pads the label with spaces to the column of the colon: STREET gets nine and EMAIL/CONTACT
    // two.
    label.resize(15, ' ');
    // 15 for the label, 2 for the colon and its space, and at least one character of value.
    ASSERT_GE(l.size(), 18u);
    EXPECT_EQ(l.substr(0, 15), label);
    EXPECT_EQ(l.substr(15, 2), ": ");
    // The search starts right after the colon and its space, so a value made of spaces alone
    // fails.
    EXPECT_NE(l.find_first_not_of(' ', 17), std::string::npos) << "a value after the colon";
  }
}

// The contact is a build setting: the credits show the configured one, whatever it is.
TEST(InfoContent, TheCreditsGiveTheContactOfTheBuild) {
  const std::string* stored = infoText("r_help8");
  ASSERT_NE(stored, nullptr);
  // The second contact is made up, so credits with a fixed address could pass for at most one of
  // the two.
  for (const char* contact : {SELVARIN_CONTACT, "tim@contoh.example"}) {
    AppConfig config;
    config.contact = contact;
    const auto lines = splitLines(shownInfoText("r_help8", config));
    ASSERT_GE(lines.size(), 7u);
    // EMAIL/CONTACT is the fifth role, which puts it at index 6, after the empty line and the
    // heading.
    EXPECT_EQ(lines[6], std::string("EMAIL/CONTACT  : ") + contact);
    EXPECT_EQ(lines[7], "MUSIC          : Ciptaan Tim SELVARIN");
  }
  EXPECT_TRUE(shownInfoText("r_help_none", AppConfig{}).empty());
}

// Every page, as drawn, keeps its lines on the screen and above the bottom strip.
TEST(InfoContent, EveryPageFitsOnTheScreen) {
  Session s;
  toMenu(s);
  const float mid = glyphMiddle(s, FontId::Arti);
  for (const std::string& screen : infoScreens()) {
    SCOPED_TRACE(screen);
    const std::string text = shownInfoText(screen, s.app.config);
    ASSERT_FALSE(text.empty());
    // Laid out here independently of the screen, to learn how many lines the text takes at a width
    // of 1200.
    const Layout l = layoutText(s.fonts, FontId::Arti, text, 1200);
    EXPECT_LE(l.width, 1200);
    s.rt.goToScreen(screen);
    s.frame();
    const TextCmd* t = pageText(s, screen);
    ASSERT_NE(t, nullptr);
    // Pieces on one baseline collapse into one entry, so the size is the number of rows and can be
    // compared with the layout's lines.
    std::set<float> rows;  // the credits' rows are set in two pieces
    for (const PlacedLine& p : t->lines) rows.insert(p.baseline);
    ASSERT_EQ(rows.size(), l.lines.size());
    for (const PlacedLine& p : t->lines) {
      // A row takes 30 above and below its centre, so centres may run from 30 to 950; the 100
      // below 980 belong to the bottom strip.
      const float centre = p.baseline - mid;
      EXPECT_GE(centre - 30, 0) << p.text;
      EXPECT_LE(centre + 30, 1080 - 100) << p.text;
      EXPECT_GE(p.x, 0) << p.text;
      EXPECT_LE(p.x + p.width, 1920) << p.text;
    }
  }
}

}  // namespace
}  // namespace sel
