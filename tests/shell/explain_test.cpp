// The notes beside the results: how clear each MBTI preference is, the type next door and its
// pages, the explanation behind the round "i" of both result screens, and the words on the card.
#include <gtest/gtest.h>

#include "support.h"

#include "engine/semantics.h"
#include "mbti/clarity.h"
#include "mbti/mbti.h"
#include "shell/explain.h"
#include "shell/share.h"

namespace sel {
namespace {

using namespace test;

InputEvent keyDown(Key k) { return {InputEvent::Type::KeyDown, 0, 0, k}; }
InputEvent keyUp(Key k) { return {InputEvent::Type::KeyUp, 0, 0, k}; }

void press(Session& s, Key k) {
  s.frame({keyDown(k)});
  s.frame({keyUp(k)});
}

// The MBTI result of a run started from the menu, with these counters (I E S N T F J P).
void toResult(Session& s, const std::array<int, 8>& counters) {
  toMenu(s);
  tap(s, "MbtiButton");
  ASSERT_TRUE(s.rt.dialogs().answer(Dialogs::Button::Ok));
  s.frame();
  const char letters[] = "iesntfjp";
  for (std::size_t k = 0; k < 8; ++k) *letterCounter(s.app.state, letters[k]) = counters[k];
  s.rt.goToScreen("r_hasil");
  s.frames(2);
}

int count(const Session& s, std::string_view text) {
  int n = 0;
  for (const DrawCmd& c : s.rt.drawList()) n += c.kind == DrawCmd::Kind::Text && c.text.text == text ? 1 : 0;
  return n;
}

// --- the rules -----------------------------------------------------------------------------------

// The bands at their edges, from either side, and what is no band at all.
TEST(Clarity, TheBandsHoldAtTheirEdgesForEitherSide) {
  struct Row {
    int first, second;
    Clarity clarity;
    const char* word;
  };
  const Row rows[] = {
      {1000, 999, Clarity::Slight, "tipis"},  // reads 50%, yet one side leads
      {59, 41, Clarity::Slight, "tipis"},
      {41, 59, Clarity::Slight, "tipis"},
      {8, 7, Clarity::Slight, "tipis"},  // 53%: the closest a finished test comes
      {60, 40, Clarity::Moderate, "sedang"},
      {74, 26, Clarity::Moderate, "sedang"},
      {4, 11, Clarity::Moderate, "sedang"},  // 73%
      {75, 25, Clarity::Clear, "jelas"},
      {12, 3, Clarity::Clear, "jelas"},  // 80%
      {15, 0, Clarity::Clear, "jelas"},  // 100%
      {0, 15, Clarity::Clear, "jelas"},
      {7, 7, Clarity::Tie, "seimbang"},
      {20, 20, Clarity::Tie, "seimbang"},
      {0, 0, Clarity::None, ""},  // no answers yet: nothing to say
      {-4, 0, Clarity::None, ""},
      {-4, 2, Clarity::Clear, "jelas"},  // a negative counter counts as no answers
  };
  for (const Row& r : rows) {
    for (int d = 0; d < 4; ++d) {
      SCOPED_TRACE(std::to_string(r.first) + " " + std::to_string(r.second) + " dimension " + std::to_string(d));
      AppState st;
      *letterCounter(st, kDimensions[d].first) = r.first;
      *letterCounter(st, kDimensions[d].second) = r.second;
      EXPECT_EQ(dimensionClarity(st, d), r.clarity);
      EXPECT_EQ(clarityWord(dimensionClarity(st, d)), r.word);
      EXPECT_EQ(isThin(r.clarity), r.clarity == Clarity::Slight || r.clarity == Clarity::Tie);
    }
  }
}

TEST(Clarity, TheTypeNextDoorDiffersInThatLetterAlone) {
  struct Row {
    const char* type;
    const char* next[4];
  };
  const Row rows[] = {
      {"ISTJ", {"ESTJ", "INTJ", "ISFJ", "ISTP"}},
      {"ENFP", {"INFP", "ESFP", "ENTP", "ENFJ"}},
  };
  for (const Row& r : rows) {
    for (int d = 0; d < 4; ++d) EXPECT_EQ(neighbourType(r.type, d), r.next[d]) << r.type << " " << d;
  }
  EXPECT_EQ(neighbourType("INFJ", 4), "INFJ");
  EXPECT_EQ(neighbourType("", 0), "");
}

// --- the result screen ---------------------------------------------------------------------------

// 53% I beside 47% E is thin and names ESTJ; 80% is clear and names nobody. A tap opens ESTJ's
// pages as the type browser would, and the run's counters no longer write over it.
TEST(ResultNotes, AThinLetterNamesTheTypeNextDoorWhosePagesOpenFromIt) {
  Session s;
  toResult(s, {8, 7, 12, 3, 12, 3, 12, 3});
  ASSERT_EQ(s.app.state.hasil, "ISTJ");
  EXPECT_TRUE(drew(s, "INTROVERT (I) = 53%"));
  EXPECT_TRUE(drew(s, "EKTROVERT (E) = 47%"));
  EXPECT_EQ(count(s, "tipis"), 1);
  EXPECT_EQ(count(s, "jelas"), 3);
  EXPECT_TRUE(drew(s, "Dekat dengan ESTJ"));
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(find(s, "NeighbourLink", k)->visible, k == 1) << k;
  Element* link = findLabel(s, "NeighbourLink", "ESTJ");
  ASSERT_NE(link, nullptr);
  // The note stands under the I/E bar, between it and the next one.
  EXPECT_GT(link->y, dimensionBarY(150, 0));
  EXPECT_LT(link->box().bottom, dimensionBarY(150, 1) - 25);

  // The chip is a control of the screen, named by its words and what it opens.
  const std::vector<const SemanticNode*> controls = s.rt.semantics().controls();
  EXPECT_TRUE(std::any_of(controls.begin(), controls.end(), [](const SemanticNode* n) {
    return n->name == noteText("neighbour", "name", "ESTJ");
  }));

  tapElement(s, *link);
  s.frames(3);
  EXPECT_EQ(s.rt.currentScreen(), "r_arti");
  EXPECT_EQ(s.app.state.hasil, "ESTJ");
  EXPECT_EQ(s.app.state.play, 0);
  EXPECT_EQ(s.app.state.i, 8) << "the answers stay as they were";
  EXPECT_TRUE(drew(s, "ESTJ"));
  tap(s, "DetailLabelButton");
  s.frame();
  EXPECT_TRUE(drew(s, "CIRI-CIRI ESTJ"));
  // Back leads home from here as it does from a browsed type's pages, without a question.
  press(s, Key::Back);
  s.frame();
  EXPECT_EQ(s.rt.currentScreen(), "menu");
  EXPECT_FALSE(s.rt.dialogs().shown());
}

// A tie names the letter the tie did not go to; the prompt moves the notes with the counters.
TEST(ResultNotes, ATieIsSaidAsOneAndTheNotesFollowTheCounters) {
  Session s;
  toResult(s, {7, 7, 3, 12, 9, 6, 0, 0});
  EXPECT_EQ(s.app.state.hasil, "ENTP");
  EXPECT_EQ(count(s, "seimbang"), 1);
  EXPECT_TRUE(drew(s, "Dekat dengan INTP"));
  EXPECT_TRUE(drew(s, "sedang"));
  EXPECT_EQ(find(s, "NeighbourLink", 4)->visible, false) << "no answers on J and P: no word, no neighbour";
  // The tie's word and the neighbour's chip stand apart on their line.
  const Element* note = find(s, "ClarityNote", 1);
  DrawList words;
  Canvas c(words, s.rt.layouts());
  note->drawLate(c);
  ASSERT_EQ(words.size(), 1u);
  EXPECT_LT(words[0].text.lines.at(0).x + words[0].text.lines.at(0).width, find(s, "NeighbourLink", 1)->box().left - 10);

  s.app.state.i = 14;  // as the counter prompt would set it: 14 against 7 is 67%
  s.frame();
  EXPECT_EQ(s.app.state.hasil, "INTP");
  EXPECT_FALSE(find(s, "NeighbourLink", 1)->visible);
  EXPECT_EQ(count(s, "seimbang"), 0);
}

// --- the explanations ----------------------------------------------------------------------------

struct ExplainCase {
  const char* screen;
  const char* notes;
};
constexpr ExplainCase kExplained[] = {{"r_hasil", "mbti"}, {"r_hasil2", "temperament"}};

void toScreen(Session& s, const ExplainCase& c) {
  if (std::string_view(c.screen) == "r_hasil") return toResult(s, {9, 6, 12, 3, 11, 4, 6, 9});
  toMenu(s);
  s.app.state.jwbC = 26, s.app.state.jwbA = 14;
  s.rt.goToScreen(c.screen);
  s.frames(2);
}

// Each explanation opens by touch and by Enter, closes by OK, by Back (whose release does not
// then leave the result) and by Escape, and keeps the screen and the state as they were.
TEST(Explanation, OpensAndClosesByTouchBackAndKeyboard) {
  for (const ExplainCase& c : kExplained) {
    SCOPED_TRACE(c.screen);
    Session s;
    toScreen(s, c);
    const std::string before = s.app.state.describe();
    const std::string text = noteText(c.notes, "explain");
    const auto shownText = [&] { return s.rt.dialogs().text() ? *s.rt.dialogs().text() : std::string(); };

    tap(s, "ExplainButton");
    s.frame();
    ASSERT_EQ(shownText(), text);
    const auto ok = s.rt.dialogs().buttons().at(0).rect;
    s.frame({{InputEvent::Type::PointerDown, ok.x + ok.w / 2, ok.y + ok.h / 2},
             {InputEvent::Type::PointerUp, ok.x + ok.w / 2, ok.y + ok.h / 2}});
    s.frame();
    EXPECT_FALSE(s.rt.dialogs().shown()) << "OK";

    tap(s, "ExplainButton");
    s.frame();
    ASSERT_TRUE(s.rt.dialogs().shown());
    press(s, Key::Back);
    s.frame();
    EXPECT_FALSE(s.rt.dialogs().shown()) << "Back";
    EXPECT_EQ(s.rt.currentScreen(), c.screen) << "the Back that closed it went no further";

    // By the keyboard: Tab to the control, Enter opens it, Enter (on OK) or Escape closes it.
    const std::string name = noteText(c.notes, "control");
    const auto focusTheControl = [&] {
      for (int k = 0; k < 12; ++k) {
        const SemanticTree& t = s.rt.semantics();
        const SemanticNode* f = t.control(t.focus);
        if (f && f->name == name) return true;
        press(s, Key::Tab);
      }
      return false;
    };
    for (const Key close : {Key::Enter, Key::Escape}) {
      ASSERT_TRUE(focusTheControl()) << name;
      press(s, Key::Enter);
      s.frame();
      ASSERT_EQ(shownText(), text);
      EXPECT_EQ(s.rt.semantics().dialog.at(0).name, spokenText(text));
      press(s, close);
      s.frame();
      EXPECT_FALSE(s.rt.dialogs().shown()) << static_cast<int>(close);
    }
    EXPECT_EQ(s.rt.currentScreen(), c.screen);
    EXPECT_EQ(s.app.state.describe(), before);
  }
}

// The explanation stands inside the message's panel, above its OK button, with the banner's
// strip kept clear as on the result screens.
TEST(Explanation, FitsTheMessagePanel) {
  for (const ExplainCase& c : kExplained) {
    SCOPED_TRACE(c.screen);
    Session s;
    toScreen(s, c);
    tap(s, "ExplainButton");
    s.frame();
    const RectCmd panel = s.rt.dialogs().panel();
    const RectCmd ok = s.rt.dialogs().buttons().at(0).rect;
    int lines = 0;
    for (const DrawCmd& d : s.rt.drawList()) {
      if (d.kind != DrawCmd::Kind::Text || d.pass != Pass::Dialog || d.text.text != noteText(c.notes, "explain")) continue;
      const FontId f = d.text.style.font;
      for (const PlacedLine& l : d.text.lines) {
        ++lines;
        EXPECT_GE(l.x, panel.x + 40);
        EXPECT_LE(l.x + l.width, panel.x + panel.w - 40);
        EXPECT_GE(l.baseline - s.fonts.ascent(f), panel.y + 15);
        EXPECT_LE(l.baseline - s.fonts.descent(f), ok.y - 10);
      }
    }
    EXPECT_GE(lines, 3);
  }
}

// --- the card ------------------------------------------------------------------------------------

TEST(ResultNotes, TheCardCarriesTheClarityWords) {
  Session s;
  toResult(s, {8, 7, 0, 0, 7, 7, 12, 3});
  const ShareCard card = makeCard(s.app, mbtiCard(), s.rt.layouts());
  std::vector<std::string> words;
  for (const DrawCmd& d : card.picture) {
    if (d.kind != DrawCmd::Kind::Text) continue;
    for (const char* w : {"tipis", "sedang", "jelas", "seimbang"}) {
      if (d.text.text == w) words.push_back(w);
    }
  }
  // In the order of the dimensions; S and N have no answers and no word.
  EXPECT_EQ(words, (std::vector<std::string>{"tipis", "seimbang", "jelas"}));
}

}  // namespace
}  // namespace sel
