#pragma once
// The automation script: one command a line, run against a Session. Input commands queue events
// for the next frame; only `wait` runs frames; `expect` and `shot` look at the last frame.
// Exit status: 0 when the script runs to its end, 1 on a failed expect, 2 on a malformed line.
#include <functional>
#include <iosfwd>
#include <string>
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

 private:
  struct Line {
    int number;
    std::vector<std::string> words;
  };
  [[nodiscard]] static std::string checkSyntax(const std::vector<std::string>& w);
  [[nodiscard]] std::string execute(const std::vector<std::string>& w);
  [[nodiscard]] std::string expect(const std::vector<std::string>& w);
  [[nodiscard]] std::string expectElement(const std::vector<std::string>& w);
  // The selector is w[at .. end): CLASS, CLASS K or CLASS "LABEL".
  [[nodiscard]] const Element* findElement(const std::vector<std::string>& w, std::size_t at,
                                           std::size_t end, std::string& why) const;
  [[nodiscard]] bool drewText(const std::string& text) const;
  [[nodiscard]] std::string cardCommand(const std::vector<std::string>& w);

  Session& session_;
  ShotFn shot_;
  CardShotFn cardShot_;
  std::ostream& out_;
  std::vector<InputEvent> queued_;
  std::size_t adSeen_ = 0;
};

}  // namespace sel
