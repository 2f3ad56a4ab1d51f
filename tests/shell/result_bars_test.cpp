// The bars of the results, the tests' progress, the page indicator and the result cards: their
// values for any counter, that they cover nothing the screens already place, and what the
// cards carry to the platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>

#include "kokology/kokology.h"
#include "mbti/mbti.h"
#include "mbti/scoring_key.h"
#include "shell/indicators.h"
#include "shell/result_bars.h"
#include "support.h"
#include "temperament/temperament.h"

namespace sel {
namespace {

using test::find;
using test::toMenu;

// --- the rules ----------------------------------------------------------------------------------

TEST(ResultBars, ADimensionSplitsItsTwoCountersForAnyValue) {
  struct Row {
    long long first, second;
    double share;
    Side stronger;
  };
  const Row rows[] = {
      {9, 6, 0.6, Side::First},          // a complete test: the share is the percentage
      {7, 8, 7.0 / 15, Side::Second},    // a near tie still shows which side leads
      {7, 7, 0.5, Side::Neither},        // a tie marks neither side
      {15, 0, 1.0, Side::First},         // 100 and 0 percent
      {0, 15, 0.0, Side::Second},
      {0, 0, 0.5, Side::Neither},        // no answers at all: the middle
      {-5, 3, 0.0, Side::Second},        // a negative counter counts as none
      {-5, -2, 0.5, Side::Neither},
      {INT_MAX, INT_MAX, 0.5, Side::Neither},  // no overflow near the limit
      {INT_MAX, 0, 1.0, Side::First},
      {INT_MIN, INT_MAX, 0.0, Side::Second},
      {20, 5, 0.8, Side::First},         // counters above 15, as the prompt can set
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.first) + " " + std::to_string(r.second));
    const Split s = splitOf(r.first, r.second);
    EXPECT_NEAR(s.first, r.share, 1e-12);
    EXPECT_EQ(s.stronger, r.stronger);
    EXPECT_GE(splitPercent(s), 0);
    EXPECT_LE(splitPercent(s), 100);
  }
}

// After a complete test each bar's split is the percentage on its lines.
TEST(ResultBars, AfterACompleteTestTheSplitMatchesThePrintedPercentages) {
  for (int a = 0; a <= 15; ++a) {
    EXPECT_EQ(splitPercent(splitOf(a, 15 - a)), letterPercent(a)) << a;
  }
}

TEST(ResultBars, TemperamentSharesAreOfTheAnswersGiven) {
  struct Row {
    std::array<int, 4> counts;
    std::array<double, 4> shares;
  };
  const Row rows[] = {
      {{40, 0, 0, 0}, {1, 0, 0, 0}},
      {{16, 8, 8, 8}, {0.4, 0.2, 0.2, 0.2}},
      {{10, 10, 10, 10}, {0.25, 0.25, 0.25, 0.25}},
      {{0, 0, 0, 0}, {0, 0, 0, 0}},                    // nothing answered: empty bars
      {{-3, 2, 2, 0}, {0, 0.5, 0.5, 0}},               // a negative count is none
      {{INT_MAX, INT_MAX, 0, 0}, {0.5, 0.5, 0, 0}},
  };
  for (const Row& r : rows) {
    const auto s = sharesOf(r.counts);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(s[k], r.shares[k], 1e-12) << r.counts[0] << " " << k;
  }
  // After a whole test a share is the line's percentage.
  for (int c = 0; c <= 40; c += 2) EXPECT_EQ(std::lround(sharesOf({c, 40 - c, 0, 0})[0] * 100), temperamentPercent(c));
}

TEST(ResultBars, ProgressIsTheItemOnShowOutOfTheTest) {
  struct Row {
    int n, total;
    double fraction;
  };
  const Row rows[] = {{1, 60, 1.0 / 60}, {30, 60, 0.5}, {60, 60, 1}, {61, 60, 1}, {0, 60, 0},
                      {-4, 40, 0},       {INT_MAX, 21, 1}, {INT_MIN, 21, 0}, {21, 21, 1}, {5, 0, 0}};
  for (const Row& r : rows) EXPECT_DOUBLE_EQ(progressOf(r.n, r.total), r.fraction) << r.n << " / " << r.total;
}

// --- on the screens -----------------------------------------------------------------------------

// The label shows the same number as the heading, whatever `soal` holds, on each of the tests.
TEST(TestProgressLabel, ShowsTheHeadingsNumberOutOfTheTest) {
  struct Row {
    const char* screen;
    int soal;
    const char* label;
  };
  const Row rows[] = {{"r_tes_mbti", 1, "1 / 60"},     {"r_tes_mbti", 37, "37 / 60"},
                      {"r_tes1", 40, "40 / 40"},       {"r_tes1", 1, "1 / 40"},
                      {"r_kokologi_tes", 4, "4 / 21"},   {"r_kokologi_tes", 21, "21 / 21"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.screen);
    Session s;
    toMenu(s);
    s.rt.goToScreen(r.screen);
    s.frame();
    s.app.state.soal = r.soal;
    s.frame();
    EXPECT_TRUE(test::drew(s, "Pernyataan " + std::to_string(r.soal)));
    EXPECT_TRUE(test::drew(s, r.label));
  }
}

struct Scene {
  const char* screen;
  std::string hasil;
  int letters[8];
  int counts[4];
  int soal, jawab;
};

// Every screen that gains something, in states that stretch it: long lines from huge counters,
// the longest nickname and title, a three-answer story.
std::vector<Scene> scenes() {
  return {
      {"r_tes_mbti", "", {}, {}, 60, 0},
      {"r_tes1", "", {}, {}, 40, 0},
      {"r_kokologi_tes", "", {}, {}, 21, 0},
      {"r_kokologi_tes", "", {}, {}, 12, 0},
      {"r_hasil", "ISTJ", {9, 6, 12, 3, 11, 4, 6, 9}, {}, 1, 0},
      {"r_hasil", "ENFP", {INT_MIN, INT_MAX, -2147483647, INT_MAX, INT_MAX, INT_MAX, 0, 0}, {}, 1, 0},
      {"r_hasil2", "KOLERIS", {}, {8, 18, 9, 5}, 41, 0},
      {"r_hasil2", "", {}, {10, 10, 10, 10}, 41, 0},
      {"r_hasil3", "", {}, {}, 9, 4},
      {"r_arti", "ISTJ", {}, {}, 1, 0},
      {"r_arti", "MELANKOLIS", {}, {}, 1, 0},
      {"r_ciri", "KOLERIS", {}, {}, 1, 0},
      {"r_ciri", "INFP", {}, {}, 1, 0},
      {"r_saranDanKerja", "INFP", {}, {}, 1, 0},
      {"r_saranDanKerja", "ENTJ", {}, {}, 1, 0},
  };
}

void enter(Session& s, const Scene& sc) {
  toMenu(s);
  s.rt.goToScreen(sc.screen);
  s.frame();
  AppState& st = s.app.state;
  st.hasil = sc.hasil;
  st.play = 0;
  const char letters[] = "iesntfjp";
  for (int k = 0; k < 8; ++k) *letterCounter(st, letters[k]) = sc.letters[k];
  st.jwbA = sc.counts[0], st.jwbB = sc.counts[1], st.jwbC = sc.counts[2], st.jwbD = sc.counts[3];
  st.soal = sc.soal;
  st.jawab = sc.jawab;
  s.frames(2);
}

bool overlaps(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::vector<Box> boxesOf(const Session& s, const DrawList& list) {
  std::vector<Box> out;
  for (const DrawCmd& c : list) {
    if (c.kind == DrawCmd::Kind::Rect) out.push_back({c.rect.x, c.rect.y, c.rect.x + c.rect.w, c.rect.y + c.rect.h});
    if (c.kind != DrawCmd::Kind::Text) continue;
    const FontId f = c.text.style.font;
    for (const PlacedLine& l : c.text.lines) {
      if (l.text.find_first_not_of(' ') == std::string::npos) continue;
      out.push_back({l.x, l.baseline - s.fonts.ascent(f) * 0.75f, l.x + l.width, l.baseline - s.fonts.descent(f)});
    }
  }
  return out;
}

constexpr std::string_view kAdded[] = {"TestProgress", "PageIndicator", "ShareButton", "ClarityNote", "NeighbourLink",
                                       "ExplainButton"};

bool added(std::string_view cls) {
  return std::find(std::begin(kAdded), std::end(kAdded), cls) != std::end(kAdded);
}

// What the new elements and the result elements' bars draw stays off every text of the frame
// that is not theirs, off every control, inside the screen and above the banner's strip.
TEST(AddedViews, CoverNoTextNoControlAndNotTheBannerStrip) {
  for (const Scene& sc : scenes()) {
    SCOPED_TRACE(std::string(sc.screen) + " " + sc.hasil);
    Session s;
    enter(s, sc);
    // The new views' own drawing, pass by pass as the frame draws them.
    DrawList mine;
    Canvas c(mine, s.rt.layouts());
    std::vector<Box> controls;
    for (const auto& e : s.rt.elements()) {
      if (added(e->className())) {
        if (!e->visible) continue;
        e->drawMain(c);
        e->drawLate(c);
        e->drawOverlay(c);
      } else if (e->sprite && e->className() != "Background" && e->className() != "Picture" && e->visible &&
                 e->className() != "TemperamentInfoPanel") {
        controls.push_back(e->box());
      }
    }
    // The bars: what a result element draws beyond its texts.
    for (const DrawCmd& d : s.rt.drawList()) {
      if (d.kind == DrawCmd::Kind::Rect && d.pass != Pass::Dialog) mine.push_back(d);
    }
    std::vector<Box> theirs;
    for (const DrawCmd& d : s.rt.drawList()) {
      if (d.kind != DrawCmd::Kind::Text || d.pass == Pass::Dialog) continue;
      const bool own = std::any_of(mine.begin(), mine.end(), [&](const DrawCmd& m) {
        return m.kind == d.kind && m.text == d.text;
      });
      if (own) continue;
      const std::string& t = d.text.text;
      if (t.size() == 1 && std::isupper(static_cast<unsigned char>(t[0]))) continue;  // a bar's letter
      DrawList one{d};
      for (const Box& b : boxesOf(s, one)) theirs.push_back(b);
    }
    const auto mineBoxes = boxesOf(s, mine);
    ASSERT_FALSE(mineBoxes.empty());
    for (const Box& m : mineBoxes) {
      EXPECT_GE(m.left, 0);
      EXPECT_LE(m.right, 1920);
      EXPECT_GE(m.top, 0);
      EXPECT_LE(m.bottom, 1080 - 110);
      for (const Box& t : theirs) {
        EXPECT_FALSE(overlaps(m, t)) << "a drawing at " << m.left << "," << m.top << " covers a text at " << t.left
                                     << "," << t.top;
      }
    }
    for (const auto& e : s.rt.elements()) {
      if (!added(e->className()) || !e->visible) continue;
      for (const Box& b : controls) EXPECT_FALSE(overlaps(e->box(), b)) << e->className();
    }
  }
}

// The bars of the MBTI result stay off its lines even with the widest percentages.
TEST(AddedViews, TheMbtiBarsFollowTheCounters) {
  Session s;
  toMenu(s);
  s.rt.goToScreen("r_hasil");
  s.frame();
  AppState& st = s.app.state;
  st.i = 9, st.e = 6;  // a clear I
  st.s = 7, st.n = 8;  // a near tie, N ahead
  st.t = 7, st.f = 7;  // a tie
  st.j = -3, st.p = 0;
  s.frame();
  // A marked letter stands white in its disc; an unmarked one in slate.
  const auto letterColour = [&](const char* letter) {
    for (const DrawCmd& c : s.rt.drawList()) {
      if (c.kind == DrawCmd::Kind::Text && c.text.text == letter) return c.text.style.color;
    }
    return 0x123456u;
  };
  EXPECT_EQ(letterColour("I"), kWhite);
  EXPECT_EQ(letterColour("E"), kSlate);
  EXPECT_EQ(letterColour("N"), kWhite);
  EXPECT_EQ(letterColour("S"), kSlate);
  EXPECT_EQ(letterColour("T"), kSlate);
  EXPECT_EQ(letterColour("F"), kSlate);
  EXPECT_EQ(letterColour("J"), kSlate);
  EXPECT_EQ(letterColour("P"), kSlate);
  EXPECT_TRUE(test::drew(s, "JUDGING (J) = -20%")) << "the lines stay as they are";
}

// The description pages say which of the three is on show: a dot for each page, only the one on
// show filled, and "N / 3".
TEST(AddedViews, ThePageIndicatorHasADotForEachPageAndFillsItsOwn) {
  const char* pages[] = {"r_arti", "r_ciri", "r_saranDanKerja"};
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(pages[page - 1]);
    Session s;
    enter(s, {pages[page - 1], "INFP", {}, {}, 1, 0});
    const Element* indicator = find(s, "PageIndicator");
    ASSERT_NE(indicator, nullptr);
    DrawList list;
    Canvas c(list, s.rt.layouts());
    indicator->drawLate(c);
    std::vector<RectCmd> dots;  // the round marks smaller than the pill's height
    for (const DrawCmd& d : list) {
      if (d.kind == DrawCmd::Kind::Rect && d.rect.w == d.rect.h && d.rect.w < kIndicatorHeight / 2) dots.push_back(d.rect);
    }
    std::sort(dots.begin(), dots.end(), [](const RectCmd& a, const RectCmd& b) { return a.x < b.x; });
    ASSERT_EQ(dots.size(), 3u);
    for (std::size_t k = 0; k < dots.size(); ++k) {
      EXPECT_EQ(dots[k].alpha == 1.f, static_cast<int>(k) + 1 == page) << "dot " << k + 1;
      if (k > 0) {
        EXPECT_GT(dots[k].x, dots[k - 1].x + dots[k - 1].w) << "dots apart";
      }
    }
    EXPECT_TRUE(test::drew(s, std::to_string(page) + " / 3"));
  }
}

// --- the cards ----------------------------------------------------------------------------------

bool cardDrew(const ShareCard& card, const std::string& text) {
  for (const DrawCmd& c : card.picture) {
    if (c.kind != DrawCmd::Kind::Text) continue;
    if (c.text.text == text) return true;
    for (const PlacedLine& l : c.text.lines) {
      if (l.text == text) return true;
    }
  }
  return false;
}

const ShareCard& shareOn(Session& s, const Scene& sc) {
  enter(s, sc);
  test::tap(s, "ShareButton");
  EXPECT_EQ(s.sharing.cards.size(), 1u);
  return s.sharing.cards.back();
}

TEST(ResultCards, CarryTheResultItsNicknameTheBarsAndTheAppsName) {
  struct Row {
    Scene scene;
    std::vector<std::string> texts;
    std::string fileName;
  };
  const std::vector<Row> rows{
      {{"r_hasil", "INFJ", {9, 6, 3, 12, 7, 8, 15, 0}, {}, 1, 0},
       {"SELVARIN", "Hasil Tes MBTI", "INFJ", "The Protectors (Pelindung) & Counselor (Penasihat)",
        "Introvert (I) 60%", "Ekstrovert (E) 40%", "Intuition (N) 80%", "Thinking (T) 47%", "Feeling (F) 53%",
        "Judging (J) 100%", "Perceiving (P) 0%", "Kenali kepribadian Anda bersama SELVARIN"},
       "SELVARIN-MBTI-INFJ"},
      {{"r_hasil2", "KOLERIS", {}, {8, 18, 9, 5}, 41, 0},
       {"SELVARIN", "Hasil Tes Personality Plus", "KOLERIS", "Koleris Kuat ( Ekstrovert \xE2\x80\x93 Pelaku \xE2\x80\x93 Optimis )",
        "Sanguinis", "20%", "45%", "23%", "13%"},
       "SELVARIN-KOLERIS"},
      {{"r_hasil2", "", {}, {15, 15, 5, 5}, 41, 0},
       {"Dua temperamen atau lebih sama kuatnya", "38%", "13%"},
       "SELVARIN-TEMPERAMEN"},
      {{"r_hasil3", "", {}, {}, 7, 2},
       {"SELVARIN", "Hasil Kokology", "Pernyataan 7 dari 21", "Jawaban saya", *&kokologyStory(7)->answers[1]},
       "SELVARIN-Kokology-7"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.scene.screen) + " " + r.scene.hasil);
    Session s;
    const ShareCard& card = shareOn(s, r.scene);
    EXPECT_FLOAT_EQ(card.width, kCardWidth);
    EXPECT_FLOAT_EQ(card.height, kCardHeight);
    EXPECT_EQ(card.fileName, r.fileName);
    for (const std::string& t : r.texts) EXPECT_TRUE(cardDrew(card, t)) << t;
    EXPECT_FALSE(s.rt.dialogs().shown()) << "a card handed to a share sheet needs no message";
  }
}

// The filled part of each bar that starts at `left`, top to bottom.
std::vector<RectCmd> barFills(const DrawList& list, float left, float height, std::uint32_t track) {
  std::vector<RectCmd> out;
  for (const DrawCmd& d : list) {
    if (d.kind == DrawCmd::Kind::Rect && d.rect.x == left && d.rect.h == height && d.rect.color != track) {
      out.push_back(d.rect);
    }
  }
  std::sort(out.begin(), out.end(), [](const RectCmd& a, const RectCmd& b) { return a.y < b.y; });
  return out;
}

// The temperaments top to bottom, by where the text that names each stands (the whole text,
// or its start).
std::vector<std::size_t> rowsOfNames(const DrawList& list, const std::array<std::string, 4>& names, bool whole) {
  std::vector<std::pair<float, std::size_t>> found;
  for (const DrawCmd& d : list) {
    for (std::size_t k = 0; k < 4; ++k) {
      const std::string& t = d.text.text;
      if (d.kind == DrawCmd::Kind::Text && (whole ? t == names[k] : t.rfind(names[k], 0) == 0) && !d.text.lines.empty()) {
        found.emplace_back(d.text.lines.front().baseline, k);
      }
    }
  }
  std::sort(found.begin(), found.end());
  std::vector<std::size_t> out;
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

// On the result screen and on its card, each temperament's bar stands in the row of its name,
// as long as its share of the answers and in its colour (the winner's full, the others paler).
TEST(ResultBars, EachTemperamentsBarIsItsOwnShareInItsOwnRow) {
  const Scene scene{"r_hasil2", "PLEGMATIS", {}, {3, 8, 12, 17}, 41, 0};
  const auto colourOf = [](std::size_t k) {
    return k == 3 ? kTemperamentColours[k] : mixColour(kTemperamentColours[k], kWhite, 0.45);
  };
  struct View {
    const char* name;
    bool card;
    std::array<std::string, 4> names;
    float left, width, height;
    std::uint32_t track;
  };
  std::array<std::string, 4> labels, cardNames;
  for (std::size_t k = 0; k < 4; ++k) {
    labels[k] = std::string(kTemperamentLabels[k]);
    cardNames[k] = cardText("temperament_name", kTemperamentNames[k]);
  }
  const View views[] = {
      {"the result screen", false, labels, kTemperamentBarLeft, kTemperamentBarWidth, kTemperamentBarHeight, kWhite},
      {"the card", true, cardNames, 120, 840, 18, 0xF1F5F9}};
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    Session s;
    DrawList list;
    if (v.card) {
      list = shareOn(s, scene).picture;
    } else {
      enter(s, scene);
      list = s.rt.drawList();
    }
    const std::vector<std::size_t> rows = rowsOfNames(list, v.names, v.card);
    const std::vector<RectCmd> fills = barFills(list, v.left, v.height, v.track);
    ASSERT_EQ(rows.size(), 4u);
    ASSERT_EQ(fills.size(), 4u);
    for (std::size_t r = 0; r < 4; ++r) {
      const std::size_t k = rows[r];
      SCOPED_TRACE(kTemperamentNames[k]);
      EXPECT_NEAR(fills[r].w, v.width * scene.counts[k] / 40, 0.01);
      EXPECT_EQ(fills[r].color, colourOf(k));
    }
  }
}

// Every reading fits its card: all 79 interpretations stay inside the panel.
TEST(ResultCards, EveryKokologyReadingFitsThePanel) {
  Session s;
  toMenu(s);
  s.rt.goToScreen("r_hasil3");
  s.frame();
  for (int story = 1; story <= kKokologyStories; ++story) {
    for (int answer = 1; answer <= 4; ++answer) {
      if (!kokologyMeaning(story, answer)) continue;
      SCOPED_TRACE(std::to_string(story) + " " + std::to_string(answer));
      s.app.state.soal = story;
      s.app.state.jawab = answer;
      const ShareCard card = makeCard(s.app, kokologyCard(), s.rt.layouts());
      EXPECT_TRUE(cardDrew(card, cardReading(*kokologyMeaning(story, answer))));
      for (const DrawCmd& c : card.picture) {
        if (c.kind != DrawCmd::Kind::Text || c.text.style.color == kWhite) continue;
        for (const PlacedLine& l : c.text.lines) {
          if (l.baseline > kCardPanelBottom - 20 && l.baseline < 1250) ADD_FAILURE() << "below the panel: " << l.text;
          EXPECT_GE(l.x, kCardPanelLeft);
          EXPECT_LE(l.x + l.width, kCardPanelRight);
        }
      }
    }
  }
}

// On the card an answer stands alone, without its story: the endings of an unfinished sentence
// begin with a capital, the jar's bare numbers read as percentages, the rest stays as written.
TEST(ResultCards, AKokologyAnswerReadsAsALineOfItsOwn) {
  struct Row {
    int story, answer;
    std::string shown;
  };
  const Row rows[] = {
      {9, 1, "25%"},
      {9, 4, "100%"},
      {11, 1, "R" + kokologyStory(11)->answers[0].substr(1)},
      {12, 3, "S" + kokologyStory(12)->answers[2].substr(1)},
      {21, 2, kokologyStory(21)->answers[1]},
      {7, 1, kokologyStory(7)->answers[0]},
  };
  Session s;
  toMenu(s);
  s.rt.goToScreen("r_hasil3");
  s.frame();
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.story) + " " + std::to_string(r.answer));
    s.app.state.soal = r.story;
    s.app.state.jawab = r.answer;
    const ShareCard card = makeCard(s.app, kokologyCard(), s.rt.layouts());
    EXPECT_TRUE(cardDrew(card, r.shown)) << r.shown;
  }
  EXPECT_EQ(cardAnswer(11, ""), "") << "nothing to capitalise, nothing to add";
  EXPECT_EQ(cardAnswer(9, ""), "");
}

// Nothing to show, no control: an interpretation without an entry, a temperament screen
// without answers, an MBTI screen with no type.
TEST(ResultCards, TheControlStandsOnlyWhereThereIsAResult) {
  const Scene none[] = {
      {"r_hasil3", "", {}, {}, 4, 4},
      {"r_hasil3", "", {}, {}, 22, 1},
      {"r_hasil2", "", {}, {0, 0, 0, 0}, 41, 0},
      {"r_hasil", "", {}, {}, 1, 0},
  };
  for (const Scene& sc : none) {
    SCOPED_TRACE(std::string(sc.screen) + " " + std::to_string(sc.soal));
    Session s;
    enter(s, sc);
    const Element* b = find(s, "ShareButton");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->visible);
    s.frame({test::down(*b), test::up(*b)});
    EXPECT_TRUE(s.sharing.cards.empty());
  }
}

// Where the platform kept a file the message names it; where it could not, it says so.
TEST(ResultCards, AMessageSaysWhereTheCardWasKept) {
  struct Row {
    ShareOutcome outcome;
    std::string message;
  };
  const std::vector<Row> rows{
      {{ShareOutcome::Kind::Saved, "/home/a/Gambar/SELVARIN-MBTI-INFJ.png"},
       "Kartu hasil Anda sudah disimpan di:\r\n/home/a/Gambar/SELVARIN-MBTI-INFJ.png"},
      {{ShareOutcome::Kind::Failed, "/home/a/Gambar"}, "Maaf, kartu hasil tidak dapat disimpan di:\r\n/home/a/Gambar"},
      {{ShareOutcome::Kind::Failed, ""}, "Maaf, kartu hasil tidak dapat dibagikan dari perangkat ini."},
  };
  for (const Row& r : rows) {
    Session s;
    s.sharing.outcome = r.outcome;
    shareOn(s, {"r_hasil", "INFJ", {9, 6, 3, 12, 7, 8, 15, 0}, {}, 1, 0});
    ASSERT_NE(s.rt.dialogs().text(), nullptr);
    EXPECT_EQ(*s.rt.dialogs().text(), r.message);
  }
}

// However long the path, the message's lines stay inside its panel and above OK, and still show
// where the path starts and the file it ends in.
TEST(ResultCards, ALongPathStaysInsideTheMessage) {
  std::string deep = "/home/a";
  while (deep.size() < 940) deep += "/folder-" + std::to_string(deep.size());
  for (const std::string& folder : {std::string("/home/a/Gambar"), deep, deep + std::string(400, 'x')}) {
    const std::string path = folder + "/SELVARIN-MBTI-INFJ.png";
    SCOPED_TRACE(path.size());
    Session s;
    s.sharing.outcome = {ShareOutcome::Kind::Saved, path};
    shareOn(s, {"r_hasil", "INFJ", {9, 6, 3, 12, 7, 8, 15, 0}, {}, 1, 0});
    s.frame({});
    const RectCmd panel = s.rt.dialogs().panel();
    const RectCmd ok = s.rt.dialogs().buttons().front().rect;
    const FontMetrics& m = s.rt.layouts().metrics();
    std::vector<PlacedLine> lines;
    for (const DrawCmd& c : s.rt.drawList()) {
      if (c.pass == Pass::Dialog && c.kind == DrawCmd::Kind::Text && c.text.lines.front().text != "OK") lines = c.text.lines;
    }
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front().text, "Kartu hasil Anda sudah disimpan di:");
    EXPECT_TRUE(lines.back().text.ends_with("SELVARIN-MBTI-INFJ.png")) << lines.back().text;
    EXPECT_EQ(lines[1].text.substr(0, 8), "/home/a/");
    std::string shown;
    for (const PlacedLine& l : lines) {
      EXPECT_GE(l.x, panel.x);
      EXPECT_LE(l.x + l.width, panel.x + panel.w);
      EXPECT_GE(l.baseline - m.ascent(FontId::Soal), panel.y);
      EXPECT_LE(l.baseline - m.descent(FontId::Soal), ok.y) << l.text;
      if (&l != &lines.front()) shown += l.text;
    }
    // What fits is shown whole; what does not is cut once, in the middle, with an ellipsis.
    if (folder.size() < 100) EXPECT_EQ(shown, path);
    else EXPECT_NE(shown.find("\xE2\x80\xA6"), std::string::npos);
  }
}

}  // namespace
}  // namespace sel
