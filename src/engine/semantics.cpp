/*
 * Turns one frame's drawing into a list of nodes that can be read aloud or focused. For each
 * visible element, describeScreen gathers the texts found in its draw spans, splits them into
 * words on its control and words beside it, and sorts the nodes at the end. describeDialog builds
 * its list in a fixed order instead and leaves it unsorted. The spans must count elements as the
 * element vector does, because that index ties texts to elements and becomes the control's id.
 */
#include "engine/semantics.h"

#include <algorithm>

namespace sel {
namespace {

// Tests single bytes, so a multi-byte UTF-8 blank such as a no-break space counts as part of a
// word.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where a text's lines stand: from the first line's ascent to the last one's descent.
Box textBox(const TextCmd& t, const FontMetrics& m) {
  // Needs at least one line, which textsOf checks first. Left and right both start at the first
  // line's x, and the loop widens them to cover every line.
  Box b{t.lines.front().x, t.lines.front().baseline - m.ascent(t.style.font), t.lines.front().x,
        t.lines.back().baseline - m.descent(t.style.font)};
  for (const PlacedLine& l : t.lines) {
    b.left = std::min(b.left, l.x);
    b.right = std::max(b.right, l.x + l.width);
  }
  return b;
}

float middleX(const Box& b) { return (b.left + b.right) / 2; }
float middleY(const Box& b) { return (b.top + b.bottom) / 2; }

struct DrawnText {
  std::string words;
  Box box;
  Lang lang;
};

// The texts an element drew in this frame, in drawing order, without the blank ones and the
// ones that only decorate.
std::vector<DrawnText> textsOf(std::size_t element, const DrawList& list, const std::vector<DrawSpan>& spans,
                               const FontMetrics& metrics) {
  std::vector<DrawnText> out;
  // An element can own several spans, one for each pass it drew in, so the search goes on after a
  // match.
  for (const DrawSpan& s : spans) {
    if (s.element != element) continue;
    for (std::size_t k = s.begin; k < s.end; ++k) {
      const DrawCmd& c = list[k];
      if (c.kind != DrawCmd::Kind::Text || c.text.decoration || c.text.lines.empty()) continue;
      std::string words = spokenText(c.text.text);
      if (!words.empty()) out.push_back({std::move(words), textBox(c.text, metrics), c.text.lang});
    }
  }
  return out;
}

}  // namespace

std::string spokenText(std::string_view text) {
  std::string out;
  bool gap = false;
  for (const char c : text) {
    if (blank(c)) {
      // Blanks before the first word set no gap, and a gap at the end is never written out, which
      // trims both sides: " A \n B " gives "A B", and blanks alone give an empty string.
      gap = !out.empty();
      continue;
    }
    if (gap) out.push_back(' ');
    gap = false;
    out.push_back(c);
  }
  return out;
}

void sortForReading(std::vector<SemanticNode>& nodes) {
  std::stable_sort(nodes.begin(), nodes.end(), [](const SemanticNode& a, const SemanticNode& b) {
    return a.reading != b.reading ? a.reading < b.reading : a.box.top < b.box.top;
  });
  for (std::size_t first = 0; first < nodes.size();) {
    const Box& lead = nodes[first].box;
    // The limit comes from the row's first node alone, so rows cannot chain downwards. With a lead
    // from 100 to 140 it is 110: a top of 109 joins the row, 110 starts the next. Rows are cut
    // after the first sort because such a tolerance inside the comparison would not be a
    // consistent ordering.
    const float rowEnd = lead.top + (lead.bottom - lead.top) / 4;
    std::size_t end = first + 1;
    while (end < nodes.size() && nodes[end].reading == nodes[first].reading && nodes[end].box.top < rowEnd) ++end;
    std::stable_sort(nodes.begin() + static_cast<std::ptrdiff_t>(first), nodes.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const SemanticNode& a, const SemanticNode& b) { return a.box.left < b.box.left; });
    first = end;
  }
}

// A control is named by its own name or else by the words that stand on it (in their language
// when they are all in one); the element's other words are texts beside it. An element whose
// news says more than its texts has that said by its first text.
std::vector<SemanticNode> describeScreen(const std::vector<std::unique_ptr<Element>>& elements, const DrawList& list,
                                         const std::vector<DrawSpan>& spans, const FontMetrics& metrics) {
  std::vector<SemanticNode> nodes;
  for (std::size_t k = 0; k < elements.size(); ++k) {
    const Element& e = *elements[k];
    // Skipped elements still use up their index, so the ids of later controls do not shift.
    if (!e.visible) continue;
    const ElementSemantics s = e.semantics();
    std::vector<DrawnText> texts = textsOf(k, list, spans, metrics);
    if (s.control) {
      SemanticNode button = SemanticNode::of(SemanticNode::Role::Button, s.name, e.box(), static_cast<int>(k));
      button.reading = e.reading;
      const Box on = e.box();
      std::vector<DrawnText> beside;
      bool english = s.name.empty();
      for (DrawnText& t : texts) {
        // The middle of a text decides, so a caption that sticks out over the control's edge still
        // belongs to it. When the control has its own name, words standing on it are dropped
        // altogether.
        if (!on.contains(middleX(t.box), middleY(t.box))) {
          beside.push_back(std::move(t));
        } else if (s.name.empty()) {
          button.name += (button.name.empty() ? "" : " ") + t.words;
          english = english && t.lang == Lang::English;
        }
      }
      // A control without any words would still have the flag set, hence the test for a name.
      if (english && !button.name.empty()) button.lang = Lang::English;
      texts = std::move(beside);
      nodes.push_back(std::move(button));
    }
    const bool ownNews = s.announces && !s.announcement.empty();
    for (DrawnText& t : texts) {
      SemanticNode n = SemanticNode::of(SemanticNode::Role::Text, std::move(t.words), t.box);
      n.live = s.announces && !ownNews;
      n.lang = t.lang;
      n.reading = e.reading;
      // Only the first remaining text carries the announcement; the others stay silent, so one
      // change is not told several times.
      if (ownNews && &t == &texts.front()) {
        n.live = true;
        n.spoken = s.announcement;
      }
      nodes.push_back(std::move(n));
    }
    if (!s.picture.empty()) {
      SemanticNode picture = SemanticNode::of(SemanticNode::Role::Image, s.picture, s.pictureBox);
      picture.reading = e.reading;
      nodes.push_back(std::move(picture));
    }
  }
  sortForReading(nodes);
  return nodes;
}

std::vector<SemanticNode> describeDialog(const Dialogs& dialogs) {
  std::vector<SemanticNode> out;
  const std::string* text = dialogs.text();
  if (!text || !dialogs.active()) return out;
  const RectCmd p = dialogs.panel();
  const std::string message = spokenText(*text);
  out.push_back(SemanticNode::of(SemanticNode::Role::Dialog, message, {p.x, p.y, p.x + p.w, p.y + p.h}));
  out.push_back(SemanticNode::of(SemanticNode::Role::Text, message, {p.x, p.y, p.x + p.w, p.y + p.h / 3}));
  // Set while only the dialog and its message exist; the field and buttons added below keep the
  // default language.
  out[0].lang = out[1].lang = dialogs.lang();
  if (const std::string* entry = dialogs.entry()) {
    const RectCmd f = dialogs.field();
    out.push_back(SemanticNode::of(SemanticNode::Role::NumberField, message, {f.x, f.y, f.x + f.w, f.y + f.h}));
    out.back().value = *entry;
  }
  for (const Dialogs::ButtonRect& b : dialogs.buttons()) {
    const RectCmd& r = b.rect;
    // The minus key shows a bare sign, which screen readers speak in as many ways as there are.
    const std::string name = b.button == Dialogs::Button::Minus ? "Tanda minus" : b.caption;
    out.push_back(SemanticNode::of(SemanticNode::Role::Button, name, {r.x, r.y, r.x + r.w, r.y + r.h}, dialogButtonId(b.button)));
  }
  return out;
}

std::vector<const SemanticNode*> SemanticTree::controls() const {
  std::vector<const SemanticNode*> out;
  // Both branches are members of the tree, so nothing is copied and the returned pointers hold
  // only as long as that vector is unchanged.
  for (const SemanticNode& n : dialog.empty() ? nodes : dialog) {
    if (n.role == SemanticNode::Role::Button) out.push_back(&n);
  }
  return out;
}

// Gives null for a screen control's id while a dialog is up, since only the dialog's buttons are
// searched then.
const SemanticNode* SemanticTree::control(int id) const {
  for (const SemanticNode* n : controls()) {
    if (n->id == id) return n;
  }
  return nullptr;
}

}  // namespace sel
