// The info pages, r_help to the credits: their texts and how each is set on its screen.
#include <gtest/gtest.h>

#include "support.h"

#include <algorithm>
#include <set>

#include "content/content.h"
#include "engine/text_layout.h"
#include "info/info.h"
#include "script/session.h"
#include "shell/screen_ids.h"

namespace sel {
namespace {

using namespace test;

InputEvent key(InputEvent::Type t, Key k) { return {t, 0, 0, k}; }

// --- the info pages ---------------------------------------------------------------------------

// Built on first use, from the screen list.
const std::vector<std::string>& infoScreens() {
  static const std::vector<std::string> pages = infoPageScreens();
  return pages;
}

// Finds a page's drawn text by comparing whole strings in the main pass, so one changed character
// gives null. The pointer leads into the session's draw list and is asked for again after a new
// frame.
const TextCmd* pageText(const Session& s, const std::string& screen) {
  const std::string t = shownInfoText(screen, s.app.config);
  // Without this test an unknown page, whose text is empty, could match any empty text drawn in
  // the main pass.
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
    // The credits are set flush left, not centred; the next test covers them.
    if (screen == screen::kCredits) continue;
    SCOPED_TRACE(screen);
    s.rt.goToScreen(screen);
    s.frame();
    ASSERT_EQ(s.rt.currentScreen(), screen);
    const TextCmd* t = pageText(s, screen);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->style.font, FontId::Arti);
    ASSERT_GE(t->lines.size(), 2u);
    EXPECT_EQ(t->lines.front().text, "") << "the opening empty line is part of the block";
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
  // An ASSERT inside the lambda leaves only the lambda, so a failed check does not stop the test
  // that called it.
  auto check = [](const Session& s) {
    const TextCmd* t = pageText(s, "r_help8");
    ASSERT_NE(t, nullptr);
    std::vector<const PlacedLine*> colons;
    float lastBaseline = -1, widestLabel = 0;
    for (const PlacedLine& l : t->lines) {
      // A row is set in up to two pieces on one baseline: the first piece is the label, a second
      // one the colon with its value. The start value -1 makes the first line count as a new row.
      if (l.baseline != lastBaseline) {
        EXPECT_FLOAT_EQ(l.x, 660) << l.text;
        // Rows without a colon count here too, so the colon column also has to clear the title.
        widestLabel = std::max(widestLabel, l.width);
      } else {
        colons.push_back(&l);
      }
      lastBaseline = l.baseline;
    }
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
    const std::string before = screenBefore(screen::kCredits);
    SCOPED_TRACE("from " + before);
    Session s;
    toMenu(s);
    s.rt.goToScreen(before);
    s.frame();
    ASSERT_NE(pageText(s, before), nullptr);
    tap(s, "NextArrow");
    ASSERT_EQ(s.rt.currentScreen(), screen::kCredits);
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
    // A new session for each page keeps a held key or an answered dialog from reaching the next
    // page.
    Session s;
    toMenu(s);
    s.rt.goToScreen(screen);
    s.frame();
    // No KeyUp is sent with this, so the key counts as held through the frames that follow, until
    // it is released further down.
    s.frame({key(InputEvent::Type::KeyDown, Key::Back)});
    ASSERT_NE(s.rt.dialogs().text(), nullptr);
    EXPECT_EQ(*s.rt.dialogs().text(), "BACK TO MENU ?");
    s.frames(5);  // held
    ASSERT_TRUE(s.rt.dialogs().answer(Dialogs::Button::No));
    s.frames(5);  // still held: no second question
    EXPECT_FALSE(s.rt.dialogs().shown());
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
    EXPECT_EQ(t->rfind("\r\n", 0), 0u);
    EXPECT_GT(decodeUtf8(*t).size(), 20u);
    EXPECT_EQ(decodeUtf8(*t).find(U'\uFFFD'), std::u32string::npos) << "valid UTF-8";
  }
  const std::vector<std::pair<std::string, std::string>> titles{
      {"r_help1", "MBTI (Myer Briggs Type Indicator)"},
      {"r_help6", "PERSONALITY PLUS"},
      {"r_help7", "KOKOLOGY"},
  };
  for (const auto& [screen, title] : titles) {
    const std::string* t = infoText(screen);
    ASSERT_NE(t, nullptr) << screen;
    const auto lines = splitLines(*t);
    ASSERT_GE(lines.size(), 2u) << screen;
    EXPECT_EQ(lines[1], title) << screen;
  }
  ASSERT_NE(infoText("r_help"), nullptr);
  EXPECT_NE(infoText("r_help")->find("SELVARIN"), std::string::npos);
  for (const char* none : {"menu", "r_tes1", "r_help_none"}) EXPECT_EQ(infoText(none), nullptr) << none;
}

TEST(InfoContent, TheCreditsListTheirSixRolesInColumns) {
  const std::string* t = infoText("r_help8");
  ASSERT_NE(t, nullptr);
  ASSERT_GE(t->size(), 2u);
  EXPECT_EQ(t->substr(t->size() - 2), "\r\n") << "the credits end with a break";
  const auto lines = splitLines(*t);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "        CREDIT by");
  const char* roles[] = {"DEVELOPER", "UI DESIGN", "PROGRAMMER", "STREET", "EMAIL/CONTACT", "MUSIC"};
  for (std::size_t k = 0; k < 6; ++k) {
    const std::string& l = lines[k + 2];
    SCOPED_TRACE(l);
    std::string label = roles[k];
    // Labels are padded with blanks to 15 characters: "DEVELOPER" has 9 and gets 6. The colon and
    // a blank follow at 15 and 16, and the value begins at 17 or later, hence the least length of
    // 18.
    label.resize(15, ' ');
    ASSERT_GE(l.size(), 18u);
    EXPECT_EQ(l.substr(0, 15), label);
    EXPECT_EQ(l.substr(15, 2), ": ");
    EXPECT_NE(l.find_first_not_of(' ', 17), std::string::npos) << "a value after the colon";
  }
}

// The contact is a build setting: the credits show the configured one, whatever it is.
TEST(InfoContent, TheCreditsGiveTheContactOfTheBuild) {
  const std::string* stored = infoText("r_help8");
  ASSERT_NE(stored, nullptr);
  // The second contact comes in through the config alone, so a text with the contact fixed in it
  // would fail here.
  for (const char* contact : {SELVARIN_CONTACT, "tim@contoh.example"}) {
    AppConfig config;
    config.contact = contact;
    const auto lines = splitLines(shownInfoText("r_help8", config));
    ASSERT_GE(lines.size(), 7u);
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
    // Laid out apart from the screen, the text gives the number of rows to expect; a row wrapped
    // differently on the screen would change the count of baselines.
    const Layout l = layoutText(s.fonts, FontId::Arti, text, 1200);
    EXPECT_LE(l.width, 1200);
    s.rt.goToScreen(screen);
    s.frame();
    const TextCmd* t = pageText(s, screen);
    ASSERT_NE(t, nullptr);
    std::set<float> rows;  // the credits' rows are set in two pieces
    for (const PlacedLine& p : t->lines) rows.insert(p.baseline);
    ASSERT_EQ(rows.size(), l.lines.size());
    for (const PlacedLine& p : t->lines) {
      // Half the line pitch of 60 goes above and below the middle of the glyphs, so a line's
      // middle has to lie from 30 to 950: 950 + 30 = 980 = 1080 - 100.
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
