#pragma once
// The automation script: one command a line, run against a Session. Input commands queue events
// for the next frame; only `wait` runs frames; `expect` and `shot` look at the last frame.
// Exit status: 0 when the script runs to its end, 1 on a failed expect, 2 on a malformed line.
//
// Every command is one row of the table in script.cpp: the words that name it, its grammar as
// the README gives it, the check made before anything runs, and what it does.
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/session.h"

namespace sel {

// Writes a PNG of the last frame; returns false with a reason on failure.
using ShotFn = std::function<bool(const DrawList&, const std::string& path, std::string& why)>;

// Writes a PNG of a shared result card.
using CardShotFn = std::function<bool(const ShareCard&, const std::string& path, std::string& why)>;

struct ScriptResult {
  int status = 0;
  std::string message;  // for status 1 and 2: the line number, what was expected, what was found
};

class ScriptRunner {
 public:
  ScriptRunner(Session& session, ShotFn shot, std::ostream& out)
      : session_(session), shot_(std::move(shot)), out_(out) {}
  void setCardShooter(CardShotFn f) { cardShot_ = std::move(f); }
  [[nodiscard]] ScriptResult run(std::istream& script);
  [[nodiscard]] ScriptResult runText(const std::string& script);

  // Splits one line into words: blanks separate, double quotes group ("" is an empty word),
  // \" and \\ inside quotes, # outside quotes starts a comment. False on an open quote.
  [[nodiscard]] static bool tokenize(const std::string& line, std::vector<std::string>& words);

  // The grammar of every command, one form a line, in the table's order.
  [[nodiscard]] static std::vector<std::string_view> grammar();

 private:
  using Args = std::span<const std::string>;  // the words after the command's name
  struct Command;
  struct Line {
    int number;
    std::vector<std::string> words;
    const Command* command;
  };
  [[nodiscard]] static const std::vector<Command>& commands();
  // The row a line's words make, or nullptr with what is wrong.
  [[nodiscard]] static const Command* parse(const std::vector<std::string>& w, std::string& why);

  std::string pointer(Args a, bool down, bool up);
  std::string pointAt(Args a, InputEvent::Type t);
  std::string expectAd(Args a);
  std::string expectNoAd(Args a) const;
  std::string expectAdOrder(Args a) const;
  std::string expectElement(Args a) const;
  // The selector is CLASS, CLASS K or CLASS "LABEL".
  [[nodiscard]] const Element* findElement(Args selector, std::string& why) const;
  [[nodiscard]] bool drewText(const std::string& text) const;
  [[nodiscard]] std::string expectShared(const std::string& text) const;
  [[nodiscard]] std::string shotCard(const std::string& path);

  Session& session_;
  ShotFn shot_;
  CardShotFn cardShot_;
  std::ostream& out_;
  std::vector<InputEvent> queued_;
  std::size_t adSeen_ = 0;  // ad calls before this one were looked at by an `expect ad`
};

// The names a script writer needs, printed from the app itself (`selvarin --list`): the screen
// ids that `go` takes, in the screen list's order, and on each screen the elements that a tap
// reaches, each as a script names it.
[[nodiscard]] std::string scriptNames();

}  // namespace sel
