// Text layout of the core, measured with a fake font whose numbers are easy to check: every code
// point is 10 units wide, a line is 20 high, ascent 15 and descent -5 (glyphs centred 5 below
// the middle of their line band).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/text_layout.h"
#include "fake_metrics.h"

namespace sel {
namespace {

using test::FakeMetrics;

// The width is counted in code points, not bytes: "\xC3\xA9t\xC3\xA9" is five bytes but three code
// points, so 30 units. It leans on decodeUtf8, which has its own test below.
float widthOf(const std::string& line) { return 10.0f * static_cast<float>(decodeUtf8(line).size()); }

std::vector<std::string> textsOf(const Layout& l) {
  std::vector<std::string> out;
  for (const auto& line : l.lines) out.push_back(line.text);
  return out;
}

// A wrap of 0 means no width limit, so only the breaks in the text split it; a positive wrap is
// the greatest width a line may have.
struct LayoutCase {
  const char* what;
  std::string text;
  float wrap;
  std::vector<std::string> lines;
};

// Expected lines follow from ten units per code point. "SOAL,  PILIH" is twelve of them, so it
// just fits a wrap of 120 and JAWABAN moves down; the blank between them belongs to neither line.
// Blanks survive at the start of a paragraph and inside a line, but not where a line wraps.
TEST(TextLayout, BreaksWrapsAndKeepsTheBlanksThatMatter) {
  const std::vector<LayoutCase> cases{
      {"one line", "SELVARIN", 0, {"SELVARIN"}},
      {"empty text is one empty line", "", 0, {""}},
      {"CR LF break", "SOAL\r\nPILIH", 0, {"SOAL", "PILIH"}},
      {"LF break", "SOAL\nPILIH", 0, {"SOAL", "PILIH"}},
      {"leading CR LF gives an empty first line", "\r\nSOAL", 0, {"", "SOAL"}},
      {"trailing CR LF gives an empty last line", "SOAL\r\n", 0, {"SOAL", ""}},
      {"empty line between two", "A\r\n\r\nB", 0, {"A", "", "B"}},
      {"breaks and wrapping together", "AB CD\r\nEF", 30, {"AB", "CD", "EF"}},
      {"wraps at the last word that fits", "aaa bbb ccc", 70, {"aaa bbb", "ccc"}},
      {"a line exactly as wide as the width", "aaa bbb", 70, {"aaa bbb"}},
      {"a blank exactly at the width", "abcd efgh", 40, {"abcd", "efgh"}},
      {"a word wider than the width is cut", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
      {"a long word after a short one", "ab cdefghij", 40, {"ab", "cdef", "ghij"}},
      {"leading blanks kept", "    indent", 1000, {"    indent"}},
      {"leading blanks kept only on the first line", "    indent more", 100,
       {"    indent", "more"}},
      {"leading blanks of every paragraph", "  a\r\n  b", 100, {"  a", "  b"}},
      {"leading blanks stay with a word that is cut", "  abcdefgh", 50, {"  abc", "defgh"}},
      {"blanks at a wrap point dropped", "aaa   bbb", 50, {"aaa", "bbb"}},
      {"blanks past the width at the end dropped", "abcd      ", 50, {"abcd"}},
      {"two spaces inside a line kept", "SOAL,  PILIH", 0, {"SOAL,  PILIH"}},
      {"two spaces kept when wrapping", "SOAL,  PILIH", 1000, {"SOAL,  PILIH"}},
      {"two spaces kept before a wrap", "SOAL,  PILIH JAWABAN", 120,
       {"SOAL,  PILIH", "JAWABAN"}},
      {"multi-byte letters count once", "\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9", 40,
       {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}},
  };
  FakeMetrics m;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Layout l = layoutText(m, FontId::Soal, c.text, c.wrap);
    EXPECT_EQ(textsOf(l), c.lines);
    float widest = 0;
    // Each width must match the text that was kept, so dropped blanks may not count: "abcd"
    // followed by blanks at a wrap of 50 is 40 wide, not 50. The layout's own width is that of its
    // widest line, and 0 for an empty text.
    for (const auto& line : l.lines) {
      EXPECT_FLOAT_EQ(line.width, widthOf(line.text)) << '"' << line.text << '"';
      widest = std::max(widest, line.width);
      if (c.wrap > 0) {
        EXPECT_LE(line.width, c.wrap) << '"' << line.text << '"';
      }
    }
    EXPECT_FLOAT_EQ(l.width, widest);
  }
}

// Every byte that can't be decoded turns into one U+FFFD of its own, so the cut-short "\xE2\x82"
// gives two and measures 20. Only decoding and measuring see the replacements; the laid out lines
// still hold the original bytes.
TEST(TextLayout, InvalidUtf8BecomesReplacementCharactersAndNoByteIsLost) {
  struct Case {
    std::string bytes;
    std::u32string decoded;
  };
  const std::vector<Case> cases{
      {"\xFF", U"\uFFFD"},
      {"\xE2\x82", U"\uFFFD\uFFFD"},       // cut short at the end
      {"ab\xC3", U"ab\uFFFD"},
      {"\xC3(", U"\uFFFD("},               // lead byte without its continuation
      {"\x80\x80", U"\uFFFD\uFFFD"},       // continuation bytes alone
      {"\xF0\x9F\x98", U"\uFFFD\uFFFD\uFFFD"},
      {"\xC3\xA9\xFF\xC3\xA9", U"\u00E9\uFFFD\u00E9"},
  };
  FakeMetrics m;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(decodeUtf8(c.bytes), c.decoded);
    EXPECT_FLOAT_EQ(measureLine(m, FontId::Soal, c.bytes), 10.0f * static_cast<float>(c.decoded.size()));
    // A wrap of 10 leaves room for one code point per line, which forces a cut at every possible
    // place. The cases contain no blanks or breaks, which layout would drop, so the joined lines
    // must equal the input byte for byte.
    for (const float wrap : {0.0f, 10.0f, 20.0f}) {
      const Layout l = layoutText(m, FontId::Soal, c.bytes, wrap);
      std::string joined;
      for (const auto& line : l.lines) joined += line.text;
      EXPECT_EQ(joined, c.bytes) << "wrap " << wrap;
    }
  }
}

// Canvas::text: each line aligned on x by its own width, the block as a whole on y.
TEST(CanvasText, AlignsEachLineAndTheBlock) {
  // A spacing of -1 keeps the font's line height of 20. With 44, each line's 20 units sit in the
  // middle of a 44 unit band, 12 below its top, so the first baseline for Top is 300 + 12 + 15 =
  // 327. For Middle the block of 88 starts at 256, giving 283, and for Bottom at 212, giving 239.
  struct Case {
    HAlign h;
    VAlign v;
    float lineSpacing;
    float x0, x1;                // left edge of "AB" (20 wide) and of "ABCD" (40 wide)
    float baseline0, baseline1;  // the block anchored at y = 300
  };
  const std::vector<Case> cases{
      {HAlign::Left, VAlign::Top, -1, 500, 500, 315, 335},
      {HAlign::Center, VAlign::Middle, -1, 490, 480, 295, 315},
      {HAlign::Right, VAlign::Bottom, -1, 480, 460, 275, 295},
      {HAlign::Left, VAlign::Top, 44, 500, 500, 327, 371},
      {HAlign::Center, VAlign::Middle, 44, 490, 480, 283, 327},
      {HAlign::Right, VAlign::Bottom, 44, 480, 460, 239, 283},
  };
  FakeMetrics m;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "h " << static_cast<int>(c.h) << " v "
                                    << static_cast<int>(c.v) << " spacing " << c.lineSpacing);
    DrawList list;
    LayoutCache cache(m);
    Canvas canvas(list, cache);
    canvas.setPass(Pass::Overlay);
    TextStyle style{FontId::Arti, kGreen, c.h, c.v};
    style.lineSpacing = c.lineSpacing;
    canvas.text(500, 300, "AB\r\nABCD", style);

    ASSERT_EQ(list.size(), 1u);
    const DrawCmd& cmd = list[0];
    EXPECT_EQ(cmd.kind, DrawCmd::Kind::Text);
    EXPECT_EQ(cmd.pass, Pass::Overlay);
    // The command keeps the source text whole, break included, beside the lines it was split into.
    EXPECT_EQ(cmd.text.text, "AB\r\nABCD");
    EXPECT_EQ(cmd.text.style.font, FontId::Arti);
    EXPECT_EQ(cmd.text.style.color, kGreen);
    ASSERT_EQ(cmd.text.lines.size(), 2u);
    EXPECT_EQ(cmd.text.lines[0].text, "AB");
    EXPECT_EQ(cmd.text.lines[1].text, "ABCD");
    EXPECT_FLOAT_EQ(cmd.text.lines[0].width, 20);
    EXPECT_FLOAT_EQ(cmd.text.lines[1].width, 40);
    EXPECT_FLOAT_EQ(cmd.text.lines[0].x, c.x0);
    EXPECT_FLOAT_EQ(cmd.text.lines[1].x, c.x1);
    EXPECT_FLOAT_EQ(cmd.text.lines[0].baseline, c.baseline0);
    EXPECT_FLOAT_EQ(cmd.text.lines[1].baseline, c.baseline1);
  }
}

// The style's wrapWidth has to reach the layout: 70 units hold exactly the seven code points of
// "aaa bbb".
TEST(CanvasText, WrapsAtTheStyleWidth) {
  FakeMetrics m;
  DrawList list;
  LayoutCache cache(m);
  Canvas canvas(list, cache);
  TextStyle style;
  style.wrapWidth = 70;
  canvas.text(0, 0, "aaa bbb ccc", style);
  ASSERT_EQ(list.size(), 1u);
  ASSERT_EQ(list[0].text.lines.size(), 2u);
  EXPECT_EQ(list[0].text.lines[0].text, "aaa bbb");
  EXPECT_EQ(list[0].text.lines[1].text, "ccc");
}

// A hit is recognised in two ways: the same address comes back, and the fake font's count of
// advances stands still. The references are compared after later insertions, so entries must not
// move while the cache grows.
TEST(LayoutCacheTest, SameKeyIsLaidOutOnceAndEveryKeyPartCounts) {
  FakeMetrics m;
  LayoutCache cache(m);
  const Layout& first = cache.get(FontId::Soal, "aaa bbb", 70);
  const int measured = m.advances;
  const Layout& again = cache.get(FontId::Soal, "aaa bbb", 70);
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(m.advances, measured) << "a cached layout was measured again";
  EXPECT_EQ(textsOf(again), (std::vector<std::string>{"aaa bbb"}));

  // From here each lookup differs from the first in a single part of the key: the width, then the
  // font, then the text. With the first entry that makes four.
  const Layout& narrow = cache.get(FontId::Soal, "aaa bbb", 30);
  EXPECT_NE(&narrow, &first);
  EXPECT_EQ(textsOf(narrow), (std::vector<std::string>{"aaa", "bbb"}));

  const Layout& otherFont = cache.get(FontId::Big, "aaa bbb", 70);
  EXPECT_NE(&otherFont, &first);
  const Layout& otherText = cache.get(FontId::Soal, "aaa bbc", 70);
  EXPECT_NE(&otherText, &first);
  EXPECT_EQ(cache.size(), 4u);
  // The first layout is still the one handed out.
  EXPECT_EQ(textsOf(cache.get(FontId::Soal, "aaa bbb", 70)), (std::vector<std::string>{"aaa bbb"}));
}

// The order of the checks matters, since every lookup also counts as a use and a miss at capacity
// pushes an entry out.
TEST(LayoutCacheTest, EvictsTheLeastRecentlyUsedAtCapacity) {
  FakeMetrics m;
  LayoutCache cache(m, 2);
  // Tells a miss from a hit by whether the font was asked for any advances during the lookup.
  auto measures = [&](std::string_view text) {
    const int before = m.advances;
    (void)cache.get(FontId::Soal, text, 0);
    return m.advances != before;
  };
  EXPECT_TRUE(measures("A"));
  EXPECT_TRUE(measures("B"));
  EXPECT_FALSE(measures("A"));  // A is now the most recent
  EXPECT_TRUE(measures("C"));   // full: B goes
  EXPECT_EQ(cache.size(), 2u);
  // A and C are checked before B because they are the two held. Looking up B first would evict one
  // of them and spoil the check; done last, it misses and the size stays at 2.
  EXPECT_FALSE(measures("A"));
  EXPECT_FALSE(measures("C"));
  EXPECT_TRUE(measures("B"));
  EXPECT_EQ(cache.size(), 2u);

  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
  // B was the latest entry before the clear, so measuring it again shows that its layout was
  // really dropped.
  EXPECT_TRUE(measures("B"));
}

}  // namespace
}  // namespace sel
