// The integer prompt on arbitrary bytes: parseInteger against a plain reading of its rule, then
// a queue of dialogs driven by the bytes as keys, touches, answers, entries and deliveries.
// What an answer hands over must be what was entered or the default.
#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/dialogs.h"
#include "script/session.h"

namespace {

using sel::Dialogs;

// An optional sign and decimal digits, blanks and tabs around allowed, within an int.
std::optional<int> plainReading(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  bool negative = false;
  // Only one sign is taken off, so "+-5" leaves "-5" for the digit loop, which refuses it. A blank
  // between sign and digits is refused there as well.
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  long long v = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    // The bound is one above INT_MAX so that the digits of INT_MIN get through: 2147483648 passes
    // here, then is refused below without a minus and accepted with one. Leaving at once also
    // keeps v far from overflowing on a long row of digits.
    if (v > 1LL + INT_MAX) return std::nullopt;
  }
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return std::nullopt;
  return static_cast<int>(v);
}

void checkParse(std::string_view s) {
  if (Dialogs::parseInteger(s) != plainReading(s)) __builtin_trap();
}

// Checks an entry while it is being typed, so the empty string and a lone "-" are well formed
// although neither parses as an integer.
bool wellFormedEntry(const std::string& e) {
  if (e.size() > 12) return false;
  for (std::size_t k = 0; k < e.size(); ++k) {
    if (!(e[k] >= '0' && e[k] <= '9') && !(k == 0 && e[k] == '-')) return false;
  }
  return true;
}

const sel::FontSet& fonts() {
  static const sel::FontSet* const f = new sel::FontSet(sel::assetDir() / "fonts");
  return *f;
}

// Each prompt is named "P<n>", so the one on show can be told from the others.
struct Run {
  Dialogs d;
  std::map<int, int> defaults;
  // Filled by answer() and enter() alone. A prompt settled in another way, as by a key or a touch,
  // has no value here and its callback compares nothing.
  std::map<int, int> expected;  // what the prompt's answer must hand over
  int next = 0;

  // The kind is checked first because a message or question carries arbitrary text, on which stoi
  // could throw.
  std::optional<int> promptOnShow() const {
    if (d.kind() != Dialogs::Kind::Prompt) return std::nullopt;
    return std::stoi(d.text()->substr(1));
  }

  void addPrompt(int def) {
    const int id = next++;
    defaults[id] = def;
    // The callback holds this, so a Run must stay where it is while prompts are queued. The id is
    // captured by value because next moves on.
    d.promptInteger("P" + std::to_string(id), [def] { return def; }, [this, id](int v) {
      const auto it = expected.find(id);
      if (it != expected.end() && it->second != v) __builtin_trap();
    });
  }

  // The id and a copy of the entry are taken before d.answer, since afterwards the dialog on show
  // may be another one. The expected value is written only after that call, so a callback run
  // inside it would go unchecked.
  void answer(Dialogs::Button b) {
    const auto id = promptOnShow();
    const std::optional<std::string> entry = d.entry() ? std::optional(*d.entry()) : std::nullopt;
    if (!d.answer(b) || !id) return;
    const int def = defaults[*id];
    // With a default of 7, Ok on "-12" expects -12, Ok on "-" expects 7, and any other button
    // expects 7 whatever was typed.
    expected[*id] = b == Dialogs::Button::Ok ? plainReading(*entry).value_or(def) : def;
  }

  void enter(const std::string& text) {
    const auto id = promptOnShow();
    if (!d.enter(text) || !id) return;
    // Only the first 64 characters count: 64 blanks followed by a 5 expect the default.
    expected[*id] = plainReading(std::string_view(text).substr(0, 64)).value_or(defaults[*id]);
  }

  void touch(FuzzedDataProvider& in, bool up) {
    float x = in.ConsumeFloatingPointInRange<float>(-100, 2020), y = in.ConsumeFloatingPointInRange<float>(-100, 1180);
    const auto buttons = d.buttons();
    // Half of the touches are moved to the centre of a button, which random coordinates would
    // seldom hit. The empty test also keeps size() - 1 from wrapping.
    if (!buttons.empty() && in.ConsumeBool()) {
      const auto& r = buttons[in.ConsumeIntegralInRange<std::size_t>(0, buttons.size() - 1)].rect;
      x = r.x + r.w / 2, y = r.y + r.h / 2;
    }
    if (up) d.pointerUp(x, y);
    else d.pointerDown(x, y);
  }

  void draw() {
    sel::DrawList list;
    sel::LayoutCache layouts(fonts());
    sel::Canvas c(list, layouts);
    d.draw(c);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  checkParse(in.ConsumeRandomLengthString(80));
  Run run;
  for (int steps = 0; in.remaining_bytes() > 0 && steps < 400; ++steps) {
    switch (in.ConsumeIntegralInRange<int>(0, 10)) {
      case 0: run.addPrompt(in.ConsumeIntegral<int>()); break;
      case 1: run.d.showMessage(in.ConsumeRandomLengthString(200)); break;
      case 2: run.d.askQuestion(in.ConsumeRandomLengthString(200), [](sel::QuestionAnswer) {}); break;
      case 3: run.d.keyDown(static_cast<sel::Key>(in.ConsumeIntegralInRange<int>(0, sel::kKeyCount - 1))); break;
      case 4: run.touch(in, false); break;
      case 5: run.touch(in, true); break;
      case 6: run.answer(static_cast<Dialogs::Button>(in.ConsumeIntegralInRange<int>(0, 15))); break;
      case 7: run.enter(in.ConsumeRandomLengthString(100)); break;
      case 8: run.d.deliver(); break;
      case 9: run.draw(); break;
      default: checkParse(in.ConsumeRandomLengthString(40)); break;
    }
    // The entry is fetched anew after each step, as the step may have changed or closed the
    // dialog.
    if (const std::string* e = run.d.entry(); e && !wellFormedEntry(*e)) __builtin_trap();
  }
  // Hands over the answers still waiting while run and its maps are alive, so that the last ones
  // are compared too.
  run.d.deliver();
  return 0;
}
