#include "engine/draw_list.h"

namespace sel {

void Canvas::sprite(const SpriteCmd& s) {
  if (s.sprite == nullptr) return;
  DrawCmd c;
  c.kind = DrawCmd::Kind::Sprite;
  c.pass = pass_;
  c.sprite = s;
  list_.push_back(std::move(c));
}

void Canvas::rect(const RectCmd& r) {
  DrawCmd c;
  c.kind = DrawCmd::Kind::Rect;
  c.pass = pass_;
  c.rect = r;
  list_.push_back(std::move(c));
}

// Lines stand one line step apart; a line's glyphs sit in the middle of its step, so a single
// line centred on y looks centred whatever the step.
void Canvas::text(float x, float y, std::string_view text, const TextStyle& style) {
  const FontMetrics& m = layouts_.metrics();
  const Layout& layout = layouts_.get(style.font, text, style.wrapWidth);
  const float step = style.lineSpacing > 0 ? style.lineSpacing : m.lineHeight(style.font);
  const float height = step * static_cast<float>(layout.lines.size());
  float top = y;
  if (style.valign == VAlign::Middle) top = y - height / 2;
  if (style.valign == VAlign::Bottom) top = y - height;
  const float glyphMiddle = (m.ascent(style.font) + m.descent(style.font)) / 2;

  DrawCmd c;
  c.kind = DrawCmd::Kind::Text;
  c.pass = pass_;
  c.text.text = std::string(text);
  c.text.style = style;
  c.text.decoration = decoration_;
  c.text.lines.reserve(layout.lines.size());
  for (std::size_t k = 0; k < layout.lines.size(); ++k) {
    const LaidLine& l = layout.lines[k];
    float lx = x;
    if (style.halign == HAlign::Center) lx = x - l.width / 2;
    if (style.halign == HAlign::Right) lx = x - l.width;
    const float bandMiddle = top + step * (static_cast<float>(k) + 0.5f);
    c.text.lines.push_back({l.text, lx, bandMiddle + glyphMiddle, l.width});
  }
  list_.push_back(std::move(c));
}

void Canvas::text(float x, float y, std::string_view text, const TextStyle& style, Lang lang) {
  const std::size_t at = list_.size();
  this->text(x, y, text, style);
  list_[at].text.lang = lang;
}

}  // namespace sel
