#pragma once
// The app's four fonts over real TrueType files, measured and rasterised by stb_truetype. The
// same object measures for the core's layout and draws glyphs for the back end, so what is laid
// out is what is drawn, in the app, the tests and the web build alike.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/text_layout.h"

namespace sel {

struct FontSpec {
  FontId id;
  const char* file;  // inside the fonts folder
  float size;        // em size in design units
};

// Sizes chosen so each text fits where it stands: fnt_soal's statements wrap at 1200 with 32
// between lines, fnt_arti's long pages step 60 per line, fnt_small's menu text 40.
inline constexpr std::array<FontSpec, kFontCount> kFontSpecs{{
    {FontId::Big, "NotoSans-Bold.ttf", 96},
    {FontId::Soal, "NotoSans-Bold.ttf", 30},
    {FontId::Arti, "NotoSans-Regular.ttf", 38},
    {FontId::Small, "NotoSans-Regular.ttf", 30},
}};

struct GlyphBitmap {
  int width = 0, height = 0;
  int xoff = 0, yoff = 0;  // from the pen position on the baseline, in pixels
  std::vector<std::uint8_t> alpha;
};

class FontSet final : public FontMetrics {
 public:
  // Reads the four fonts from `dir`; throws std::runtime_error naming a missing or bad file.
  explicit FontSet(const std::filesystem::path& dir);
  ~FontSet() override;
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  [[nodiscard]] float advance(FontId font, char32_t cp, char32_t next) const override;
  [[nodiscard]] float lineHeight(FontId font) const override;
  [[nodiscard]] float ascent(FontId font) const override;
  [[nodiscard]] float descent(FontId font) const override;

  // The glyph at `pixelsPerUnit` device pixels per design unit.
  [[nodiscard]] GlyphBitmap rasterise(FontId font, char32_t cp, float pixelsPerUnit) const;

 private:
  struct Face;
  std::array<std::unique_ptr<Face>, kFontCount> faces_;
};

}  // namespace sel
