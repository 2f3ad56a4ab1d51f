#pragma once
// The app's four fonts over real TrueType files, measured and rasterised by stb_truetype. The
// same object measures for the core's layout and draws glyphs for the back end, so what is laid
// out is what is drawn, in the app, the tests and the web build alike.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "asset_manifest.h"
#include "engine/text_layout.h"

namespace sel {

struct FontChoice {
  FontId id;
  const char* file;  // inside the fonts folder
  float size;        // em size in design units
};

// Files and sizes come from the asset manifest, whose fonts stand in FontId's order (font_set.cpp
// checks the order by the ids).
static_assert(manifest::kFonts.size() == kFontCount, "the manifest names one font per FontId");
inline constexpr std::array<FontChoice, kFontCount> kFontChoices = [] {
  std::array<FontChoice, kFontCount> fonts{};
  for (std::size_t k = 0; k < fonts.size(); ++k) {
    fonts[k] = {static_cast<FontId>(k), manifest::kFonts[k].file, manifest::kFonts[k].size};
  }
  return fonts;
}();

struct GlyphBitmap {
  int width = 0, height = 0;
  int xoff = 0, yoff = 0;  // from the pen position on the baseline, in pixels
  std::vector<std::uint8_t> alpha;
};

class FontSet final : public FontMetrics {
 public:
  // Reads the four fonts from `dir`; throws std::runtime_error naming a missing or bad file.
  explicit FontSet(const std::filesystem::path& dir);
  // The same fonts from bytes the caller has (the web page fetched them): `bytesOf` is asked for
  // each file by its name in the manifest.
  explicit FontSet(const std::function<std::vector<unsigned char>(std::string_view file)>& bytesOf);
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
  void load(const FontChoice& wanted, std::vector<unsigned char> bytes, const std::string& from);
  std::array<std::unique_ptr<Face>, kFontCount> faces_;
};

}  // namespace sel
