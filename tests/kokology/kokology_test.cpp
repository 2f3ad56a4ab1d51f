// The Kokology quiz: the story screen r_kokologi_tes, the interpretation on r_hasil3 and the
// twenty-one stories with their answers and readings.
#include <gtest/gtest.h>

#include "support.h"

#include <algorithm>
#include <set>

#include "content/content.h"
#include "engine/text_layout.h"
#include "kokology/kokology.h"
#include "shell/sprite_catalog.h"
#include "script/session.h"

namespace sel {
namespace {

using namespace test;

// Finds an answer button by its class and its label, the number as text. Hidden buttons are found
// too, since visibility is not looked at. The element list keeps ownership, so the pointer is
// fetched anew after a change of screen.
Element* answerButton(Session& s, int number) {
  for (const auto& e : s.rt.elements()) {
    if (e->className() == "KokologyAnswerButton" && e->label() == std::to_string(number)) return e.get();
  }
  return nullptr;
}

void tapAnswer(Session& s, int number) {
  Element* e = answerButton(s, number);
  ASSERT_NE(e, nullptr) << "answer " << number;
  tapElement(s, *e);
}


void startQuiz(Session& s) {
  toMenu(s);
  tap(s, "KokologyButton");
  ASSERT_EQ(s.rt.currentScreen(), "r_kokologi_tes");
  ASSERT_EQ(s.app.state.soal, 1);
}

// Shows story `n` the way the quiz reaches it: from an interpretation, by its Detail button.
void showStory(Session& s, int n) {
  // The Detail button moves on by one story, so the state is set to the one before. For story 1
  // that is 0, a number without a story.
  s.app.state.soal = n - 1;
  s.rt.goToScreen("r_hasil3");
  s.frame();
  tap(s, "DetailButton");
  ASSERT_EQ(s.rt.currentScreen(), "r_kokologi_tes");
  ASSERT_EQ(s.app.state.soal, n);
}

// Five stories have three answers and the other sixteen have four, which makes 5 * 3 + 16 * 4 = 79
// answers in all.
bool threeAnswers(int story) { return story == 4 || story == 12 || story == 14 || story == 18 || story == 20; }
int answerCount(int story) { return threeAnswers(story) ? 3 : 4; }

// Counts the answer tiles in the draw list, so a button that is flagged visible but not drawn is
// noticed. The kind is tested first so that the sprite is read only from sprite commands.
int answerSprites(const Session& s) {
  int n = 0;
  for (const DrawCmd& c : s.rt.drawList()) {
    n += c.kind == DrawCmd::Kind::Sprite && c.sprite.sprite->name == "spr_kokology_answer" ? 1 : 0;
  }
  return n;
}

// The pointers lead into the session's draw list, so the result is used before the next frame and
// asked for again after it.
std::vector<const DrawCmd*> mainTexts(const Session& s) {
  std::vector<const DrawCmd*> out;
  for (const DrawCmd& c : s.rt.drawList()) {
    if (c.kind == DrawCmd::Kind::Text && c.pass == Pass::Main) out.push_back(&c);
  }
  return out;
}

// Takes blanks and tabs off both ends but leaves line breaks alone; a string of blanks alone gives
// "".
std::string trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  const std::size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// The first line of a reading that holds more than blanks.
std::string firstTextLine(const std::string& meaning) {
  for (const std::string& l : splitLines(meaning)) {
    if (!trim(l).empty()) return trim(l);
  }
  return "";
}


// --- the story screen -------------------------------------------------------------------------

// The whole quiz by touch: the fourth answer only where a story has one, from the story's first
// frame; the banner hidden on every story; the music started once; the menu after story 21.
TEST(KokologyRun, AllTwentyOneStoriesByTouchEndOnTheMenu) {
  Session s;
  toMenu(s);
  s.ads.calls.clear();
  s.audio.calls.clear();
  tap(s, "KokologyButton");
  for (int story = 1; story <= kKokologyStories; ++story) {
    SCOPED_TRACE("story " + std::to_string(story));
    ASSERT_EQ(s.rt.currentScreen(), "r_kokologi_tes");
    ASSERT_EQ(s.app.state.soal, story);
    EXPECT_TRUE(std::find(s.ads.calls.begin(), s.ads.calls.end(), "hide_banner") != s.ads.calls.end());
    // Emptied on each story, so every story has to hide the banner again for the check above to
    // pass.
    s.ads.calls.clear();
    const Element* fourth = answerButton(s, 4);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->visible, !threeAnswers(story));
    EXPECT_EQ(answerSprites(s), answerCount(story)) << "drawn from the first frame";
    EXPECT_TRUE(s.audio.isPlaying(kSndTestMusic));
    // Goes round the answers that the story has: story 8 gives 1 + 7 % 4 = 4 and story 12, with
    // three answers, 1 + 11 % 3 = 3, so a hidden answer is not tapped.
    const int answer = 1 + (story - 1) % answerCount(story);
    tapAnswer(s, answer);
    ASSERT_EQ(s.rt.currentScreen(), "r_hasil3");
    EXPECT_EQ(s.app.state.jawab, answer);
    EXPECT_EQ(s.app.state.soal, story);
    tap(s, "DetailButton");
  }
  EXPECT_EQ(s.rt.currentScreen(), "menu");
  EXPECT_EQ(s.app.state.soal, 1);
  // The audio log was not emptied during the run, so a restart on any story would make this count
  // 2 or more.
  EXPECT_EQ(sounds(s, "loop", kSndTestMusic), 1) << "the music goes on from story to story";
}

TEST(KokologyStory, AHiddenFourthAnswerTakesNoReleaseAndComesBackOnTheNextStory) {
  // Each of these is followed by a story with four answers, which the second half of the test
  // needs.
  for (const int story : {4, 12, 14, 18, 20}) {
    SCOPED_TRACE("story " + std::to_string(story));
    Session s;
    startQuiz(s);
    // A value set beforehand, differing from 3 and 4, shows whether the tap on the hidden tile
    // changes it.
    s.app.state.jawab = 2;
    showStory(s, story);
    Element* fourth = answerButton(s, 4);
    ASSERT_NE(fourth, nullptr);
    EXPECT_FALSE(fourth->visible);
    EXPECT_EQ(answerSprites(s), 3);
    const Box b = fourth->box();
    const float x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
    // The hidden button still has its box. Press and release go to the middle of it as plain
    // screen positions, as a finger would, and must reach nothing.
    s.frame({{InputEvent::Type::PointerDown, x, y}, {InputEvent::Type::PointerUp, x, y}});
    s.frame();
    EXPECT_EQ(s.rt.currentScreen(), "r_kokologi_tes");
    EXPECT_EQ(s.app.state.jawab, 2);
    EXPECT_EQ(s.app.state.soal, story);

    tapAnswer(s, 3);
    ASSERT_EQ(s.rt.currentScreen(), "r_hasil3");
    tap(s, "DetailButton");
    ASSERT_EQ(s.app.state.soal, story + 1);
    fourth = answerButton(s, 4);
    ASSERT_NE(fourth, nullptr);
    EXPECT_TRUE(fourth->visible) << "story " << story + 1;
    EXPECT_EQ(answerSprites(s), 4);
    tapAnswer(s, 4);
    EXPECT_EQ(s.rt.currentScreen(), "r_hasil3");
    EXPECT_EQ(s.app.state.jawab, 4);
  }
}

TEST(KokologyStory, AReleaseOverAnotherAnswerChoosesThatOne) {
  Session s;
  startQuiz(s);
  Element* one = answerButton(s, 1);
  Element* two = answerButton(s, 2);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  // The press only marks the button; the answer is chosen by the release, so going down on one and
  // up on two gives 2.
  s.frame({at(InputEvent::Type::PointerDown, *one)});
  EXPECT_FLOAT_EQ(one->xscale, 1.1f);
  EXPECT_EQ(one->tint, kGreen);
  s.frame({at(InputEvent::Type::PointerUp, *two)});
  EXPECT_EQ(s.rt.currentScreen(), "r_hasil3");
  EXPECT_EQ(s.app.state.jawab, 2);
}

TEST(KokologyStory, TheSameAnswerTwiceInARowShowsEachStorysOwnReading) {
  Session s;
  startQuiz(s);
  // The answer number stays 3 while the story changes, so a reading kept from story 1 would be
  // caught on story 2.
  for (const int story : {1, 2}) {
    SCOPED_TRACE("story " + std::to_string(story));
    ASSERT_EQ(s.app.state.soal, story);
    tapAnswer(s, 3);
    ASSERT_EQ(s.rt.currentScreen(), "r_hasil3");
    EXPECT_EQ(s.app.state.jawab, 3);
    s.frame();
    const std::string* m = kokologyMeaning(story, 3);
    ASSERT_NE(m, nullptr);
    const auto texts = mainTexts(s);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text.text, *m);
    tap(s, "DetailButton");
  }
}

TEST(KokologyStory, TheMusicStartsOnTheFirstStoryAndIsNotStartedAgain) {
  Session s;
  toMenu(s);
  s.audio.calls.clear();
  tap(s, "KokologyButton");
  EXPECT_TRUE(s.audio.isPlaying(kSndTestMusic));
  EXPECT_EQ(sounds(s, "loop", kSndTestMusic), 1);
  for (int story = 1; story <= 4; ++story) {
    tapAnswer(s, 1);
    EXPECT_TRUE(s.audio.isPlaying(kSndTestMusic)) << "on the reading of story " << story;
    tap(s, "DetailButton");
    ASSERT_EQ(s.rt.currentScreen(), "r_kokologi_tes");
  }
  EXPECT_EQ(s.app.state.soal, 5);
  EXPECT_TRUE(s.audio.isPlaying(kSndTestMusic));
  EXPECT_EQ(sounds(s, "loop", kSndTestMusic), 1);
  // A stop followed by a new start would leave the music playing, so the stops are counted as
  // well.
  EXPECT_EQ(sounds(s, "stop", kSndTestMusic), 0);
}

// --- the interpretation -----------------------------------------------------------------------

TEST(KokologyInterpretation, EveryAnswerShowsItsOwnReadingCentredOn425) {
  Session s;
  toMenu(s);
  s.rt.goToScreen("r_hasil3");
  s.frame();
  const float glyphMiddle = (s.fonts.ascent(FontId::Small) + s.fonts.descent(FontId::Small)) / 2;
  int pairs = 0;
  for (int story = 1; story <= kKokologyStories; ++story) {
    for (int answer = 1; answer <= answerCount(story); ++answer) {
      SCOPED_TRACE("story " + std::to_string(story) + " answer " + std::to_string(answer));
      const std::string* m = kokologyMeaning(story, answer);
      ASSERT_NE(m, nullptr);
      // The screen is entered once and only the state changes after that, so each frame has to
      // pick the reading from `soal` and `jawab` afresh.
      s.app.state.soal = story;
      s.app.state.jawab = answer;
      s.frame();
      ++pairs;
      const auto texts = mainTexts(s);
      ASSERT_EQ(texts.size(), 1u);
      const TextCmd& t = texts[0]->text;
      EXPECT_EQ(t.text, *m);
      EXPECT_EQ(t.style.font, FontId::Small);
      ASSERT_FALSE(t.lines.empty());
      // For lines evenly spaced the mean of the first and last is the middle of the block,
      // whatever their number; the opening empty line counts as part of it.
      const float middle = (t.lines.front().baseline + t.lines.back().baseline) / 2 - glyphMiddle;
      EXPECT_NEAR(middle, 425, 1) << "the block centred on 425";
      for (const PlacedLine& l : t.lines) {
        if (l.text.empty()) continue;
        EXPECT_NEAR(l.x + l.width / 2, 960, 0.01) << l.text;
      }
    }
  }
  EXPECT_EQ(pairs, 79);
}

TEST(KokologyInterpretation, PairsWithoutAReadingDrawNothing) {
  struct Row {
    int soal, jawab;
  };
  // The fourth answer of the five stories with three, then stories past the last one, story 0, and
  // the answers 0 and 5 just outside the range.
  const std::vector<Row> rows{{4, 4}, {12, 4}, {14, 4}, {18, 4}, {20, 4}, {22, 1}, {40, 2},
                              {0, 1}, {5, 0},  {1, 0},  {1, 5}};
  Session s;
  toMenu(s);
  s.rt.goToScreen("r_hasil3");
  s.frame();
  for (const Row& row : rows) {
    SCOPED_TRACE("soal " + std::to_string(row.soal) + " jawab " + std::to_string(row.jawab));
    s.app.state.soal = row.soal;
    s.app.state.jawab = row.jawab;
    s.frame();
    EXPECT_EQ(s.rt.currentScreen(), "r_hasil3");
    EXPECT_TRUE(mainTexts(s).empty());
  }
}

// --- the stories ------------------------------------------------------------------------------

TEST(KokologyContent, TwentyOneStoriesWithSeventyNineAnswers) {
  int all = 0;
  for (int n = 1; n <= kKokologyStories; ++n) {
    SCOPED_TRACE("story " + std::to_string(n));
    const KokologyStory* st = kokologyStory(n);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->answers.size(), static_cast<std::size_t>(answerCount(n)));
    EXPECT_EQ(st->meanings.size(), st->answers.size());
    all += static_cast<int>(st->answers.size());
    EXPECT_GE(chars(st->story), 90u);
    EXPECT_LE(chars(st->story), 480u);
    ASSERT_GE(st->story.size(), 2u);
    EXPECT_EQ(st->story.substr(st->story.size() - 2), "\r\n") << "a story ends with a line break";
    std::set<std::string> seen;
    for (const std::string& a : st->answers) {
      EXPECT_FALSE(trim(a).empty());
      EXPECT_EQ(a.find_first_of("\r\n"), std::string::npos) << a;
      EXPECT_TRUE(seen.insert(a).second) << "repeated answer: " << a;
    }
    std::set<std::string> meanings;
    for (const std::string& m : st->meanings) {
      EXPECT_TRUE(m.rfind("\r\n    ", 0) == 0 || m.rfind("\r\n\t", 0) == 0)
          << "a reading opens with a break and an indent: " << m.substr(0, 20);
      EXPECT_GE(chars(m), 30u) << m;
      EXPECT_LE(chars(m), 420u) << m;
      EXPECT_EQ(decodeUtf8(m).find(U'\uFFFD'), std::u32string::npos) << "valid UTF-8";
      EXPECT_TRUE(meanings.insert(m).second) << "two answers share a reading";
    }
  }
  EXPECT_EQ(all, 79);
  EXPECT_EQ(kokologyStory(0), nullptr);
  EXPECT_EQ(kokologyStory(22), nullptr);
}

TEST(KokologyContent, TheHundredPercentStoryNamesItsPercentages) {
  const KokologyStory* st = kokologyStory(9);
  ASSERT_NE(st, nullptr);
  ASSERT_EQ(st->answers, (std::vector<std::string>{"25", "50", "75", "100"}));
  ASSERT_EQ(st->meanings.size(), 4u);
  // The sentences of each reading, by its lines and full stops.
  auto sentences = [](const std::string& m) {
    std::set<std::string> out;
    for (const std::string& line : splitLines(m)) {
      std::size_t start = 0;
      while (start < line.size()) {
        std::size_t end = line.find(". ", start);
        // The full stop stays with its sentence and the blank goes to the next piece, where `trim`
        // drops it: in "Satu. Dua" the stop is at 4, `end` becomes 5 and the pieces are "Satu."
        // and "Dua". A line's last piece runs to its end, so `start` grows each time and the loop
        // ends.
        end = end == std::string::npos ? line.size() : end + 1;
        const std::string sentence = trim(line.substr(start, end - start));
        // Drops short pieces such as the line "25%", which would otherwise count as sentences.
        if (chars(sentence) >= 20) out.insert(sentence);
        start = end;
      }
    }
    return out;
  };
  // Begins with all sentences of the first reading and is narrowed by each in turn; the first
  // round meets itself and removes nothing.
  std::set<std::string> shared = sentences(st->meanings[0]);
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(st->answers[k]);
    const auto lines = splitLines(st->meanings[k]);
    const std::string percent = st->answers[k] + "%";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return trim(l) == percent; }))
        << "a line holding only " << percent;
    const auto own = sentences(st->meanings[k]);
    std::set<std::string> both;
    // Needs both ranges sorted, which a set is, and an output apart from its inputs, hence `both`.
    std::set_intersection(shared.begin(), shared.end(), own.begin(), own.end(), std::inserter(both, both.end()));
    shared = both;
  }
  EXPECT_FALSE(shared.empty()) << "the four readings share a sentence";
}

// Stories 11 and 12 stop mid-sentence: the answer finishes it.
TEST(KokologyContent, StoriesElevenAndTwelveEndUnfinished) {
  for (const int n : {11, 12}) {
    const KokologyStory* st = kokologyStory(n);
    ASSERT_NE(st, nullptr);
    std::string body = st->story;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r' || body.back() == ' ')) body.pop_back();
    ASSERT_FALSE(body.empty());
    // An ellipsis leaves it open too; a single full stop closes it.
    const bool ellipsis = body.size() >= 3 && (body.ends_with("...") || body.ends_with("\u2026"));
    // "..." ends in a full stop too, so the last character alone could not tell it from a closed
    // sentence.
    EXPECT_TRUE(ellipsis || body.back() != '.') << "story " << n << " leaves its sentence open: " << body;
  }
}

TEST(KokologyContent, ReadingsThatNameTheirAnswerBeforeAColon) {
  std::vector<std::pair<int, int>> pairs;
  // In these stories each answer's reading has the colon; of stories 8 and 12 only the pairs added
  // below are checked.
  for (const int n : {1, 2, 3, 4, 5, 6, 7, 10, 16, 17, 18, 20, 21}) {
    for (int a = 1; a <= answerCount(n); ++a) pairs.emplace_back(n, a);
  }
  pairs.emplace_back(8, 1);
  pairs.emplace_back(8, 3);
  pairs.emplace_back(12, 1);
  for (const auto& [n, a] : pairs) {
    SCOPED_TRACE("story " + std::to_string(n) + " answer " + std::to_string(a));
    const std::string* m = kokologyMeaning(n, a);
    ASSERT_NE(m, nullptr);
    const std::string first = firstTextLine(*m);
    EXPECT_NE(first.find(':'), std::string::npos) << first;
    if (n == 16 || n == 17) {
      ASSERT_FALSE(first.empty());
      EXPECT_EQ(first.back(), ':') << "the reading itself starts on the next line: " << first;
      EXPECT_GE(splitLines(*m).size(), 3u);
    }
  }
}

// A pressed tile (1.1 times its size) keeps a gap to every other tile and to the screen's edges,
// and the tiles stand at the same places on every story.
TEST(KokologyLayout, APressedTileStaysClearOfItsNeighboursAndTheEdges) {
  constexpr float kGap = 24;
  Session s;
  startQuiz(s);
  std::vector<Box> places;
  for (int n = 1; n <= kKokologyStories; ++n) {
    SCOPED_TRACE("story " + std::to_string(n));
    showStory(s, n);
    s.frame();
    for (int k = 1; k <= answerCount(n); ++k) {
      Element* pressed = answerButton(s, k);
      ASSERT_NE(pressed, nullptr);
      // Story 1 has four answers, so its four boxes are stored first and serve every later story.
      if (places.size() < 4) places.push_back(pressed->box());
      EXPECT_EQ(pressed->box(), places[static_cast<std::size_t>(k - 1)]) << "the same place on every story";
      s.frame({down(*pressed)});
      const Box p = pressed->box();
      ASSERT_GT(p.right - p.left, places[static_cast<std::size_t>(k - 1)].right - places[static_cast<std::size_t>(k - 1)].left);
      EXPECT_GE(p.left, kGap);
      EXPECT_LE(p.right, kDesignWidth - kGap);
      for (int other = 1; other <= answerCount(n); ++other) {
        if (other == k) continue;
        const Box o = answerButton(s, other)->box();
        // Two boxes are apart when the gap lies on at least one of the four sides. With p.right =
        // 900, an o.left of 924 is just enough.
        const bool apart = p.right + kGap <= o.left || o.right + kGap <= p.left || p.bottom + kGap <= o.top ||
                           o.bottom + kGap <= p.top;
        EXPECT_TRUE(apart) << "answer " << k << " pressed reaches answer " << other;
      }
      // Released in the corner, which the gap to the edges keeps clear of the tiles, so no answer
      // is chosen and the story stays for the next tile.
      s.frame({{InputEvent::Type::PointerUp, 0, 0}});
    }
  }
}

// Each text fits where the screens draw it.
TEST(KokologyContent, StoriesAnswersAndReadingsFitTheirPlaces) {
  Session s;
  const float answerTop = 610 - 70;  // the upper answer buttons: 140 high round y 610
  const float readingTop = 0, detailTop = 830;
  const float tileWidth = sprite("spr_kokology_answer").width;
  for (int n = 1; n <= kKokologyStories; ++n) {
    SCOPED_TRACE("story " + std::to_string(n));
    const KokologyStory* st = kokologyStory(n);
    ASSERT_NE(st, nullptr);
    const Layout story = layoutText(s.fonts, FontId::Small, st->story, 1600);
    // Counts lines up to the last one with text, so the break that ends a story takes no room,
    // while blank lines inside it do.
    std::size_t used = 0;
    for (std::size_t k = 0; k < story.lines.size(); ++k) {
      if (!trim(story.lines[k].text).empty()) used = k + 1;
    }
    // Lines are 40 apart from 70 down, so eleven lines end at 510 and a twelfth, at 550, would
    // pass 540.
    EXPECT_LE(70 + 40 * static_cast<float>(used), answerTop) << "the story runs into the answers";
    EXPECT_LE(story.width, 1600);
    for (const std::string& a : st->answers) {
      const Layout l = layoutText(s.fonts, FontId::Small, a, 800);
      EXPECT_LE(l.width, tileWidth - 2 * 16) << "clear of the tile's edges: " << a;
      // At 32 a line, four lines take 128 and fit; five would take 160.
      EXPECT_LE(32 * static_cast<float>(l.lines.size()), 140) << a;
    }
    for (const std::string& m : st->meanings) {
      const Layout l = layoutText(s.fonts, FontId::Small, m, 1650);
      // 60 a line, half on each side of 425: 13 lines reach from 35 to 815, and 14 would end at
      // 845, past the Detail button's top at 830.
      const float half = 60 * static_cast<float>(l.lines.size()) / 2;
      EXPECT_GE(425 - half, readingTop) << m.substr(0, 40);
      EXPECT_LT(425 + half, detailTop) << m.substr(0, 40);
      EXPECT_LE(l.width, 1920) << m.substr(0, 40);
    }
  }
}

}  // namespace
}  // namespace sel
