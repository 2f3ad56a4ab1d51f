#include "engine/draw_list.h"

#include <algorithm>

namespace sel {

void Canvas::sprite(const SpriteCmd& s) {
  if (s.sprite == nullptr || !recording_) return;
  DrawCmd c;
  c.kind = DrawCmd::Kind::Sprite;
  c.pass = pass_;
  c.sprite = s;
  list_.push_back(std::move(c));
}

void Canvas::rect(const RectCmd& r) {
  if (!recording_) return;
  DrawCmd c;
  c.kind = DrawCmd::Kind::Rect;
  c.pass = pass_;
  c.rect = r;
  list_.push_back(std::move(c));
}

// Lines stand one line step apart; a line's glyphs sit in the middle of its step, so a single
// line centred on y looks centred whatever the step.
void Canvas::text(float x, float y, std::string_view text, const TextStyle& style) {
  if (!recording_) return;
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
  if (style.columns && style.halign == HAlign::Left) setInColumns(c.text.lines, m, style.font);
  list_.push_back(std::move(c));
}

void Canvas::text(float x, float y, std::string_view text, const TextStyle& style, Lang lang) {
  if (!recording_) return;
  const std::size_t at = list_.size();
  this->text(x, y, text, style);
  list_[at].text.lang = lang;
}

// Each line with a run of blanks after its first word becomes two: the words before the run
// where the line began, the rest at the block's one column, two blanks right of the widest
// first part. Blanks that open a line are kept as they are.
void Canvas::setInColumns(std::vector<PlacedLine>& lines, const FontMetrics& m, FontId font) {
  struct Split {
    std::size_t line, end, rest;
  };
  std::vector<Split> splits;
  float widest = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& t = lines[k].text;
    const std::size_t run = t.find("  ");
    if (run == std::string::npos || run == 0) continue;
    const std::size_t rest = t.find_first_not_of(' ', run);
    if (rest == std::string::npos) continue;
    splits.push_back({k, run, rest});
    widest = std::max(widest, measureLine(m, font, std::string_view(t).substr(0, run)));
  }
  if (splits.empty()) return;
  const float column = widest + measureLine(m, font, "  ");
  std::vector<PlacedLine> out;
  std::size_t next = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (next == splits.size() || splits[next].line != k) {
      out.push_back(std::move(lines[k]));
      continue;
    }
    const Split& s = splits[next++];
    const PlacedLine& l = lines[k];
    const std::string head = l.text.substr(0, s.end), tail = l.text.substr(s.rest);
    out.push_back({head, l.x, l.baseline, measureLine(m, font, head)});
    out.push_back({tail, l.x + column, l.baseline, measureLine(m, font, tail)});
  }
  lines = std::move(out);
}

bool sameButPictureFrames(const DrawList& a, const DrawList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    const DrawCmd& x = a[k];
    const DrawCmd& y = b[k];
    if (x.kind == DrawCmd::Kind::Sprite && y.kind == DrawCmd::Kind::Sprite && x.sprite.frame != y.sprite.frame) {
      DrawCmd same = y;
      same.sprite.frame = x.sprite.frame;
      if (!(same == x)) return false;
    } else if (!(x == y)) {
      return false;
    }
  }
  return true;
}

}  // namespace sel
