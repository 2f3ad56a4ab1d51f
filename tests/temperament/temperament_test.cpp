// The Personality Plus test on r_tes1, its result on r_hasil2 and the forty items it asks.
#include <gtest/gtest.h>

#include "support.h"

#include <algorithm>
#include <limits>
#include <set>

#include "content/content.h"
#include "engine/text_layout.h"
#include "script/session.h"
#include "temperament/temperament.h"

namespace sel {
namespace {

using namespace test;


// Any letter other than A, B or C ends up as tile D, so callers must pass only 'A' to 'D'.
const char* tileClass(char tile) {
  switch (tile) {
    case 'A': return "TemperamentAnswerTileA";
    case 'B': return "TemperamentAnswerTileB";
    case 'C': return "TemperamentAnswerTileC";
    default: return "TemperamentAnswerTileD";
  }
}

// From the menu into the test, past its intro message.
void startTest(Session& s) {
  // An ASSERT here leaves only this helper, which must therefore return void; the calling test
  // carries on after it.
  toMenu(s);
  // Cleared once the menu is up, so a hide_banner found later was recorded on the way into the
  // test or during it.
  s.ads.calls.clear();
  tap(s, "PersonalityPlusButton");
  ASSERT_EQ(s.rt.currentScreen(), "r_tes1");
  ASSERT_NE(s.rt.dialogs().text(), nullptr);
  // Compared twice: the constant ties the dialog to the code's own text, and the literal below
  // pins the wording, so an edit to the constant alone still fails.
  EXPECT_EQ(*s.rt.dialogs().text(), kTemperamentIntro);
  EXPECT_EQ(*s.rt.dialogs().text(), "TERDAPAT 40 SOAL,  PILIH JAWABAN SESUAI KEPRIBADIAN ATAU SIFAT ANDA !!!");
  ASSERT_TRUE(s.rt.dialogs().answer(Dialogs::Button::Ok));
  s.frame();
  ASSERT_FALSE(s.rt.dialogs().shown());
}

// The pointers lead into the runtime's draw list, so read them before running another frame. An
// empty result means no such text was drawn.
std::vector<const TextCmd*> textsStartingWith(const Session& s, std::string_view prefix) {
  std::vector<const TextCmd*> out;
  for (const DrawCmd& c : s.rt.drawList()) {
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    if (c.kind == DrawCmd::Kind::Text && c.text.text.rfind(prefix, 0) == 0) out.push_back(&c.text);
  }
  return out;
}

// The resting look is an uneven stretch with a plain white tint; a press gives 1.6 both ways and
// green, so any of the three values tells the two states apart.
void expectIdle(const Element& tile) {
  EXPECT_FLOAT_EQ(tile.xscale, 1.5f) << tile.className();
  EXPECT_FLOAT_EQ(tile.yscale, 1.32f) << tile.className();
  EXPECT_EQ(tile.tint, 0xFFFFFFu) << tile.className();
}

// --- the test screen --------------------------------------------------------------------------

TEST(TemperamentRun, FortyAnswersOnOneTileCountOnlyItsTemperament) {
  struct Row {
    char tile;
    int a, b, c, d;
  };
  // Each row gives all forty answers to one tile, so one answer credited elsewhere shows up in two
  // counters, such as 39 and 1.
  const std::vector<Row> rows{{'A', 40, 0, 0, 0}, {'B', 0, 40, 0, 0}, {'C', 0, 0, 40, 0}, {'D', 0, 0, 0, 40}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("tile ") + row.tile);
    Session s;
    startTest(s);
    EXPECT_TRUE(std::find(s.ads.calls.begin(), s.ads.calls.end(), "hide_banner") != s.ads.calls.end())
        << "the test hides the banner";
    EXPECT_TRUE(s.audio.isPlaying(kSndTestMusic));
    // The prefix count catches a second header with another number; the next check then fixes the
    // number of the only one.
    EXPECT_EQ(textsStartingWith(s, "Pernyataan ").size(), 1u);
    EXPECT_TRUE(drew(s, "Pernyataan 1")) << "the header on entry";
    // The header is checked before every tap, so an answer that moved on by no item or by two
    // fails at the item where it happened.
    for (int item = 1; item <= kTemperamentItems; ++item) {
      ASSERT_EQ(s.rt.currentScreen(), "r_tes1") << "item " << item;
      ASSERT_TRUE(drew(s, "Pernyataan " + std::to_string(item))) << "item " << item;
      tap(s, tileClass(row.tile));
    }
    // The 40th answer leads on by itself, and the result screen's first frame shows the winner.
    EXPECT_EQ(s.rt.currentScreen(), "r_hasil2");
    // The tile letter becomes an index into the names: 'A' gives 0 and 'D' gives 3.
    EXPECT_EQ(s.app.state.hasil, std::string(kTemperamentNames[static_cast<std::size_t>(row.tile - 'A')]))
        << "picked as the screen starts";
    EXPECT_TRUE(std::any_of(s.rt.drawList().begin(), s.rt.drawList().end(), [](const DrawCmd& c) {
      return c.kind == DrawCmd::Kind::Sprite && c.sprite.sprite->name == "spr_personality_char";
    })) << "the character in the first frame";
    EXPECT_FALSE(s.audio.isPlaying(kSndTestMusic)) << "the test music ends with the test";
    const AppState& st = s.app.state;
    EXPECT_EQ(st.jwbA, row.a);
    EXPECT_EQ(st.jwbB, row.b);
    EXPECT_EQ(st.jwbC, row.c);
    EXPECT_EQ(st.jwbD, row.d);
    EXPECT_EQ(st.hasil, std::string(kTemperamentNames[static_cast<std::size_t>(row.tile - 'A')]));
  }
}

// The tiles keep their temperaments on the strengths (21-40) as on the weaknesses (1-20), and
// they answer without a click.
TEST(TemperamentRun, EachTileCountsItsOwnTemperamentOnEveryItemWithoutAClick) {
  // One answer per item; the letters are tiles A-D.
  const std::string answers = "AAB" "CDDCBAA" "BCDABCDABC" "DABCDABCDB" "CCAADDBBAB";
  // The loop reads answers[0] to answers[39], so the pieces must add up to forty: 3 + 7 + 10 + 10
  // + 10.
  ASSERT_EQ(answers.size(), 40u);
  Session s;
  startTest(s);
  // Dropping the calls made on the way in leaves only sounds from the first answer on for the
  // click checks at the end.
  s.audio.calls.clear();
  // Tallied from the same letters as the taps, indexed by tile - 'A'. For this string the tally
  // ends at 11, 11, 9 and 9.
  int expect[4] = {};
  for (int item = 1; item <= kTemperamentItems; ++item) {
    ASSERT_EQ(s.rt.currentScreen(), "r_tes1") << "item " << item;
    const char tile = answers[static_cast<std::size_t>(item - 1)];
    const int before = s.app.state.jwbB;
    tap(s, tileClass(tile));
    ++expect[tile - 'A'];
    // Both letters are B in the string, the third and the thirtieth, so one tile is checked among
    // the weaknesses and again among the strengths. Changing the string must keep a B at both
    // places.
    if (item == 3 || item == 30) {
      EXPECT_EQ(s.app.state.jwbB, before + 1) << "tile B on item " << item;
    }
    // The fortieth answer has no next item to show, so the counter is compared only up to item 39,
    // where it becomes 40.
    if (item < kTemperamentItems) {
      EXPECT_EQ(s.app.state.soal, item + 1);
    }
  }
  s.frame();
  EXPECT_EQ(s.rt.currentScreen(), "r_hasil2");
  EXPECT_EQ(s.app.state.jwbA, expect[0]);
  EXPECT_EQ(s.app.state.jwbB, expect[1]);
  EXPECT_EQ(s.app.state.jwbC, expect[2]);
  EXPECT_EQ(s.app.state.jwbD, expect[3]);
  EXPECT_EQ(sounds(s, "play", kSndButton), 0) << "no click on the tiles";
  for (const auto& c : s.audio.calls) EXPECT_NE(c.sound, kSndButton);
}

// The release decides the answer, not the press. The first half lets go over nothing, the second
// over a different tile, and both must leave the pressed tile back in its resting look.
TEST(TemperamentRun, ReleaseOutsideChoosesNothingAndAnotherTileChoosesThatTile) {
  Session s;
  startTest(s);
  Element* a = find(s, "TemperamentAnswerTileA");
  Element* b = find(s, "TemperamentAnswerTileB");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  for (const char t : {'A', 'B', 'C', 'D'}) expectIdle(*find(s, tileClass(t)));

  // Press and release go into separate frames so that the pressed look can be read in between.
  s.frame({at(InputEvent::Type::PointerDown, *a)});
  EXPECT_FLOAT_EQ(a->xscale, 1.6f);
  EXPECT_FLOAT_EQ(a->yscale, 1.6f);
  EXPECT_EQ(a->tint, 0x00FF00u);
  s.frame({{InputEvent::Type::PointerUp, 100, 1050}});  // clear of every tile and control
  expectIdle(*a);
  EXPECT_EQ(s.app.state.soal, 1);
  // All four counters are summed, so an answer credited to any tile would show.
  EXPECT_EQ(s.app.state.jwbA + s.app.state.jwbB + s.app.state.jwbC + s.app.state.jwbD, 0);
  EXPECT_EQ(s.rt.currentScreen(), "r_tes1");

  s.frame({at(InputEvent::Type::PointerDown, *a)});
  s.frame({at(InputEvent::Type::PointerUp, *b)});
  // The press was on A and the release on B: B alone counts, and the test moves on by exactly one
  // item.
  EXPECT_EQ(s.app.state.jwbA, 0);
  EXPECT_EQ(s.app.state.jwbB, 1);
  EXPECT_EQ(s.app.state.soal, 2);
  expectIdle(*a);
  expectIdle(*b);
}

// --- the result -------------------------------------------------------------------------------

TEST(TemperamentResult, PicksAStrictWinnerAndDrawsTheFourPercentages) {
  struct Row {
    int a, b, c, d;
    const char* hasil;
    std::vector<std::string> lines;
    int character;  // frame of spr_personality_char above the Detail button, -1: none
  };
  // A percentage is the count times 100 / 40, that is 2.5 per answer: 16 gives 40, 15 gives 37.5
  // and reads 38, 5 gives 12.5 and reads 13. The largest int gives 5368709117.5, which needs more
  // than 32 bits before it is rounded to 5368709118.
  const std::vector<Row> rows{
      {40, 0, 0, 0, "SANGUINIS",
       {"SANGUINIS  = 100%", "KOLERIS (E) = 0%", "MELANKOLIS (S) = 0%", "PLEGMATIS (N) = 0%"}, 1},
      {16, 8, 8, 8, "SANGUINIS",
       {"SANGUINIS  = 40%", "KOLERIS (E) = 20%", "MELANKOLIS (S) = 20%", "PLEGMATIS (N) = 20%"}, 1},
      {8, 12, 10, 10, "KOLERIS",
       {"SANGUINIS  = 20%", "KOLERIS (E) = 30%", "MELANKOLIS (S) = 25%", "PLEGMATIS (N) = 25%"}, 2},
      {10, 10, 10, 10, "",
       {"SANGUINIS  = 25%", "KOLERIS (E) = 25%", "MELANKOLIS (S) = 25%", "PLEGMATIS (N) = 25%"}, -1},
      // A shared top keeps hasil; halves round away from zero.
      {15, 15, 5, 5, "",
       {"SANGUINIS  = 38%", "KOLERIS (E) = 38%", "MELANKOLIS (S) = 13%", "PLEGMATIS (N) = 13%"}, -1},
      // Counts set by hand to the ends of int read in full.
      {std::numeric_limits<int>::max(), 0, 0, std::numeric_limits<int>::min(), "SANGUINIS",
       {"SANGUINIS  = 5368709118%", "KOLERIS (E) = 0%", "MELANKOLIS (S) = 0%", "PLEGMATIS (N) = -5368709120%"}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.a) + "/" + std::to_string(row.b) + "/" + std::to_string(row.c) + "/" +
                 std::to_string(row.d));
    Session s;
    toMenu(s);
    AppState& st = s.app.state;
    // The result must start empty, or the tied rows, which expect "", could not show that a tie
    // leaves it alone.
    ASSERT_EQ(st.hasil, "");
    // The counters are written directly instead of tapping forty tiles, which also allows values
    // no real test could reach.
    st.jwbA = row.a, st.jwbB = row.b, st.jwbC = row.c, st.jwbD = row.d;
    s.rt.goToScreen("r_hasil2");
    s.frame();
    s.frame();
    EXPECT_EQ(st.hasil, row.hasil);

    // Half the sum of ascent and descent is the distance from a baseline to the middle of its
    // glyphs; taking it off a baseline gives the centre of the line.
    const float glyphMiddle = (s.fonts.ascent(FontId::Soal) + s.fonts.descent(FontId::Soal)) / 2;
    // Set by the first line and read by the other three, so the lines must be visited in order.
    // The first is centred at 30 and the rest follow 60 apart, near 90, 150 and 210.
    float firstCentre = 0;
    for (std::size_t k = 0; k < row.lines.size(); ++k) {
      SCOPED_TRACE(row.lines[k]);
      int found = 0;
      for (const DrawCmd& c : s.rt.drawList()) {
        if (c.kind != DrawCmd::Kind::Text || c.text.text != row.lines[k]) continue;
        ++found;
        EXPECT_EQ(c.pass, Pass::Main);
        ASSERT_EQ(c.text.lines.size(), 1u);
        const PlacedLine& l = c.text.lines[0];
        // 960 is the middle of the 1920 wide screen.
        EXPECT_NEAR(l.x + l.width / 2, 960, 0.01);
        const float centre = l.baseline - glyphMiddle;
        if (k == 0) {
          firstCentre = centre;
          EXPECT_NEAR(centre, 30, 0.5);
        } else {
          EXPECT_NEAR(centre - firstCentre, 60 * static_cast<float>(k), 0.01);
        }
      }
      // Exactly one, so both a missing line and one drawn twice fail.
      EXPECT_EQ(found, 1);
    }

    // Stays -1 when no character is drawn, which is what the rows without a winner expect.
    int character = -1;
    for (const DrawCmd& c : s.rt.drawList()) {
      if (c.kind == DrawCmd::Kind::Sprite && c.sprite.sprite->name == "spr_personality_char") {
        character = c.sprite.frame;
      }
    }
    EXPECT_EQ(character, row.character);
  }
}

TEST(TemperamentResult, LinesStayOnTheirOwnScreen) {
  Session s;
  toMenu(s);
  s.app.state.jwbA = 40;
  s.rt.goToScreen("r_hasil2");
  s.frames(2);
  ASSERT_EQ(textsStartingWith(s, "SANGUINIS  = ").size(), 1u);
  tap(s, "DetailButton");
  ASSERT_EQ(s.rt.currentScreen(), "r_arti");
  s.frame();
  // Each prefix runs up to the equals sign, so it matches only the percentage lines and not a bare
  // temperament name, which the meaning page may show.
  for (const char* label : {"SANGUINIS  = ", "KOLERIS (E) = ", "MELANKOLIS (S) = ", "PLEGMATIS (N) = "}) {
    EXPECT_TRUE(textsStartingWith(s, label).empty()) << label;
  }
  EXPECT_EQ(s.app.state.hasil, "SANGUINIS") << "the meaning page shows the result";
}

// --- the items --------------------------------------------------------------------------------

TEST(TemperamentItems, FortyItemsOfFourStatementsInTheColumnOrder) {
  const auto& items = temperamentItems();
  ASSERT_EQ(items.size(), 40u) << "content/temperament_items.txt";
  // Shared by all items, so a statement repeated anywhere among the 160 fails, not just within one
  // item.
  std::set<std::string> seen;
  for (std::size_t k = 0; k < items.size(); ++k) {
    SCOPED_TRACE("item " + std::to_string(k + 1));
    const TemperamentItem& item = items[k];
    // The index starts at 0, so 0 to 19 are items 1 to 20.
    EXPECT_EQ(item.kind, k < 20 ? "weakness" : "strength");
    EXPECT_EQ(item.temperaments, (std::array<char, 4>{'S', 'K', 'M', 'P'})) << "tiles A-D count S, K, M, P";
    for (const std::string& t : item.statements) {
      // Counted in decoded characters, since bytes would make a statement with accents or
      // typographic quotes look longer than it is.
      const std::size_t n = decodeUtf8(t).size();
      EXPECT_GE(n, 19u) << t;
      EXPECT_LE(n, 195u) << t;
      EXPECT_EQ(t.find_first_of("\r\n"), std::string::npos) << t;
      EXPECT_EQ(decodeUtf8(t).find(U'\uFFFD'), std::u32string::npos) << "valid UTF-8: " << t;
      EXPECT_TRUE(seen.insert(t).second) << "repeated: " << t;
    }
  }
}

TEST(TemperamentItems, MalformedLinesAreNamed) {
  for (const char* text : {"# c\n1|weakness|S|a|K|b|M|c\n", "# c\n2|weakness|S|a|K|b|M|c|P|d\n",
                           "# c\nx|weakness|S|a|K|b|M|c|P|d\n", "# c\n|weakness|S|a|K|b|M|c|P|d\n",
                           "# c\n99999999999|weakness|S|a|K|b|M|c|P|d\n"}) {
    expectRefusedAt(parseTemperamentItems, text, "temperament_items.txt line 2:");
  }
  // The same layout filled in properly is accepted, even as a single item: the parser itself does
  // not insist on forty.
  const auto one = parseTemperamentItems("# c\n1|strength|S|a|K|b|M|c|P|d\n");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].kind, "strength");
  EXPECT_EQ(one[0].statements[3], "d");
}

// Each statement sits on its tile (860 x 140 at 1.5 x 1.32): within its width and its height.
TEST(TemperamentItems, FitOnTheirTiles) {
  // Used only for its fonts; nothing is started.
  Session s;
  const float tileW = 860 * 1.5f, tileH = 140 * 1.32f;
  for (const auto& item : temperamentItems()) {
    for (const std::string& t : item.statements) {
      const Layout l = layoutText(s.fonts, FontId::Small, t, 1200);
      EXPECT_LE(l.width, tileW - 40) << t;
      // With 32 per line and 20 to spare, the tile's height of 184.8 takes five lines (180) but
      // not six (212).
      EXPECT_LE(static_cast<float>(l.lines.size()) * 32 + 20, tileH) << t;
    }
  }
}

TEST(TemperamentItems, TheTestScreenDrawsTheItemsStatementsOnTheirTiles) {
  const auto& items = temperamentItems();
  ASSERT_EQ(items.size(), 40u);
  Session s;
  startTest(s);
  // Counted from 0: the first item, the first strength and the last item.
  for (const std::size_t item : {std::size_t{0}, std::size_t{20}, std::size_t{39}}) {
    SCOPED_TRACE("item " + std::to_string(item + 1));
    // soal counts from 1, and setting it jumps to an item without answering those before it.
    s.app.state.soal = static_cast<int>(item) + 1;
    s.frame();
    for (std::size_t k = 0; k < 4; ++k) {
      const Element* tile = find(s, tileClass(static_cast<char>('A' + k)));
      bool found = false;
      for (const DrawCmd& c : s.rt.drawList()) {
        if (c.kind != DrawCmd::Kind::Text || c.text.text != items[item].statements[k]) continue;
        found = true;
        // The midpoint of the first and last baselines is the middle of the block for any number
        // of lines; with a single line both are the same.
        const float mid = (c.text.lines.front().baseline + c.text.lines.back().baseline) / 2;
        const float glyphMiddle = (s.fonts.ascent(FontId::Small) + s.fonts.descent(FontId::Small)) / 2;
        EXPECT_NEAR(mid - glyphMiddle, tile->y, 0.5) << "centred on its tile";
      }
      EXPECT_TRUE(found) << items[item].statements[k];
    }
  }
}

}  // namespace
}  // namespace sel

namespace sel {
namespace {

using namespace test;

// Two touches in the frame of the fortieth answer: the second comes before the result screen
// does and must not count as a 41st answer (found by the monkey run).
TEST(TemperamentRun, ASecondTouchInTheFrameOfTheLastAnswerCountsNothing) {
  Session s;
  startTest(s);
  // Thirty-nine answers, which leaves one to give.
  for (int item = 1; item < 40; ++item) tap(s, "TemperamentAnswerTileA");
  Element* b = find(s, "TemperamentAnswerTileB");
  Element* c = find(s, "TemperamentAnswerTileC");
  // All four events arrive in one frame: the release on B is the fortieth answer, and the one on C
  // follows before the screen can change.
  s.frame({down(*b), up(*b), down(*c), up(*c)});
  EXPECT_EQ(s.rt.currentScreen(), "r_hasil2");
  const AppState& st = s.app.state;
  EXPECT_EQ(st.jwbA + st.jwbB + st.jwbC + st.jwbD, 40);
  EXPECT_EQ(st.jwbC, 0);
  // It starts at 1 and grows by one per answer, so forty answers leave it at 41; a counted second
  // touch would make it 42.
  EXPECT_EQ(st.soal, 41);
}

}  // namespace
}  // namespace sel
