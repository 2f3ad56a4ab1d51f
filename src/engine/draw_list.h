#pragma once
// What one frame draws, in design units and in drawing order. The back ends turn it into pixels
// (SDL, web) or keep it for the tests (recording).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sprite.h"
#include "engine/text_layout.h"

namespace sel {

enum class Pass : std::uint8_t { Main, Late, Overlay, Dialog };

// The language a text is in, for a screen reader's voice: the page's, or English where the app
// shows English words (the Back question, the type nicknames, the DETAIL label).
enum class Lang : std::uint8_t { Page, English };

struct SpriteCmd {
  const SpriteInfo* sprite = nullptr;
  int frame = 0;
  float x = 0, y = 0;  // where the sprite's origin goes
  float xscale = 1, yscale = 1;
  std::uint32_t tint = kWhite;
  float alpha = 1;
  bool operator==(const SpriteCmd&) const = default;
};

struct RectCmd {
  float x = 0, y = 0, w = 0, h = 0;
  float radius = 0;
  std::uint32_t color = kBlack;
  float alpha = 1;
  bool operator==(const RectCmd&) const = default;
};

struct PlacedLine {
  std::string text;
  float x = 0;         // left edge
  float baseline = 0;  // y of the baseline
  float width = 0;
  bool operator==(const PlacedLine&) const = default;
};

struct TextCmd {
  std::string text;  // as given, before layout
  TextStyle style;
  std::vector<PlacedLine> lines;
  bool decoration = false;  // repeats in a picture what other words say: no text of the semantic tree
  Lang lang = Lang::Page;
  bool operator==(const TextCmd&) const = default;
};

struct DrawCmd {
  enum class Kind : std::uint8_t { Sprite, Rect, Text };
  Kind kind = Kind::Sprite;
  Pass pass = Pass::Main;
  SpriteCmd sprite;
  RectCmd rect;
  TextCmd text;
  bool operator==(const DrawCmd&) const = default;
};

using DrawList = std::vector<DrawCmd>;

// Whether two lists draw the same but for which frame of an animated picture shows: the words,
// places and commands a screen reader is told of are then the same.
[[nodiscard]] bool sameButPictureFrames(const DrawList& a, const DrawList& b);

// The drawing calls an element makes. Each text call carries its full style.
class Canvas {
 public:
  Canvas(DrawList& list, LayoutCache& layouts) : list_(list), layouts_(layouts) {}
  void setPass(Pass p) noexcept { pass_ = p; }
  // Texts drawn while this is on only decorate (the letters at a bar's ends).
  void setDecoration(bool on) noexcept { decoration_ = on; }
  [[nodiscard]] Pass pass() const noexcept { return pass_; }
  // While off, the drawing calls do nothing at all: nothing is laid out or recorded (the
  // picture of a screen being left, which nobody will see).
  void setRecording(bool on) noexcept { recording_ = on; }

  void sprite(const SpriteCmd& s);
  void rect(const RectCmd& r);
  // Draws `text` anchored at (x, y). Each line is aligned on x; the block as a whole on y.
  void text(float x, float y, std::string_view text, const TextStyle& style);
  // The same, for words in another language than the page's.
  void text(float x, float y, std::string_view text, const TextStyle& style, Lang lang);

  [[nodiscard]] LayoutCache& layouts() noexcept { return layouts_; }

 private:
  static void setInColumns(std::vector<PlacedLine>& lines, const FontMetrics& m, FontId font);

  DrawList& list_;
  LayoutCache& layouts_;
  Pass pass_ = Pass::Main;
  bool decoration_ = false;
  bool recording_ = true;
};

}  // namespace sel
