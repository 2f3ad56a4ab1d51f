#pragma once
// What is on screen, for someone who cannot see it and for the keyboard: the screen's controls
// as buttons with their names, its texts as static text, in reading order, and the dialog on
// show with its message, its number field and its buttons. The runtime builds it after each
// frame's drawing from what every element drew and what it says it is (Element::semantics);
// the web back end mirrors it in the page for screen readers, and every back end moves the
// keyboard focus over its controls.
//
// Reading order: by the place the screen's layout gives each element (Placement::reading), then
// top to bottom by rows, left to right within a row. A row is everything whose top lies within
// the top quarter of the row's first (highest) node.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dialogs.h"
#include "engine/draw_list.h"
#include "engine/element.h"

namespace sel {

struct SemanticNode {
  enum class Role : std::uint8_t { Text, Button, Dialog, NumberField, Image };
  Role role = Role::Text;
  std::string name;   // a button's caption or own name, a text's words, a dialog's message
  std::string value;  // the number field's entry
  Box box;            // design units
  int id = -1;        // a control's id: its element's place on the screen, or a dialog button's
  bool live = false;  // a text whose change is news
  Lang lang = Lang::Page;
  int reading = 0;     // read before the nodes of a higher one, whatever their rows
  std::string spoken;  // what a live node says when it is news, where that is not its name
  bool operator==(const SemanticNode&) const = default;

  [[nodiscard]] static SemanticNode of(Role role, std::string name, Box box, int id = -1) {
    SemanticNode n;
    n.role = role;
    n.name = std::move(name);
    n.box = box;
    n.id = id;
    return n;
  }
};

// Ids of the dialog's buttons, clear of every element's place on a screen.
inline constexpr int kDialogButtonIds = 100000;
[[nodiscard]] constexpr int dialogButtonId(Dialogs::Button b) noexcept {
  return kDialogButtonIds + static_cast<int>(b);
}

struct SemanticTree {
  std::string screen;
  std::uint64_t generation = 0;     // the screens entered so far; ids belong to that one
  std::vector<SemanticNode> nodes;  // the screen's, in reading order
  // The dialog on show, if any: its own node (named by its message) first, then its message,
  // its number field and its buttons. While it is up the screen below takes no input.
  std::vector<SemanticNode> dialog;
  int focus = -1;             // id of the control with the keyboard focus, or -1
  bool focusVisible = false;  // the ring is drawn: the keyboard moved the focus last
  std::string announcement;   // what a new screen, item or result says
  std::uint64_t announced = 0;  // counts announcements, so that a repeated one is news too
  bool operator==(const SemanticTree&) const = default;

  // The controls that take the focus now, in reading order: the dialog's while one is up.
  [[nodiscard]] std::vector<const SemanticNode*> controls() const;
  [[nodiscard]] const SemanticNode* control(int id) const;
};

// The draw commands [begin, end) of the list that element `element` drew in one pass.
struct DrawSpan {
  std::size_t element;
  std::size_t begin, end;
};

// The screen's nodes in reading order, from its elements and what they drew.
[[nodiscard]] std::vector<SemanticNode> describeScreen(const std::vector<std::unique_ptr<Element>>& elements,
                                                       const DrawList& list, const std::vector<DrawSpan>& spans,
                                                       const FontMetrics& metrics);
// The dialog on show as nodes, or none.
[[nodiscard]] std::vector<SemanticNode> describeDialog(const Dialogs& dialogs);

// A text as it is spoken: its breaks, tabs and runs of blanks as single spaces, trimmed.
[[nodiscard]] std::string spokenText(std::string_view text);

// Sorts nodes into reading order.
void sortForReading(std::vector<SemanticNode>& nodes);

}  // namespace sel
