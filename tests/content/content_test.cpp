// The content tables keep their forms, and every text fits where it is drawn.
#include <gtest/gtest.h>

#include "support.h"

#include <set>
#include <sstream>

#include "content/content.h"
#include "mbti/scoring_key.h"
#include "script/session.h"
#include "shell/explain.h"
#include "types/descriptions.h"

namespace sel {
namespace {

using namespace test;


// Holds the questionnaire's statements, the type and temperament texts and the result notes to
// fixed counts, lengths and wording, and measures whether they fit where they are drawn. The form
// tests read the content tables directly, with words counting runs of characters between white
// space. The fit tests need a Session: for its fonts alone where one text is laid out, or run
// frame by frame where the finished draw list is compared with the controls on the page. A text
// edited beyond its limits fails here with the text or its key in the message.
int words(const std::string& text) {
  std::istringstream in(text);
  std::string w;
  int n = 0;
  while (in >> w) ++n;
  return n;
}

TEST(Statements, SixtyPairsWrittenForTheLettersOfTheScoringKey) {
  const auto& items = mbtiStatements();
  // Has to stop the test when the count is wrong, since the loop uses the same index for the
  // scoring key.
  ASSERT_EQ(items.size(), 60u);
  // Shared by both boxes and all items, so the 120 statements must differ from one another, not
  // just within a pair.
  std::set<std::string> seen;
  for (std::size_t k = 0; k < items.size(); ++k) {
    SCOPED_TRACE("item " + std::to_string(k + 1));
    EXPECT_EQ(items[k].letterA, kMbtiScoringKey[k].a) << "box A's letter";
    EXPECT_EQ(items[k].letterB, kMbtiScoringKey[k].b) << "box B's letter";
    for (const std::string* s : {&items[k].a, &items[k].b}) {
      EXPECT_GE(chars(*s), 7u) << *s;
      EXPECT_LE(chars(*s), 90u) << *s;
      EXPECT_EQ(s->find_first_of("\r\n"), std::string::npos);
      EXPECT_TRUE(seen.insert(*s).second) << "repeated: " << *s;
    }
  }
}

TEST(Statements, AMalformedLineIsNamed) {
  for (const char* text : {"# c\n1|p|a|j\n", "# c\n2|p|a|j|b\n", "# c\nx|p|a|j|b\n", "# c\n|p|a|j|b\n",
                           "# c\n1 |p|a|j|b\n", "# c\n99999999999|p|a|j|b\n"}) {
    expectRefusedAt(parseStatements, text, "mbti_statements.txt line 2:");
  }
  // The well-formed line parses, which shows that the refusals above come from the damage. It also
  // shows that the parser itself accepts fewer than 60 items.
  EXPECT_EQ(parseStatements("# c\n1|p|a|j|b\n").size(), 1u);
}

// Each statement sits on its box at scale 1.5: within its width and its height.
TEST(Statements, FitOnTheirBoxes) {
  Session s;
  // The scaled box is 1290 wide and 180 high.
  const float boxW = 860 * 1.5f, boxH = 120 * 1.5f;
  for (const auto& item : mbtiStatements()) {
    for (const std::string* t : {&item.a, &item.b}) {
      const Layout l = layoutText(s.fonts, FontId::Soal, *t, 1200);
      // Leaves 40 units of the width free, so a line may be up to 1250 wide.
      EXPECT_LE(l.width, boxW - 40) << *t;
      // At 32 units a line plus 20, five lines come to exactly 180 and fit; a sixth would make
      // 212.
      EXPECT_LE(static_cast<float>(l.lines.size()) * 32 + 20, boxH) << *t;
    }
  }
}

// Limits for one text field, both ends included. maxChars holds for a single line, the word counts
// for the whole text.
struct Form {
  const char* field;
  int minLines, maxLines;
  std::size_t maxChars;
  int minWords, maxWords;
};

TEST(TypeDescriptions, SixteenTypesWithEveryFieldInItsForm) {
  const std::vector<Form> forms{
      {"description", 6, 10, 68, 42, 62},
      {"characteristics", 5, 11, 61, 28, 73},
      {"advice", 5, 8, 61, 33, 51},
      {"professions", 2, 5, 56, 7, 21},
  };
  // The nicknames are compared exactly. Sixteen different keys found in a table of sixteen also
  // mean that the table has no other type.
  const std::vector<std::pair<std::string, std::string>> nicknames{
      {"ENFJ", "The Givers (Pemberi) & Teacher (Pengajar)"},
      {"ENFP", "The Inspirers (Penjiwa) & Champion (Juara)"},
      {"ENTJ", "The Executives (Pelaksana) & Fieldmarshal (Panglima)"},
      {"ENTP", "The Visionaries (Visioner) & Inventor (Penemu)"},
      {"ESFJ", "The Caregivers (Pengasuh) & Provider (Pemberi)"},
      {"ESFP", "The Performers (Pemain) & Performer (Pemain)"},
      {"ESTJ", "The Guardians (Pelindung) & Supervisor (Pengawas)"},
      {"ESTP", "The Doers (Pelaku) & Promoter (Promotor)"},
      {"INFJ", "The Protectors (Pelindung) & Counselor (Penasihat)"},
      {"INFP", "The Idealist (Idealis) & Healer (Penyembuh)"},
      {"INTJ", "The Scientists (Ahli Keilmuan) & Mastermind (Pengatur)"},
      {"INTP", "The Thinkers (Pemikir) & Architect (Arsitek)"},
      {"ISFJ", "The Nurturers (Pengasuh) & Protector (Pelindung)"},
      {"ISFP", "The Artist (Seniman) & Composer (Pengarang)"},
      {"ISTJ", "The Duty Fulfillers (Pekerja Keras) & Inspector (Pengawas)"},
      {"ISTP", "The Mechanics (Mekanik) & Crafter (Pengrajin)"},
  };
  EXPECT_EQ(mbtiTypes().size(), 16u);
  for (const auto& [key, nickname] : nicknames) {
    SCOPED_TRACE(key);
    const MbtiDescription* d = findMbtiDescription(key);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->nickname, nickname);
    // The order must match that of forms, because one index picks both the text and its limits.
    const std::string* texts[] = {&d->description, &d->characteristics, &d->advice, &d->professions};
    for (std::size_t f = 0; f < forms.size(); ++f) {
      SCOPED_TRACE(forms[f].field);
      const auto lines = splitLines(*texts[f]);
      // Guards lines[0] and makes sure that there is text after the empty first line.
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines[0], "") << "an empty first line";
      // The empty first line isn't counted: a description split into 7 parts has 6 lines, the
      // fewest allowed.
      const int n = static_cast<int>(lines.size()) - 1;
      EXPECT_GE(n, forms[f].minLines);
      EXPECT_LE(n, forms[f].maxLines);
      for (std::size_t k = 1; k < lines.size(); ++k) EXPECT_LE(chars(lines[k]), forms[f].maxChars) << lines[k];
      EXPECT_GE(words(*texts[f]), forms[f].minWords);
      EXPECT_LE(words(*texts[f]), forms[f].maxWords);
    }
  }
}

TEST(TypeDescriptions, FourTemperamentsWithTheirTitlesMeaningsAndProfessions) {
  // Compared character for character, so the dashes and the one or two spaces at the end are part
  // of the expected title.
  const std::vector<std::pair<std::string, std::string>> titles{
      {"SANGUINIS", "Sanguinis Populer ( Ekstrovert \u2013 Membicara \u2013 Optimis ) "},
      {"MELANKOLIS", "Melankolis Sempurna ( Introvert \u2013 Pemikir \u2013 Pesimis ) "},
      {"KOLERIS", "Koleris Kuat ( Ekstrovert \u2013 Pelaku \u2013 Optimis )  "},
      {"PLEGMATIS", "Plegmatis Damai ( Introvert \u2013 Pengamat - Pesimis )  "},
  };
  EXPECT_EQ(temperaments().size(), 4u);
  for (const auto& [key, title] : titles) {
    SCOPED_TRACE(key);
    const TemperamentDescription* d = findTemperamentDescription(key);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title, title);
    const auto paragraphs = splitLines(d->meaning);
    ASSERT_EQ(paragraphs.size(), 5u) << "an empty line, then four paragraphs";
    EXPECT_EQ(paragraphs[0], "");
    for (int k = 1; k <= 4; ++k) {
      const std::string& p = paragraphs[static_cast<std::size_t>(k)];
      // The number at the start must match the paragraph's position: the second begins with "2. ".
      EXPECT_EQ(p.rfind(std::to_string(k) + ". ", 0), 0u) << p;
      EXPECT_GE(chars(p), 118u);
      EXPECT_LE(chars(p), 392u);
    }
    EXPECT_GE(words(d->meaning), 109);
    EXPECT_LE(words(d->meaning), 136);
    const auto prof = splitLines(d->professions);
    // The professions are an empty line and then a single line of text.
    ASSERT_EQ(prof.size(), 2u);
    EXPECT_EQ(prof[0], "");
    EXPECT_GE(chars(prof[1]), 43u);
    EXPECT_LE(chars(prof[1]), 64u);
    EXPECT_EQ(prof[1].back(), '.');
  }
  EXPECT_EQ(findTemperamentDescription("koleris"), nullptr) << "keys are compared exactly";
}

// Every page text stays on the screen, above the banner's strip, and the advice ends above the
// professions heading.
TEST(TypeDescriptions, EveryPageFitsOnTheScreen) {
  // The 16 types and 4 temperaments on three screens make 60 pages.
  std::vector<std::string> keys;
  for (const auto& [k, f] : mbtiTypes()) keys.push_back(k);
  for (const auto& [k, f] : temperaments()) keys.push_back(k);
  for (const char* screen : {"r_arti", "r_ciri", "r_saranDanKerja"}) {
    for (const std::string& key : keys) {
      SCOPED_TRACE(std::string(screen) + " " + key);
      // A new session for each page, so nothing carries over from the one before.
      Session s;
      s.start();
      while (s.rt.currentScreen() != "menu") s.frame();
      // The result has to be in place before the change of screen, so that the page is built for
      // this key.
      s.app.state.hasil = key;
      s.rt.goToScreen(screen);
      s.frames(2);
      // Start values for a maximum and a minimum. An adviceBottom still at 0 means that no advice
      // was drawn; a professionsTop still at 1e9 means that no heading was.
      float adviceBottom = 0, professionsTop = 1e9f;
      std::vector<Box> controls;
      for (const auto& e : s.rt.elements()) {
        const std::string_view cls = e->className();
        if (cls == "MenuButton" || cls == "NextArrow" || cls == "BackArrow" || cls == "DetailLabelButton" ||
            cls == "DetailButton") {
          controls.push_back(e->box());
        }
      }
      for (const DrawCmd& c : s.rt.drawList()) {
        // The label MENU is left out because it belongs on its control and would count as running
        // into it.
        if (c.kind != DrawCmd::Kind::Text || c.pass != Pass::Overlay || c.text.text == "MENU") continue;
        for (const PlacedLine& l : c.text.lines) {
          if (l.text.empty()) continue;
          EXPECT_GE(l.x, 0) << l.text;
          EXPECT_LE(l.x + l.width, 1920) << l.text;
          // The lowest baseline allowed is 1080 - 110 + 10 = 980.
          EXPECT_LE(l.baseline, 1080 - 110 + 10) << l.text;
          // The glyphs' box: from the ascent above the baseline to the descent below it.
          const FontId f = c.text.style.font;
          // Y grows downwards and the descent is negative, so subtracting it moves the lower edge
          // below the baseline: a baseline of 500 and a descent of -10 give 510.
          const Box glyphs{l.x, l.baseline - s.fonts.ascent(f) * 0.75f, l.x + l.width, l.baseline - s.fonts.descent(f)};
          for (const Box& b : controls) {
            // Two boxes are apart when one ends before the other begins, across or down. Edges
            // that just touch count as apart.
            const bool apart = glyphs.right <= b.left || b.right <= glyphs.left || glyphs.bottom <= b.top ||
                               b.bottom <= glyphs.top;
            EXPECT_TRUE(apart) << "\"" << l.text << "\" runs into a control";
          }
          // Text that begins this way has been checked for its place above, but takes no part in
          // the measuring of advice and heading.
          if (c.text.text.rfind("\r\nPROFESI", 0) == 0) continue;
          // For a temperament there is no such description, so its pages never set adviceBottom.
          if (findMbtiDescription(key) && c.text.text == findMbtiDescription(key)->advice) {
            adviceBottom = std::max(adviceBottom, l.baseline);
          }
          if (c.text.text.rfind("PROFESI YANG COCOK UNTUK", 0) == 0) professionsTop = std::min(professionsTop, l.baseline);
        }
      }
      // Compares the lowest advice baseline with the highest heading baseline. With the last
      // advice line at 700, the heading must lie below 720.
      if (adviceBottom > 0) {
        EXPECT_LT(adviceBottom + 20, professionsTop);
      }
    }
  }
}

// The notes beside the results: four short, distinct words for the bands; the type next door
// with its place for the type once, on its chip for the widest code; two explanations of one
// paragraph each, with a name for their controls.
TEST(ResultNotes, EveryTextInItsForm) {
  const Entries& notes = resultNotes();
  std::set<std::string> seen;
  for (const char* band : {"tie", "slight", "moderate", "clear"}) {
    SCOPED_TRACE(band);
    // Stops the test before at() would throw for a band that isn't there.
    ASSERT_TRUE(notes.at("clarity").contains(band));
    const std::string& w = notes.at("clarity").at(band);
    EXPECT_GE(chars(w), 4u);
    EXPECT_LE(chars(w), 10u);
    EXPECT_EQ(w.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << "one lower-case word: " << w;
    EXPECT_TRUE(seen.insert(w).second) << "repeated: " << w;
  }
  Session s;
  for (const char* field : {"label", "name"}) {
    const std::string& t = notes.at("neighbour").at(field);
    EXPECT_NE(t.find("{type}"), std::string::npos) << field;
    // The first and last occurrence are the same, so the placeholder stands there exactly once;
    // the line above rules out that both are merely absent.
    EXPECT_EQ(t.find("{type}"), t.rfind("{type}")) << field;
  }
  for (const char* type : {"ENFJ", "ESFJ", "ISTJ", "INTP"}) {
    const std::string label = noteText("neighbour", "label", type);
    // The chip is 340 wide with 24 kept free on both sides, which leaves 292 for the label.
    EXPECT_LE(layoutText(s.fonts, FontId::Small, label, -1).width, 340 - 2 * 24) << label;
    // What a screen reader says holds what is written on the chip.
    EXPECT_EQ(noteText("neighbour", "name", type).rfind(label, 0), 0u) << label;
    EXPECT_LE(chars(noteText("neighbour", "name", type)), 100u);
  }
  for (const char* result : {"mbti", "temperament"}) {
    SCOPED_TRACE(result);
    const std::string explain = notes.at(result).at("explain");
    EXPECT_EQ(explain.find_first_of("\r\n"), std::string::npos) << "one paragraph";
    EXPECT_GE(chars(explain), 160u);
    EXPECT_LE(chars(explain), 360u);
    // A lower limit on words besides the one on characters, so a few very long words wouldn't pass
    // as an explanation.
    EXPECT_GE(words(explain), 25);
    EXPECT_EQ(explain.back(), '.');
    const std::string& control = notes.at(result).at("control");
    EXPECT_GE(chars(control), 8u);
    EXPECT_LE(chars(control), 60u);
  }
}

}  // namespace
}  // namespace sel
