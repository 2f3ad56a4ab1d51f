// The MBTI test, its result and the description pages, on the recording back end.
#include <gtest/gtest.h>

#include "support.h"

#include <limits>

#include "content/content.h"
#include "mbti/mbti.h"
#include "mbti/scoring_key.h"
#include "script/session.h"
#include "types/descriptions.h"

namespace sel {
namespace {

using namespace test;

void startTest(Session& s) {
  s.start();
  while (s.rt.currentScreen() != "menu") s.frame();
  tap(s, "MbtiButton");
  ASSERT_EQ(s.rt.currentScreen(), "r_tes_mbti");
  // The test opens with a dialog; it is answered here, before an item is tapped. After this helper
  // a test stands on item 1.
  ASSERT_TRUE(s.rt.dialogs().answer(Dialogs::Button::Ok));
  s.frame();
}

TEST(ScoringKey, EachDimensionHasFifteenItemsAndTheBoxesTotalsAreAsDesigned) {
  std::map<char, int> a, b;
  // Each item gives one letter for box A and its opposite for box B, so the two tables mirror each
  // other: s gets 12 from A and 3 from B, n gets 3 and 12, which makes 15 for the pair either way.
  for (const ScoreKey& k : kMbtiScoringKey) {
    ++a[k.a];
    ++b[k.b];
  }
  EXPECT_EQ(a, (std::map<char, int>{{'s', 12}, {'t', 11}, {'i', 9}, {'p', 9}, {'e', 6}, {'j', 6}, {'f', 4}, {'n', 3}}));
  EXPECT_EQ(b, (std::map<char, int>{{'n', 12}, {'f', 11}, {'e', 9}, {'j', 9}, {'i', 6}, {'p', 6}, {'t', 4}, {'s', 3}}));
  const std::string dims[] = {"ie", "sn", "tf", "jp"};
  for (const ScoreKey& k : kMbtiScoringKey) {
    // True for one of the four pairs only if both letters belong to it and differ: i with e
    // passes, i with s or i with i does not.
    const bool samePair = std::any_of(std::begin(dims), std::end(dims), [&](const std::string& d) {
      return d.find(k.a) != std::string::npos && d.find(k.b) != std::string::npos && k.a != k.b;
    });
    EXPECT_TRUE(samePair) << k.a << k.b;
  }
}

TEST(Percentages, RoundToWholeNumbersWithoutClamping) {
  // The percentage is counter * 100 / 15 rounded to the nearest whole: 7 gives 46.67 and so 47, 8
  // gives 53.33 and so 53, 20 gives 133 and -1 gives -7. For the largest int the result needs more
  // than 32 bits, hence `long long`.
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  const std::vector<std::pair<int, long long>> rows{
      {0, 0},    {1, 7},     {2, 13},  {7, 47},  {8, 53}, {14, 93}, {15, 100}, {20, 133}, {-1, -7},
      // The counter prompt can set any int: the percentage is computed without overflow.
      {400000000, 2666666667}, {kMax, 14316557647}, {kMin, -14316557653}};
  for (const auto& [counter, percent] : rows) EXPECT_EQ(letterPercent(counter), percent) << counter;
}

TEST(Percentages, AHugeCounterReadsInFullOnTheResultScreen) {
  Session s;
  toMenu(s);
  s.app.state.i = 400000000;
  s.app.state.p = std::numeric_limits<int>::max();
  s.rt.goToScreen("r_hasil");
  s.frame();
  EXPECT_TRUE(drew(s, "INTROVERT (I) = 2666666667%"));
  EXPECT_TRUE(drew(s, "PERCEIVING (P) = 14316557647%"));
}

struct RunCase {
  char box;  // 'A', 'B' or 'x' (alternating)
  const char* type;
  std::vector<std::string> lines;
};

TEST(MbtiRun, AnsweringEveryItemGivesItsTypeAndPercentages) {
  // The percentages follow from the key's totals out of 15. Box A throughout gives i 9, s 12, t 11
  // and p 9, that is 60, 80, 73 and 60 percent and the type ISTP; box B gives the mirror image.
  const std::vector<RunCase> rows{
      {'A', "ISTP", {"INTROVERT (I) = 60%", "EKTROVERT (E) = 40%", "SENSING (S) = 80%", "INTUITION (N) = 20%",
                     "THINGKING (T) = 73%", "FEELING (F) = 27%", "JUDGING (J) = 40%", "PERCEIVING (P) = 60%"}},
      {'B', "ENFJ", {"INTROVERT (I) = 40%", "EKTROVERT (E) = 60%", "SENSING (S) = 20%", "INTUITION (N) = 80%",
                     "THINGKING (T) = 27%", "FEELING (F) = 73%", "JUDGING (J) = 60%", "PERCEIVING (P) = 40%"}},
  };
  for (const RunCase& row : rows) {
    SCOPED_TRACE(row.type);
    Session s;
    startTest(s);
    EXPECT_TRUE(s.audio.isPlaying(kSndTestMusic));
    for (int item = 1; item <= 60; ++item) {
      ASSERT_EQ(s.rt.currentScreen(), "r_tes_mbti") << "item " << item;
      ASSERT_TRUE(drew(s, "Pernyataan " + std::to_string(item)));
      tap(s, row.box == 'A' ? "MbtiAnswerBoxA" : "MbtiAnswerBoxB");
    }
    // The 60th answer leads on by itself, and the frame it came in already shows the result:
    // the result element derives the type as the screen starts, before anything is drawn.
    EXPECT_EQ(s.rt.currentScreen(), "r_hasil");
    EXPECT_EQ(s.app.state.hasil, row.type);
    EXPECT_TRUE(drew(s, row.type)) << "the type in the result screen's first frame";
    EXPECT_FALSE(s.audio.isPlaying(kSndTestMusic));
    s.frame();
    EXPECT_EQ(s.app.state.hasil, row.type);
    const AppState& st = s.app.state;
    EXPECT_EQ(st.i + st.e, 15);
    EXPECT_EQ(st.s + st.n, 15);
    EXPECT_EQ(st.t + st.f, 15);
    EXPECT_EQ(st.j + st.p, 15);
    // The eight lines, 64 apart from the panel's own height down, then the type 530 below the
    // first, each centred on the screen's middle; what is drawn is compared, where it stands.
    const Element* panel = find(s, "MbtiResultPanel");
    ASSERT_NE(panel, nullptr);
    // Turns a baseline into the height of the glyphs' middle; the font is passed in because the
    // lines and the type use different ones.
    const auto centreOf = [&s](const PlacedLine& l, FontId f) {
      return l.baseline - (s.fonts.ascent(f) + s.fonts.descent(f)) / 2;
    };
    std::vector<std::string> drawn;
    for (const DrawCmd& c : s.rt.drawList()) {
      // The menu button's label is drawn in the same pass and is left out, so the list holds the
      // result's own nine texts.
      if (c.kind == DrawCmd::Kind::Text && c.pass == Pass::Overlay && c.text.text != "MENU") drawn.push_back(c.text.text);
    }
    std::vector<std::string> expected = row.lines;
    expected.push_back(row.type);
    EXPECT_EQ(drawn, expected) << "the lines in their order, then the type";
    for (std::size_t k = 0; k < expected.size(); ++k) {
      SCOPED_TRACE(expected[k]);
      const bool type = k == row.lines.size();
      const FontId font = type ? FontId::Big : FontId::Soal;
      const float want = panel->y + (type ? 530 : 64 * static_cast<float>(k));
      int found = 0;
      for (const DrawCmd& c : s.rt.drawList()) {
        if (c.kind != DrawCmd::Kind::Text || c.text.text != expected[k] || c.pass != Pass::Overlay) continue;
        ++found;
        EXPECT_EQ(c.text.style.font, font);
        ASSERT_EQ(c.text.lines.size(), 1u);
        EXPECT_NEAR(c.text.lines[0].x + c.text.lines[0].width / 2, 960, 0.01);
        EXPECT_NEAR(centreOf(c.text.lines[0], font), want, 0.01);
      }
      EXPECT_EQ(found, 1);
    }
  }
}

// Each statement stands centred on its box, wherever the screen's layout put the boxes.
TEST(MbtiRun, TheStatementsStandOnTheirBoxes) {
  Session s;
  startTest(s);
  const auto& items = mbtiStatements();
  const float glyphMiddle = (s.fonts.ascent(FontId::Soal) + s.fonts.descent(FontId::Soal)) / 2;
  // The first, a middle and the last item; writing `soal` is enough, as the screen reads it in the
  // next frame.
  for (const int item : {1, 30, 60}) {
    SCOPED_TRACE("item " + std::to_string(item));
    s.app.state.soal = item;
    s.frame();
    const StatementPair& pair = items[static_cast<std::size_t>(item - 1)];
    for (const auto& [cls, text] : {std::pair{"MbtiAnswerBoxA", &pair.a}, std::pair{"MbtiAnswerBoxB", &pair.b}}) {
      const Element* box = find(s, cls);
      ASSERT_NE(box, nullptr);
      int found = 0;
      for (const DrawCmd& c : s.rt.drawList()) {
        if (c.kind != DrawCmd::Kind::Text || c.text.text != *text) continue;
        ++found;
        // A statement may run over several lines, so the middle is taken between the first and
        // last baseline and then moved to the glyphs' middle.
        const float mid = (c.text.lines.front().baseline + c.text.lines.back().baseline) / 2 - glyphMiddle;
        EXPECT_NEAR(mid, box->y, 0.5) << cls;
        for (const PlacedLine& l : c.text.lines) EXPECT_NEAR(l.x + l.width / 2, box->x, 0.01) << l.text;
      }
      EXPECT_EQ(found, 1) << cls;
    }
  }
}

// Whatever the answers, each dimension's two counters add up to its 15 items.
TEST(MbtiRun, RandomCompleteRunsSumToFifteenPerDimension) {
  for (unsigned seed : {1u, 7u, 42u}) {
    Session s;
    startTest(s);
    unsigned x = seed;
    for (int item = 1; item <= 60; ++item) {
      // Unsigned arithmetic wraps by definition, so the product may overflow. The choice uses bit
      // 16 because the lowest bits of such a generator repeat after a few steps; the very lowest
      // only alternates.
      x = x * 1103515245u + 12345u;
      tap(s, (x >> 16) & 1 ? "MbtiAnswerBoxA" : "MbtiAnswerBoxB");
    }
    s.frame();
    ASSERT_EQ(s.rt.currentScreen(), "r_hasil") << seed;
    const AppState& st = s.app.state;
    EXPECT_EQ(st.i + st.e, 15);
    EXPECT_EQ(st.s + st.n, 15);
    EXPECT_EQ(st.t + st.f, 15);
    EXPECT_EQ(st.j + st.p, 15);
  }
}

TEST(MbtiRun, PressOnAReleasedOverBCountsAsBAndRestoresBoth) {
  Session s;
  startTest(s);
  Element* a = find(s, "MbtiAnswerBoxA");
  Element* b = find(s, "MbtiAnswerBoxB");
  s.frame({at(InputEvent::Type::PointerDown, *a)});
  EXPECT_FLOAT_EQ(a->xscale, 1.6f);
  EXPECT_EQ(a->tint, kGreen);
  s.frame({at(InputEvent::Type::PointerUp, *b)});
  // Item 1 gives p for box A and j for box B, so j = 1 with p = 0 shows that the place of the
  // release decides.
  EXPECT_EQ(s.app.state.j, 1) << "item 1, box B";
  EXPECT_EQ(s.app.state.p, 0);
  EXPECT_EQ(s.app.state.soal, 2);
  // Both boxes have to be back at 1.5 and white, the pressed one included, although the release
  // came over the other.
  for (const Element* box : {a, b}) {
    EXPECT_FLOAT_EQ(box->xscale, 1.5f);
    EXPECT_FLOAT_EQ(box->yscale, 1.5f);
    EXPECT_EQ(box->tint, kWhite);
  }
}

TEST(MbtiRun, BackAsksOnceAndNoKeepsTheItemYesGoesHome) {
  Session s;
  startTest(s);
  tap(s, "MbtiAnswerBoxA");
  tap(s, "MbtiAnswerBoxB");
  const AppState before = s.app.state;
  s.frame({{InputEvent::Type::KeyDown, 0, 0, Key::Back}});
  ASSERT_NE(s.rt.dialogs().text(), nullptr);
  EXPECT_EQ(*s.rt.dialogs().text(), "BACK TO MENU ?");
  ASSERT_TRUE(s.rt.dialogs().answer(Dialogs::Button::No));
  s.frames(10);  // still held: no second question
  EXPECT_FALSE(s.rt.dialogs().shown());
  s.frame({{InputEvent::Type::KeyUp, 0, 0, Key::Back}});
  EXPECT_EQ(s.rt.currentScreen(), "r_tes_mbti");
  EXPECT_EQ(s.app.state.soal, before.soal);
  EXPECT_EQ(s.app.state.p, before.p);
  EXPECT_EQ(s.app.state.e, before.e);

  // Press and release in one frame count as a new press, now that the held key was let go.
  s.frame({{InputEvent::Type::KeyDown, 0, 0, Key::Back}, {InputEvent::Type::KeyUp, 0, 0, Key::Back}});
  ASSERT_TRUE(s.rt.dialogs().answer(Dialogs::Button::Yes));
  s.frame();
  EXPECT_EQ(s.rt.currentScreen(), "menu");
  EXPECT_EQ(s.app.state.soal, 1);
  EXPECT_EQ(s.app.state.p + s.app.state.e, 0);
  EXPECT_FALSE(s.audio.isPlaying(kSndTestMusic));
  EXPECT_TRUE(s.audio.isPlaying(kSndMenuMusic));
}

TEST(MbtiResult, DerivationIsStrictAndOnlyWhilePlayIsOne) {
  struct Row {
    int i, e, s, n, t, f, j, p, play;
    const char* hasilBefore;
    const char* hasilAfter;
  };
  // The first letter of a pair needs strictly more: i over e, s over n, t over f, j over p. With
  // all counters 0 that gives E, N, F and P. The last row has `play` 0, so the counters are
  // ignored and the stored type stays.
  const std::vector<Row> rows{
      {7, 7, 0, 0, 0, 0, 8, 7, 1, "", "ENFJ"},  // a tie goes to E, N, F; 8 over 7 gives J
      {0, 0, 0, 0, 0, 0, 0, 0, 1, "", "ENFP"},
      {9, 6, 12, 3, 11, 4, 6, 9, 1, "", "ISTP"},
      {9, 6, 12, 3, 11, 4, 6, 9, 0, "INFP", "INFP"},  // a browser's choice stays
  };
  for (const Row& r : rows) {
    Session s;
    s.start();
    while (s.rt.currentScreen() != "menu") s.frame();
    s.rt.goToScreen("r_hasil");
    s.frame();
    // Values are written after the screen's first frame, so the next frame has to derive the type
    // from them; what entering the screen left in `hasil` is overwritten.
    AppState& st = s.app.state;
    st.i = r.i, st.e = r.e, st.s = r.s, st.n = r.n, st.t = r.t, st.f = r.f, st.j = r.j, st.p = r.p;
    st.play = r.play;
    st.hasil = r.hasilBefore;
    s.frame();
    EXPECT_EQ(st.hasil, r.hasilAfter);
  }
}

TEST(DescriptionPages, EachPageShowsItsTextsForEachKindOfKey) {
  struct Row {
    const char* screen;
    const char* hasil;
    std::vector<std::string> shown;
    int panels;
  };
  // A four-letter type and a temperament name show different things: KOLERIS on r_ciri has a panel
  // and no text. An empty key draws nothing, and neither does "koleris", since keys are matched
  // with their case.
  const std::vector<Row> rows{
      {"r_arti", "INTJ", {"INTJ", "DIKENAL SEBAGAI", "The Scientists (Ahli Keilmuan) & Mastermind (Pengatur)"}, 0},
      {"r_ciri", "INTJ", {"CIRI-CIRI INTJ"}, 0},
      {"r_saranDanKerja", "INTJ", {"SARAN PENGEMBANGAN INTJ", "PROFESI YANG COCOK UNTUK INTJ"}, 0},
      {"r_arti", "KOLERIS", {"Koleris Kuat ( Ekstrovert \xE2\x80\x93 Pelaku \xE2\x80\x93 Optimis )  "}, 0},
      {"r_ciri", "KOLERIS", {}, 1},
      {"r_saranDanKerja", "SANGUINIS", {"PROFESI YANG COCOK UNTUK SANGUINIS"}, 0},
      {"r_arti", "", {}, 0},
      {"r_ciri", "", {}, 0},
      {"r_arti", "koleris", {}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.screen) + " " + row.hasil);
    Session s;
    s.start();
    while (s.rt.currentScreen() != "menu") s.frame();
    s.app.state.hasil = row.hasil;
    s.rt.goToScreen(row.screen);
    s.frames(5);
    for (const std::string& t : row.shown) EXPECT_TRUE(drew(s, t)) << t;
    int pageTexts = 0;
    for (const DrawCmd& c : s.rt.drawList()) {
      pageTexts += c.kind == DrawCmd::Kind::Text && c.pass == Pass::Overlay && c.text.text != "MENU" ? 1 : 0;
    }
    // Only an empty list fixes the number of texts; otherwise the page may draw more than the row
    // names.
    if (row.shown.empty()) {
      EXPECT_EQ(pageTexts, 0);
    }
    int panels = 0;
    for (const auto& e : s.rt.elements()) panels += e->className() == "TemperamentInfoPanel" ? 1 : 0;
    EXPECT_EQ(panels, row.panels);
    if (row.panels == 1) {
      const Element* p = find(s, "TemperamentInfoPanel");
      EXPECT_FLOAT_EQ(p->x, 960);
      EXPECT_FLOAT_EQ(p->y, 540);
    }
    if (std::string(row.hasil) == "SANGUINIS") {
      EXPECT_FALSE(drew(s, "SARAN PENGEMBANGAN SANGUINIS"));
    }
  }
}

TEST(DescriptionPages, TheInfpProfessionsHeadingStandsThirtyLower) {
  // Gives the baseline of the heading's first line, or -1 if it was not drawn. The assert below
  // catches that for INFJ, and for INFP the difference would then be far from 30.
  auto headingTop = [](const char* key) {
    Session s;
    s.start();
    while (s.rt.currentScreen() != "menu") s.frame();
    s.app.state.hasil = key;
    s.rt.goToScreen("r_saranDanKerja");
    s.frames(2);
    for (const DrawCmd& c : s.rt.drawList()) {
      if (c.kind == DrawCmd::Kind::Text && c.text.text == std::string("PROFESI YANG COCOK UNTUK ") + key) {
        return c.text.lines[0].baseline;
      }
    }
    return -1.f;
  };
  const float infj = headingTop("INFJ");
  ASSERT_GT(infj, 0);
  EXPECT_NEAR(headingTop("INFP") - infj, 30, 0.01);
}

}  // namespace
}  // namespace sel

namespace sel {
namespace {

using namespace test;

// A counter the prompt set to the largest int stays there on the next answer instead of wrapping.
TEST(MbtiRun, ACounterAtTheLargestIntDoesNotWrap) {
  Session s;
  startTest(s);
  s.app.state.p = std::numeric_limits<int>::max();
  tap(s, "MbtiAnswerBoxA");  // item 1, box A: p
  // One more than this would overflow a signed int, which C++ leaves undefined, so the counter has
  // to stop at the limit.
  EXPECT_EQ(s.app.state.p, std::numeric_limits<int>::max());
  // The item moved on, so the answer was taken and the unchanged counter is not owed to a missed
  // tap.
  EXPECT_EQ(s.app.state.soal, 2);
}

}  // namespace
}  // namespace sel
