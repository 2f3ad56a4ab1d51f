// The two browsers, r_16Personality and r_personality_plus.
#include <gtest/gtest.h>

#include "support.h"

#include <algorithm>
#include <set>

#include "engine/text_layout.h"
#include "script/session.h"
#include "app/screens.h"
#include "temperament/temperament.h"
#include "types/browsers.h"
#include "types/descriptions.h"

namespace sel {
namespace {

using namespace test;

InputEvent key(InputEvent::Type t, Key k) { return {t, 0, 0, k}; }

// What differs between the two browsers, so that one test body can run over both. The strings are
// compared with screen ids and element class names as they stand.
struct BrowserPage {
  const char* screen;
  const char* menuButton;
  const char* buttonClass;
  const char* back;  // where the Back key leads
};
const BrowserPage kTypes{"r_16Personality", "TypeBrowserButton", "TypeButton", "r_help5"};
const BrowserPage kTemperaments{"r_personality_plus", "TemperamentBrowserButton", "TemperamentButton", "r_help6"};

// A failed ASSERT leaves only this helper, not the test that called it, so the caller goes on from
// whatever screen is up. That is why the tests still check what they find before using it.
void openBrowser(Session& s, const BrowserPage& b) {
  toMenu(s);
  tap(s, b.menuButton);
  ASSERT_EQ(s.rt.currentScreen(), b.screen);
}

// Matches the whole text, not a part of it. The pointer leads into the runtime's draw list, so
// look the text up again after each further frame instead of keeping it.
const TextCmd* textOf(const Session& s, std::string_view t) {
  for (const DrawCmd& c : s.rt.drawList()) {
    if (c.kind == DrawCmd::Kind::Text && c.text.text == t) return &c.text;
  }
  return nullptr;
}

// Searching backwards from position 0 can only match at the very start, so a prefix found further
// inside a text does not count.
bool drewStartingWith(const Session& s, std::string_view prefix) {
  for (const DrawCmd& c : s.rt.drawList()) {
    if (c.kind == DrawCmd::Kind::Text && c.text.text.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// Notes the scale of every browser button as the screen ends: what the buttons were left with.
class ScaleProbe final : public Element {
 public:
  // Holds the caller's vector by reference, so the notes can still be read once the probe's own
  // screen has ended.
  ScaleProbe(const Runtime& rt, std::vector<std::pair<std::string, float>>& out)
      : Element("ScaleProbe"), rt_(rt), out_(out) {}
  // Goes by class name, so one probe serves both browsers. The label is copied along with the
  // scale to name the button in a failure message.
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
  const std::vector<Row> rows{{kTypes, "ENFJ", "INFP"}, {kTemperaments, "SANGUINIS", "PLEGMATIS"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.browser.screen);
    Session s;
    std::vector<std::pair<std::string, float>> scales;
    // The probe has to be among the screen's elements before the session starts, so this test
    // builds and starts the screens itself instead of calling openBrowser.
    auto screens = buildScreens(s.app);
    for (ScreenDef& d : screens) {
      if (d.id == row.browser.screen) {
        d.elements.push_back({[&s, &scales] { return std::make_unique<ScaleProbe>(s.rt, scales); }, 0, 0});
      }
    }
    s.start(std::move(screens));
    // The limit of 200 frames keeps a start that never reaches the menu from hanging the test; the
    // check of the current screen below then fails instead.
    for (int k = 0; k < 200 && s.rt.currentScreen() != "menu"; ++k) s.frame();
    tap(s, row.browser.menuButton);
    ASSERT_EQ(s.rt.currentScreen(), row.browser.screen);
    Element* first = findLabel(s, row.browser.buttonClass, row.first);
    Element* second = findLabel(s, row.browser.buttonClass, row.second);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    s.frame({at(InputEvent::Type::PointerDown, *first)});
    EXPECT_FLOAT_EQ(first->xscale, 1.2f);
    EXPECT_FLOAT_EQ(first->yscale, 1.2f);
    EXPECT_EQ(s.rt.currentScreen(), row.browser.screen) << "a press alone opens nothing";
    // The release changes the screen, so from here on the first button is judged by the probe's
    // notes and no longer through its pointer.
    s.frame({at(InputEvent::Type::PointerUp, *second)});
    EXPECT_EQ(s.rt.currentScreen(), "r_arti");
    EXPECT_EQ(s.app.state.hasil, row.second);
    // Without this an empty list would let the loop below pass with nothing checked.
    ASSERT_FALSE(scales.empty());
    for (const auto& [label, scale] : scales) EXPECT_FLOAT_EQ(scale, 1) << label;
  }
}

TEST(Browsers, AReleaseOverAButtonOpensItsPageWhereverThePressBegan) {
  // Both pairs must have the same type to share a braced list. They do, because std::pair deduces
  // const char* from either literal, whatever its length.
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
  // Press and release arrive in one frame, so the button must handle both without a frame in
  // between.
  s.frame({at(InputEvent::Type::PointerDown, *infp), at(InputEvent::Type::PointerUp, *infp)});
  ASSERT_EQ(s.rt.currentScreen(), "r_arti");
  s.frames(2);
  EXPECT_EQ(s.app.state.hasil, "INFP");
  EXPECT_NE(textOf(s, "INFP"), nullptr);
  // An assertion, not an expectation, since the next line reads through the same pointer.
  ASSERT_NE(findMbtiDescription("INFP"), nullptr);
  EXPECT_NE(textOf(s, findMbtiDescription("INFP")->nickname), nullptr);
  tap(s, "DetailLabelButton");
  ASSERT_EQ(s.rt.currentScreen(), "r_ciri");
  s.frames(2);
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
  const TemperamentDescription* d = findTemperamentDescription("MELANKOLIS");
  ASSERT_NE(d, nullptr);
  EXPECT_NE(textOf(s, d->title), nullptr);
  EXPECT_NE(textOf(s, d->meaning), nullptr);

  tap(s, "DetailLabelButton");
  ASSERT_EQ(s.rt.currentScreen(), "r_ciri");
  s.frames(3);
  int panels = 0;
  // Counting instead of searching makes a second panel fail just as a missing one does.
  for (const auto& e : s.rt.elements()) panels += e->className() == "TemperamentInfoPanel" ? 1 : 0;
  EXPECT_EQ(panels, 1);

  tap(s, "NextArrow");
  ASSERT_EQ(s.rt.currentScreen(), "r_saranDanKerja");
  s.frames(2);
  EXPECT_EQ(s.app.state.hasil, "MELANKOLIS");
  EXPECT_NE(textOf(s, "PROFESI YANG COCOK UNTUK MELANKOLIS"), nullptr);
  EXPECT_NE(textOf(s, d->professions), nullptr);
  // Only the start of the heading is looked for, so it is caught whatever label follows it.
  EXPECT_FALSE(drewStartingWith(s, "SARAN PENGEMBANGAN"));
}

TEST(Browsers, TypeButtonsPressSilentlyTemperamentButtonsClickOncePerPress) {
  {
    Session s;
    openBrowser(s, kTypes);
    // Drops the sounds recorded on the way to the browser, so that only those of the presses below
    // are judged.
    s.audio.calls.clear();
    for (const char* label : {"ENFJ", "INTP", "ISTP"}) {
      Element* b = findLabel(s, "TypeButton", label);
      ASSERT_NE(b, nullptr);
      s.frame({at(InputEvent::Type::PointerDown, *b)});
      // Released away from the buttons, so no page opens and the next label can still be found on
      // this screen.
      s.frame({{InputEvent::Type::PointerUp, 960, 1000}});
    }
    EXPECT_EQ(s.rt.currentScreen(), "r_16Personality");
    // Looks at every recorded call, so a sound other than the button click fails too.
    for (const auto& c : s.audio.calls) EXPECT_NE(c.op, "play") << c.sound;
  }
  {
    Session s;
    openBrowser(s, kTemperaments);
    s.audio.calls.clear();
    int presses = 0;
    // SANGUINIS comes twice, with another button between, so a click that sounded only on a
    // button's first press would be noticed. The count runs on from press to press: 1, 2, 3, 4.
    for (const char* label : {"SANGUINIS", "KOLERIS", "SANGUINIS", "PLEGMATIS"}) {
      Element* b = findLabel(s, "TemperamentButton", label);
      ASSERT_NE(b, nullptr);
      s.frame({at(InputEvent::Type::PointerDown, *b)});
      ++presses;
      EXPECT_EQ(sounds(s, "play", kSndButton), presses) << label;
      s.frames(3);  // held: no more clicks
      s.frame({{InputEvent::Type::PointerUp, 960, 1000}});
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
    const float mid = glyphMiddle(s, FontId::Arti);
    std::vector<Element*> buttons;
    for (const auto& e : s.rt.elements()) {
      if (e->className() == browser.buttonClass) buttons.push_back(e.get());
    }
    ASSERT_FALSE(buttons.empty());
    std::vector<PlacedLine> rest;
    for (const Element* b : buttons) {
      SCOPED_TRACE(b->label());
      const TextCmd* t = textOf(s, b->label());
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->style.font, FontId::Arti);
      EXPECT_EQ(t->style.color, kWhite);
      ASSERT_EQ(t->lines.size(), 1u);
      EXPECT_NEAR(t->lines[0].x + t->lines[0].width / 2, b->x, 0.01);
      // Taking the glyph middle from the baseline gives the height at which the letters are
      // centred, and that is what must meet the button's y, within half a pixel.
      EXPECT_NEAR(t->lines[0].baseline - mid, b->y, 0.5);
      // For a centred caption, 20 px less than the sprite leaves at least 10 px free on either
      // side.
      EXPECT_LE(t->lines[0].width, b->sprite->width - 20) << "the caption stays on its button";
      // Copies are kept in the order of the buttons, so rest[1] belongs to buttons[1] and stays
      // readable after the next frame has drawn.
      rest.push_back(t->lines[0]);
    }
    Element* pressed = buttons[1];
    s.frame({at(InputEvent::Type::PointerDown, *pressed)});
    EXPECT_FLOAT_EQ(pressed->xscale, 1.2f);
    const TextCmd* t = textOf(s, pressed->label());
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->lines.size(), 1u);
    // The button has grown to 1.2 but its caption must not: one 100 px wide at rest would measure
    // 120 if it were scaled along.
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
    // The key stays down for these frames, so a page that acted on the press or on a held key
    // would have left by now.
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
  // Checks the expected list itself: a key repeated both there and on the screen would pass the
  // comparison of labels below.
  EXPECT_EQ(std::set<std::string>(types.begin(), types.end()).size(), 16u);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.browser.screen);
    Session s;
    openBrowser(s, row.browser);
    // A multiset keeps repeats, so two buttons with the same label fail the comparison, as a
    // missing or an extra one does.
    std::multiset<std::string> labels;
    std::vector<const Element*> touchable;
    for (const auto& e : s.rt.elements()) {
      if (e->className() == row.browser.buttonClass) labels.insert(e->label());
      if (e->sprite != nullptr && e->className() != "Background" && e->className() != "Picture") {
        touchable.push_back(e.get());
      }
    }
    EXPECT_EQ(labels, std::multiset<std::string>(row.keys.begin(), row.keys.end()));
    for (std::size_t a = 0; a < touchable.size(); ++a) {
      const Box p = touchable[a]->box();
      EXPECT_GE(p.left, 0);
      EXPECT_LE(p.right, 1920);
      EXPECT_GE(p.top, 0);
      EXPECT_LE(p.bottom, 1080);
      // Starting at a + 1 compares each pair once and never an element with itself.
      for (std::size_t b = a + 1; b < touchable.size(); ++b) {
        const Box q = touchable[b]->box();
        // The comparisons are strict, so boxes that only share an edge do not overlap: one ending
        // at 300 beside one starting at 300 passes.
        const bool overlap = p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom;
        EXPECT_FALSE(overlap) << touchable[a]->className() << " " << touchable[a]->label() << " and "
                              << touchable[b]->className() << " " << touchable[b]->label();
      }
    }
  }
}

}  // namespace
}  // namespace sel
