#pragma once
// Text layout of the core: CR LF (or LF) breaks, wrapping at word boundaries, leading blanks
// kept, the block aligned as a whole. Measured through FontMetrics, which the app, the tests
// and the web build all implement over the same font files.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sel {

enum class FontId : std::uint8_t { Big, Soal, Arti, Small };
inline constexpr int kFontCount = 4;

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kGreen = 0x00FF00;

// Everything a text call needs; nothing is inherited from an earlier call.
struct TextStyle {
  FontId font = FontId::Soal;
  std::uint32_t color = kBlack;
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Top;
  float wrapWidth = -1;    // <= 0: no wrapping, only the stored breaks
  float lineSpacing = -1;  // <= 0: the font's own line height
  float alpha = 1;
  // Left-aligned lines that hold a run of two or more blanks after their first word are set in
  // two columns: what follows the run starts at one place for the whole block (a table padded
  // with blanks lines up in any font).
  bool columns = false;
  bool operator==(const TextStyle&) const = default;
};

class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  // Horizontal advance of one code point in design units, including the kerning towards `next`
  // (0 when there is no next code point).
  [[nodiscard]] virtual float advance(FontId font, char32_t cp, char32_t next) const = 0;
  [[nodiscard]] virtual float lineHeight(FontId font) const = 0;
  [[nodiscard]] virtual float ascent(FontId font) const = 0;   // above the baseline, > 0
  [[nodiscard]] virtual float descent(FontId font) const = 0;  // below the baseline, < 0
};

struct LaidLine {
  std::string text;
  float width = 0;
};

struct Layout {
  std::vector<LaidLine> lines;
  float width = 0;  // of the widest line
};

// Decodes UTF-8; invalid bytes come out as U+FFFD so that no input can stop the layout.
[[nodiscard]] std::u32string decodeUtf8(std::string_view s);

[[nodiscard]] float measureLine(const FontMetrics& m, FontId font, std::string_view text);
[[nodiscard]] Layout layoutText(const FontMetrics& m, FontId font, std::string_view text,
                                float wrapWidth);

// Layouts by (font, text, width), kept across frames. Long texts are laid out once, not every
// frame; the oldest entries go when the cache is full.
class LayoutCache {
 public:
  explicit LayoutCache(const FontMetrics& metrics, std::size_t capacity = 512)
      : metrics_(metrics), capacity_(capacity) {}
  [[nodiscard]] const Layout& get(FontId font, std::string_view text, float wrapWidth);
  void clear() noexcept;
  [[nodiscard]] std::size_t size() const noexcept { return map_.size(); }
  [[nodiscard]] const FontMetrics& metrics() const noexcept { return metrics_; }

 private:
  struct Entry {
    std::string key;
    Layout layout;
  };
  const FontMetrics& metrics_;
  std::size_t capacity_;
  std::list<Entry> order_;  // most recent first
  std::unordered_map<std::string_view, std::list<Entry>::iterator> map_;
};

}  // namespace sel
