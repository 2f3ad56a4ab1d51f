#pragma once
// Modal dialogs, drawn by the core above everything and usable by touch and keyboard:
//   message   OK only; the screen goes on running behind it
//   question  YA / TIDAK; the answer arrives on a later frame, Back closes it unanswered
//   prompt    an integer with a default; holds up the frame logic until it is answered
// Dialogs queue: one is shown at a time. An answer is kept until the start of the next frame
// and handed over there, on the app's one loop.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/input.h"

namespace sel {

enum class QuestionAnswer : std::uint8_t { Yes, No, None };

class Dialogs {
 public:
  enum class Kind : std::uint8_t { Message, Question, Prompt };
  enum class Button : std::uint8_t {
    Ok, Yes, No, Cancel, Minus, Erase,
    D0, D1, D2, D3, D4, D5, D6, D7, D8, D9,
  };

  void showMessage(std::string text);
  void askQuestion(std::string text, std::function<void(QuestionAnswer)> onAnswer, Lang lang = Lang::Page);
  // The default is read when the prompt comes up, so a prompt queued behind others shows the
  // value as it is by then.
  void promptInteger(std::string text, std::function<int()> defaultValue,
                     std::function<void(int)> onAnswer);

  [[nodiscard]] bool shown() const noexcept { return !queue_.empty(); }
  [[nodiscard]] bool holdsFrames() const noexcept;
  [[nodiscard]] std::optional<Kind> kind() const noexcept;
  [[nodiscard]] const std::string* text() const noexcept;
  [[nodiscard]] Lang lang() const noexcept;  // the language of text()
  [[nodiscard]] const std::string* entry() const noexcept;  // the prompt's field

  // Runs the answers that arrived since the last frame; called first thing in a frame.
  void deliver();

  // Input while a dialog is shown (design units). Keys are edges, not repeats. Enter presses
  // the focused button, which is OK when a dialog comes up (on a question TIDAK, the answer
  // that changes nothing).
  void pointerDown(float x, float y);
  void pointerUp(float x, float y);
  void keyDown(Key k);
  // Moves the focus one button on (+1) or back (-1) in the order of buttons(), round the end.
  void moveFocus(int step);
  void setFocus(Button b);
  [[nodiscard]] std::optional<Button> focus() const noexcept;
  // The front dialog has come up (an answer before it may still be on its way).
  [[nodiscard]] bool active() const noexcept { return !queue_.empty() && queue_.front().active; }
  // Nothing waits for the next frame: no answer on its way, no dialog yet to come up, no frame
  // held by a prompt that has just closed.
  [[nodiscard]] bool settled() const noexcept {
    return arrived_.empty() && !holdRestOfFrame_ && (queue_.empty() || queue_.front().active);
  }
  // Counts the dialogs that have come up.
  [[nodiscard]] std::uint64_t shownCount() const noexcept { return shownCount_; }
  void pointerCancel() noexcept { pressed_.reset(); }

  // Answers as the platform would, between frames. False when the dialog on screen cannot
  // take that answer (the reason goes to `why`).
  bool answer(Button b, std::string* why = nullptr);
  bool enter(std::string_view text, std::string* why = nullptr);

  void draw(Canvas& c) const;
  // The strip along the bottom edge, in design units, that the dialogs keep clear of (where a
  // banner stands); they move up, or are pressed together, to stay above it.
  void keepClearOfBottom(float units) noexcept { bottomInset_ = units; }
  [[nodiscard]] float bottomKeptClear() const noexcept { return bottomInset_; }

  // Parses what was typed into a prompt: an optional sign and digits, blanks around allowed.
  [[nodiscard]] static std::optional<int> parseInteger(std::string_view s) noexcept;

  struct ButtonRect {
    Button button;
    RectCmd rect;
    std::string caption;
  };
  [[nodiscard]] std::vector<ButtonRect> buttons() const;
  // The panel of the dialog on show and the prompt's field, where they are drawn.
  [[nodiscard]] RectCmd panel() const;
  [[nodiscard]] RectCmd field() const;

 private:
  struct Dialog {
    Kind kind = Kind::Message;
    std::string text;
    Lang lang = Lang::Page;
    std::function<void(QuestionAnswer)> onQuestion;
    std::function<int()> defaultValue;
    std::function<void(int)> onInteger;
    int def = 0;
    std::string entry;
    bool fresh = true;  // the default is shown selected: typing replaces it
    bool active = false;
    Button focus = Button::Ok;
  };
  void push(Dialog d);
  void activateFront();
  void close(std::function<void()> answer);
  void press(Button b);
  void type(Button b);
  [[nodiscard]] std::optional<Button> hit(float x, float y) const;

  std::deque<Dialog> queue_;
  std::vector<std::function<void()>> arrived_;
  std::optional<Button> pressed_;
  bool holdRestOfFrame_ = false;
  float bottomInset_ = 0;
  std::uint64_t shownCount_ = 0;
};

}  // namespace sel
