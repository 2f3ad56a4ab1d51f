/*
 * Loads one TrueType face per FontId and answers measuring and drawing requests from it. Both
 * constructors pass the bytes of each font to load(), which checks them, works out the scale and
 * line measures, and stores the face under its id. If a font fails, the constructor throws, so a
 * finished FontSet has every face and the other methods use them without a null check. Measures
 * come back in design units; rasterise() scales on to device pixels.
 */
#include "text/font_set.h"

#include <cstdio>
#include <memory>
#include <iterator>
#include <stdexcept>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace sel {

// kFontChoices turns a manifest position straight into a FontId. A reordered manifest would
// otherwise compile and give texts the wrong font; here it stops the build.
static_assert(manifest::kFonts[static_cast<std::size_t>(FontId::Big)].id == "Big" &&
                  manifest::kFonts[static_cast<std::size_t>(FontId::Soal)].id == "Soal" &&
                  manifest::kFonts[static_cast<std::size_t>(FontId::Arti)].id == "Arti" &&
                  manifest::kFonts[static_cast<std::size_t>(FontId::Small)].id == "Small",
              "assets/manifest.txt lists the fonts in FontId's order");

struct FontSet::Face {
  // `info` keeps a pointer into these bytes, so they must live as long as it does and must not be
  // resized or replaced after stbtt_InitFont.
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  float size = 0;
  float scale = 0;  // font units to design units
  float ascent = 0, descent = 0, lineHeight = 0;
  std::array<float, 128> asciiAdvance{};  // the common case, looked up once
  // Kerning between two ASCII characters, looked up the first time a pair is met: finding a
  // pair in the font's tables is what makes laying out a long text slow.
  mutable std::vector<float> asciiKern = std::vector<float>(128 * 128, kUnknown);
  // Marks a pair not yet looked up. Zero cannot serve, because it is a common real kerning value,
  // and negative values are real too.
  static constexpr float kUnknown = -1e9f;
};

namespace {

// Read in one go into a buffer of the file's size: growing it byte by byte would leave it with
// up to twice the room. C stdio, so that the web build links no iostreams.
std::vector<unsigned char> readFile(const std::filesystem::path& p) {
  // The file is closed on each way out, the throws included; for a null pointer the deleter is not
  // called.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(p.c_str(), "rb"), &std::fclose);
  const auto fail = [&p]() { return std::runtime_error("cannot read font file " + p.string()); };
  if (!in || std::fseek(in.get(), 0, SEEK_END) != 0) throw fail();
  const long size = std::ftell(in.get());
  if (size < 0 || std::fseek(in.get(), 0, SEEK_SET) != 0) throw fail();
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  // An empty file passes here as an empty vector; tablesInside then refuses it in load().
  if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), in.get()) != bytes.size()) throw fail();
  return bytes;
}

// TrueType stores its numbers with the high byte first. The caller makes sure that at + 3 is
// inside. Each byte is widened before the shift, as 0x80 or more shifted by 24 would not fit a
// signed int.
std::uint32_t be32(const std::vector<unsigned char>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
         std::uint32_t{b[at + 3]};
}

// stb_truetype trusts the file's table directory; a truncated or damaged font must be refused
// before it is read, so every table has to lie inside the file.
bool tablesInside(const std::vector<unsigned char>& b) {
  if (b.size() < 12) return false;
  const std::size_t tables = (std::size_t{b[4]} << 8) | b[5];
  // The directory is a 12-byte header and 16 bytes per table: 10 tables need 172 bytes. This check
  // is what lets the loop read its records without further tests.
  if (tables == 0 || 12 + tables * 16 > b.size()) return false;
  for (std::size_t k = 0; k < tables; ++k) {
    const std::size_t rec = 12 + k * 16;
    // Held in 64 bits so that the sum cannot wrap: in 32 bits, offset 0xFFFFFFF0 plus length 0x20
    // would come out as 0x10 and pass.
    const std::uint64_t offset = be32(b, rec + 8), length = be32(b, rec + 12);
    if (offset + length > b.size()) return false;
  }
  return true;
}

}  // namespace

FontSet::FontSet(const std::filesystem::path& dir) {
  for (const FontChoice& wanted : kFontChoices) load(wanted, readFile(dir / wanted.file), (dir / wanted.file).string());
}

FontSet::FontSet(const std::function<std::vector<unsigned char>(std::string_view file)>& bytesOf) {
  for (const FontChoice& wanted : kFontChoices) load(wanted, bytesOf(wanted.file), std::string(wanted.file));
}

void FontSet::load(const FontChoice& wanted, std::vector<unsigned char> bytes, const std::string& from) {
  auto f = std::make_unique<Face>();
  // Moved into the face before the font is opened, so that `info` points at the buffer that stays.
  f->bytes = std::move(bytes);
  // The order counts: when tablesInside fails, the stb calls after it do not run.
  if (!tablesInside(f->bytes) || stbtt_InitFont(&f->info, f->bytes.data(), stbtt_GetFontOffsetForIndex(f->bytes.data(), 0)) == 0) {
    throw std::runtime_error("not a usable font: " + from);
  }
  f->size = wanted.size;
  // The size is that of the em, not of ascent plus descent: a font of 1000 units per em at size 50
  // gets the scale 0.05.
  f->scale = stbtt_ScaleForMappingEmToPixels(&f->info, wanted.size);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&f->info, &asc, &desc, &gap);
  f->ascent = static_cast<float>(asc) * f->scale;
  f->descent = static_cast<float>(desc) * f->scale;
  // The descent is normally negative, so subtracting it adds its depth: 800, -200 and a gap of 100
  // make 1100 units, or 55 at the scale 0.05.
  f->lineHeight = static_cast<float>(asc - desc + gap) * f->scale;
  for (int c = 0; c < 128; ++c) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f->info, c, &adv, &lsb);
    f->asciiAdvance[static_cast<std::size_t>(c)] = static_cast<float>(adv) * f->scale;
  }
  faces_[static_cast<std::size_t>(wanted.id)] = std::move(f);
}

// Defined here because destroying the faces needs the complete Face, which the header only
// declares.
FontSet::~FontSet() = default;

// The pen's way from `cp` to `next`, kerning included; a `next` of 0 means that nothing follows,
// and no kerning is added. A tab is as wide as a space.
float FontSet::advance(FontId font, char32_t cp, char32_t next) const {
  const Face& f = *faces_[static_cast<std::size_t>(font)];
  if (cp == U'\t') cp = U' ';
  float a = 0;
  if (cp < 128) {
    a = f.asciiAdvance[cp];
  } else {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f.info, static_cast<int>(cp), &adv, &lsb);
    a = static_cast<float>(adv) * f.scale;
  }
  if (next == 0) return a;
  if (cp < 128 && next < 128) {
    // One row of 128 per first character: "A" (65) before "V" (86) is entry 65 * 128 + 86 = 8406.
    // This const method fills the table, so calls on one FontSet must not run at the same time.
    float& k = f.asciiKern[cp * 128 + next];
    if (k == Face::kUnknown) {
      k = static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(cp),
                                                           static_cast<int>(next))) * f.scale;
    }
    return a + k;
  }
  // A pair with a character outside ASCII is looked up in the font again on every call.
  return a + static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(cp),
                                                              static_cast<int>(next))) * f.scale;
}

float FontSet::lineHeight(FontId font) const {
  return faces_[static_cast<std::size_t>(font)]->lineHeight;
}
float FontSet::ascent(FontId font) const { return faces_[static_cast<std::size_t>(font)]->ascent; }
// Keeps the font's sign: a depth below the baseline is negative.
float FontSet::descent(FontId font) const {
  return faces_[static_cast<std::size_t>(font)]->descent;
}

GlyphBitmap FontSet::rasterise(FontId font, char32_t cp, float pixelsPerUnit) const {
  const Face& f = *faces_[static_cast<std::size_t>(font)];
  const float s = f.scale * pixelsPerUnit;
  GlyphBitmap g;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The box is in pixels with y growing downwards from the baseline, so `y0` is negative for a
  // glyph that rises above it. Box and bitmap must be made at the same scale, or the glyph would
  // not fit its buffer.
  stbtt_GetCodepointBitmapBox(&f.info, static_cast<int>(cp), s, s, &x0, &y0, &x1, &y1);
  g.width = x1 - x0;
  g.height = y1 - y0;
  g.xoff = x0;
  g.yoff = y0;
  // A space has no outline and gives an empty bitmap with zero offsets; the pen still moves by
  // advance().
  if (g.width <= 0 || g.height <= 0) return GlyphBitmap{};
  g.alpha.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
  // The third size is the row stride: equal to the width, so the rows lie without gaps.
  stbtt_MakeCodepointBitmap(&f.info, g.alpha.data(), g.width, g.height, g.width, s, s,
                            static_cast<int>(cp));
  return g;
}

}  // namespace sel
