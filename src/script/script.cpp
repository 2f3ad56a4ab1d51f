/*
 * Parses an automation script in full and then runs it against one Session, stopping at the first
 * failure. A table of command rows ties each usage string to a check of the words and to an
 * action; run() turns the lines into rows, then starts the session and calls the actions in order.
 * Pointer and key commands only queue events, which the next `wait` of at least one frame hands to
 * the session, so a script must wait before it can see their effect. An action returns an empty
 * string for success and a message for failure.
 */
#include "script/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/services.h"

namespace sel {
namespace {

using Words = std::vector<std::string>;

// The whole text must be a base 10 integer that fits a long long. from_chars takes a leading minus
// but no plus and no spaces, so "-5" passes while "+5", "5x" and "" do not. `out` is written only
// on success.
bool isInt(const std::string& s, long long* out = nullptr) {
  long long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return false;
  if (out) *out = v;
  return true;
}

// The read must stop at the very end of the text: "1.5" passes and "1.5x" does not. Leading
// spaces, possible in a quoted word, are skipped by >>.
bool isNumber(const std::string& s, double* out = nullptr) {
  if (s.empty()) return false;
  std::istringstream in(s);
  double v = 0;
  in >> v;
  if (in.fail() || !in.eof()) return false;
  if (out) *out = v;
  return true;
}

// Beside plain numbers this takes hexadecimal and the two flag words, so expectElement() can
// compare all its fields as doubles: "0xFF" gives 255, `true` gives 1 and `false` gives 0.
bool parseValue(const std::string& s, double& v) {
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    unsigned long long u = 0;
    const auto [end, ec] = std::from_chars(s.data() + 2, s.data() + s.size(), u, 16);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    v = static_cast<double>(u);
    return true;
  }
  if (s == "true") return v = 1, true;
  if (s == "false") return v = 0, true;
  return isNumber(s, &v);
}

bool oneOf(const std::string& s, std::initializer_list<const char*> options) {
  for (const char* o : options) {
    if (s == o) return true;
  }
  return false;
}

// `set` and `expect state` check a name here before they dereference what intField() returns, so a
// listed name other than hasil must be one that intField() knows.
bool isStateField(const std::string& s) {
  for (auto f : kStateFields) {
    if (f == s) return true;
  }
  return false;
}

// What a message echoes of the script or of the app: control bytes escaped, and no more than
// `limit` bytes of it (cut between characters), so that a huge line or raw bytes cannot flood
// the terminal.
std::string echo(std::string_view s, std::size_t limit) {
  std::string out;
  std::size_t k = 0;
  // The limit is tested before a byte is added and an escape adds four at once, so the copied text
  // can pass the limit by up to three bytes.
  for (; k < s.size() && out.size() < limit; ++k) {
    const auto c = static_cast<unsigned char>(s[k]);
    if (c < 0x20 || c == 0x7F) {
      constexpr char kHex[] = "0123456789ABCDEF";
      out += {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
    } else {
      out += s[k];
    }
  }
  // Bytes of a character that did not fit go with it.
  while (k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) {
    --k;
    out.pop_back();
  }
  // The count is of input bytes, not of output: a plain value of 250 bytes cut at 200 ends in "...
  // (50 more bytes)".
  if (k < s.size()) out += "... (" + std::to_string(s.size() - k) + " more bytes)";
  return out;
}

// The bytes kept of one quoted value and, below, of a whole message. The second is larger because
// a message can hold several values, such as the expected and the found one.
constexpr std::size_t kEchoValue = 200;
constexpr std::size_t kEchoMessage = 2000;

std::string inQuotes(std::string_view s) { return "\"" + echo(s, kEchoValue) + "\""; }

// A selector is CLASS, CLASS K or CLASS "LABEL": one or two words.
bool selectorFits(std::size_t words) { return words == 1 || words == 2; }

// Both bounds are in range. Actions later call std::stoi on the same text, which throws for a
// value outside int, so callers must pass bounds that int can hold.
bool intInRange(const std::string& s, long long lo, long long hi, long long* out = nullptr) {
  long long v = 0;
  if (!isInt(s, &v) || v < lo || v > hi) return false;
  if (out) *out = v;
  return true;
}

// The leading lower-case words of a usage name its command: "expect no ad OPERATION" is the
// command "expect no ad" with one argument.
std::vector<std::string_view> nameOf(std::string_view usage) {
  // The views point into the text behind `usage`, which must outlive them; the usages in the
  // command table are string literals.
  std::vector<std::string_view> out;
  std::size_t k = 0;
  while (k < usage.size()) {
    // At the last word find() gives npos and min() turns that into the end of the text; k then
    // lands one past it and the loop ends.
    const std::size_t end = std::min(usage.find(' ', k), usage.size());
    const std::string_view word = usage.substr(k, end - k);
    // Anything but a to z ends the name, a bar included, so "key down|up back|space|ctrl" is named
    // just `key`.
    const bool plain = std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (!plain) break;
    out.push_back(word);
    k = end + 1;
  }
  return out;
}

// An ad call matches an operation by its name alone or by its name and leading arguments.
bool adCallIs(const std::string& call, const std::string& op) {
  // The added space makes the match stop at a word boundary: `load` matches the call "load x" but
  // not "loader". In a script an operation with arguments has to be quoted to stay one word.
  return call == op || call.rfind(op + " ", 0) == 0;
}

}  // namespace

// Splits a line at spaces, tabs and carriage returns, the last so that a file with CRLF line ends
// reads the same. It returns false only for a quote left open. No words at all means a blank line
// or a lone comment, which run() skips.
bool ScriptRunner::tokenize(const std::string& line, std::vector<std::string>& words) {
  words.clear();
  std::size_t k = 0;
  while (k < line.size()) {
    const char c = line[k];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++k;
    } else if (c == '#') {
      // A comment starts only where a word could start. Inside a word, as in a#b, or inside quotes
      // the sign is an ordinary character.
      break;
    } else if (c == '"') {
      std::string word;
      ++k;
      bool closed = false;
      while (k < line.size()) {
        // Just the quote and the backslash can be escaped. A backslash before another character
        // stays in the word, so "C:\dir" keeps its own.
        if (line[k] == '\\' && k + 1 < line.size() && (line[k + 1] == '"' || line[k + 1] == '\\')) {
          word.push_back(line[k + 1]);
          k += 2;
        } else if (line[k] == '"') {
          closed = true;
          ++k;
          break;
        } else {
          word.push_back(line[k++]);
        }
      }
      if (!closed) return false;
      // Empty quotes give an empty word, which counts as an argument. The closing quote ends the
      // word even with no space after it: "ab"cd makes two words.
      words.push_back(std::move(word));
    } else {
      std::string word;
      // A quote in the middle of an unquoted word does not open a quoted part; it is copied like
      // any other character.
      while (k < line.size() && line[k] != ' ' && line[k] != '\t' && line[k] != '\r') {
        word.push_back(line[k++]);
      }
      words.push_back(std::move(word));
    }
  }
  return true;
}

ScriptResult ScriptRunner::runText(const std::string& script) {
  std::istringstream in(script);
  return run(in);
}

namespace {

// A text counts as drawn when it equals the whole text of a command or one of its placed lines. A
// caption broken over two lines is thus found by its full text or by either line, but not by part
// of a line.
bool listDrew(const DrawList& list, const std::string& text) {
  for (const DrawCmd& c : list) {
    if (c.kind != DrawCmd::Kind::Text) continue;
    if (c.text.text == text) return true;
    for (const PlacedLine& l : c.text.lines) {
      if (l.text == text) return true;
    }
  }
  return false;
}

}  // namespace

bool ScriptRunner::drewText(const std::string& text) const { return listDrew(session_.rt.drawList(), text); }

// `shot card FILE.png` and `expect shared TEXT` look at the last card handed to the platform.
std::string ScriptRunner::expectShared(const std::string& text) const {
  const auto& cards = session_.sharing.cards;
  if (cards.empty()) return "no result card has been shared";
  return listDrew(cards.back().picture, text) ? "" : "expected text " + inQuotes(text) + " on the last shared card";
}

std::string ScriptRunner::shotCard(const std::string& path) {
  const auto& cards = session_.sharing.cards;
  if (cards.empty()) return "no result card has been shared";
  std::string why;
  // With no card writer in place the command fails instead of passing without a picture.
  if (!cardShot_) return "no screenshots in this run";
  return cardShot_(cards.back(), path, why) ? "" : "shot failed: " + why;
}

// --- the commands -----------------------------------------------------------------------------

// One row per form of a command. `fits` is false when the words do not make this form; a reason
// in `why` says they were meant for it and ends the search for another form of the same name.
struct ScriptRunner::Command {
  // Shown in messages and by grammar(), but also parsed: nameOf() takes the command's name from
  // it, so changing its leading lower-case words changes what scripts must write.
  std::string_view usage;
  // Called while the script is still being parsed, with only the words after the name. It gets no
  // runner, so it cannot depend on the state of the app.
  bool (*fits)(Args a, std::string& why);
  // Gets the same words that `fits` accepted and may rely on all it checked. An empty result is
  // success, anything else the failure text.
  std::string (*run)(ScriptRunner& r, Args a);
  bool beforeStart = false;  // runs before the app's first frame; every other command starts it
};

// The order of rows with the same name matters, as parse() takes the first that fits. `press X Y`
// must precede `press ELEMENT`, which would read `press 10 20` as element 20 of class 10. The
// table is static, so the row pointers kept by run() stay valid.
const std::vector<ScriptRunner::Command>& ScriptRunner::commands() {
  using R = ScriptRunner;
  const auto none = [](Args a, std::string&) { return a.empty(); };
  const auto one = [](Args a, std::string&) { return a.size() == 1; };
  const auto selector = [](Args a, std::string&) { return selectorFits(a.size()); };
  // Words that are not numbers give false without a reason, which lets parse() try the ELEMENT
  // form. Numbers beyond a million set `why` and end the search.
  const auto point = [](Args a, std::string& why) {
    double x = 0, y = 0;
    if (a.size() != 2 || !isNumber(a[0], &x) || !isNumber(a[1], &y)) return false;
    if (std::fabs(x) > 1e6 || std::fabs(y) > 1e6) why = "a coordinate out of range";
    return why.empty();
  };
  static const std::vector<Command> table{
      {"wait N",
       [](Args a, std::string&) { return a.size() == 1 && intInRange(a[0], 0, INT32_MAX); },
       [](R& r, Args a) {
         // As a resting loop runs them: frames in which nothing can change are only counted.
         const int n = std::stoi(a[0]);
         // Zero frames deliver nothing, so the queued events are kept for a later wait.
         if (n == 0) return std::string();
         // Everything queued since the last such wait goes in with one call, and the queue is then
         // emptied so that no event is delivered twice.
         r.session_.elapse(n, r.queued_);
         r.queued_.clear();
         return std::string();
       }},
      {"tap ELEMENT", selector, [](R& r, Args a) { return r.pointer(a, true, true); }},
      {"press X Y", point, [](R& r, Args a) { return r.pointAt(a, InputEvent::Type::PointerDown); }},
      {"press ELEMENT", selector, [](R& r, Args a) { return r.pointer(a, true, false); }},
      {"release X Y", point, [](R& r, Args a) { return r.pointAt(a, InputEvent::Type::PointerUp); }},
      {"release ELEMENT", selector, [](R& r, Args a) { return r.pointer(a, false, true); }},
      // A release of a key that is not down goes to the app as it is, as a window's would (a
      // key held when the window took the focus): the app lets it pass.
      {"key down|up back|space|ctrl",
       [](Args a, std::string&) {
         return a.size() == 2 && oneOf(a[0], {"down", "up"}) && oneOf(a[1], {"back", "space", "ctrl"});
       },
       [](R& r, Args a) {
         // Ctrl is the fallback, correct only because `fits` limits the word to three. Another key
         // has to be added in both places.
         const Key k = a[1] == "back" ? Key::Back : a[1] == "space" ? Key::Space : Key::Ctrl;
         r.queued_.push_back({a[0] == "down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, 0, 0, k});
         return std::string();
       }},
      {"answer ok|yes|no|cancel",
       [](Args a, std::string&) { return a.size() == 1 && oneOf(a[0], {"ok", "yes", "no", "cancel"}); },
       [](R& r, Args a) {
         // Cancel is likewise what remains once `fits` has limited the word to four.
         const auto b = a[0] == "ok"    ? Dialogs::Button::Ok
                        : a[0] == "yes" ? Dialogs::Button::Yes
                        : a[0] == "no"  ? Dialogs::Button::No
                                        : Dialogs::Button::Cancel;
         std::string why;
         r.session_.touch();
         return r.session_.rt.dialogs().answer(b, &why) ? "" : "cannot answer " + a[0] + ": " + why;
       }},
      {"enter TEXT", one,
       [](R& r, Args a) {
         std::string why;
         r.session_.touch();
         return r.session_.rt.dialogs().enter(a[0], &why) ? "" : "cannot enter " + inQuotes(a[0]) + ": " + why;
       }},
      {"set FIELD VALUE",
       [](Args a, std::string& why) {
         // hasil holds text and takes any word. The other fields must fit an int, since the action
         // hands them to std::stoi.
         if (a.size() == 2 && isStateField(a[0]) && (a[0] == "hasil" || intInRange(a[1], INT32_MIN, INT32_MAX))) {
           return true;
         }
         why = "usage: set FIELD VALUE (an integer for every field but hasil)";
         return false;
       },
       [](R& r, Args a) {
         AppState& st = r.session_.app.state;
         r.session_.touch();
         if (a[0] == "hasil") {
           st.hasil = a[1];
         } else {
           *st.intField(a[0]) = std::stoi(a[1]);
         }
         return std::string();
       }},
      {"go SCREEN", one,
       [](R& r, Args a) {
         r.session_.rt.goToScreen(a[0]);
         return std::string();
       }},
      {"platform ios|android",
       [](Args a, std::string&) { return a.size() == 1 && oneOf(a[0], {"ios", "android"}); },
       [](R& r, Args a) {
         // This row is marked beforeStart, so run() does not start the session for it. A line of
         // any other command before it has done so, and then the choice of platform comes too
         // late.
         if (r.session_.started()) return std::string("platform must come before the first frame");
         r.session_.device.ios = a[0] == "ios";
         return std::string();
       },
       true},
      // An event record from the ad service, delivered at the start of the next frame. It comes
      // from the ad sender unless `id=` says otherwise.
      {"ad event TYPE [FIELD=VALUE ...]",
       [](Args a, std::string& why) {
         if (a.empty()) return false;
         bool id = false, loaded = false;
         for (std::size_t k = 1; k < a.size(); ++k) {
           // Without an equals sign eq is npos and the whole word becomes the field; the test
           // below refuses it before the value is looked at.
           const std::size_t eq = a[k].find('=');
           const std::string field = a[k].substr(0, eq);
           // An unknown field name also binds to `loaded`, but the test below refuses it by name
           // before `seen` matters.
           bool& seen = field == "id" ? id : loaded;
           if (eq == std::string::npos || (field != "id" && field != "loaded") || seen ||
               !intInRange(a[k].substr(eq + 1), INT32_MIN, INT32_MAX)) {
             why = "not a field of an ad event: " + inQuotes(a[k]) + " (id=N or loaded=N, once each)";
             return false;
           }
           seen = true;
         }
         return true;
       },
       [](R& r, Args a) {
         // The last member stays empty unless the script gives loaded=N, which keeps a missing
         // value apart from loaded=0.
         AdEvent e{kAdNotificationId, a[0], std::nullopt};
         for (std::size_t k = 1; k < a.size(); ++k) {
           // `fits` has shown that each word is id or loaded, an equals sign and an int, so
           // neither the find nor the stoi needs a check. For `id=7`, eq is 2 and v is 7.
           const std::size_t eq = a[k].find('=');
           const int v = std::stoi(a[k].substr(eq + 1));
           if (a[k].compare(0, eq, "id") == 0) e.id = v;
           else e.loaded = v;
         }
         r.session_.ads.pending.push_back(std::move(e));
         return std::string();
       }},
      {"expect screen NAME", one,
       [](R& r, Args a) {
         const std::string& found = r.session_.rt.currentScreen();
         return found == a[0] ? "" : "expected screen " + inQuotes(a[0]) + ", found " + found;
       }},
      {"expect state FIELD VALUE",
       [](Args a, std::string&) { return a.size() == 2 && isStateField(a[0]); },
       [](R& r, Args a) {
         const AppState& st = r.session_.app.state;
         const std::string found = a[0] == "hasil" ? st.hasil : std::to_string(*r.session_.app.state.intField(a[0]));
         // The values are compared as text, so a number must be written in its plain form: a state
         // of 5 matches `5` but not `05`.
         return found == a[1] ? "" : "expected " + a[0] + " " + inQuotes(a[1]) + ", found " + inQuotes(found);
       }},
      {"expect text \"TEXT\"", one,
       [](R& r, Args a) {
         return r.drewText(a[0]) ? "" : "expected text " + inQuotes(a[0]) + " in the last frame";
       }},
      {"expect no text \"TEXT\"", one,
       [](R& r, Args a) {
         return r.drewText(a[0]) ? "expected no text " + inQuotes(a[0]) + ", but it was drawn" : "";
       }},
      {"expect dialog \"TEXT\"", one,
       [](R& r, Args a) {
         const std::string* t = r.session_.rt.dialogs().text();
         if (!t) return "expected dialog " + inQuotes(a[0]) + ", found none";
         return *t == a[0] ? "" : "expected dialog " + inQuotes(a[0]) + ", found " + inQuotes(*t);
       }},
      {"expect no dialog", none,
       [](R& r, Args) {
         const std::string* t = r.session_.rt.dialogs().text();
         return t ? "expected no dialog, found " + inQuotes(*t) : "";
       }},
      {"expect playing SOUND", one,
       [](R& r, Args a) {
         return r.session_.audio.isPlaying(a[0]) ? "" : "expected " + inQuotes(a[0]) + " playing, found it stopped";
       }},
      {"expect stopped SOUND", one,
       [](R& r, Args a) {
         return r.session_.audio.isPlaying(a[0]) ? "expected " + inQuotes(a[0]) + " stopped, found it playing" : "";
       }},
      {"expect element ELEMENT FIELD VALUE",
       [](Args a, std::string& why) {
         // The last two words are the field and the value, and those before them the selector.
         // Three words thus mean a class alone, and four a class with an index or a label.
         if (a.size() < 3 || !selectorFits(a.size() - 2)) return false;
         const std::string& field = a[a.size() - 2];
         double v = 0;
         if (!oneOf(field, {"x", "y", "xscale", "yscale", "tint", "alpha", "visible"})) {
           why = "unknown element field " + inQuotes(field);
         } else if (!parseValue(a.back(), v)) {
           why = "not a number: " + inQuotes(a.back());
         }
         return why.empty();
       },
       [](R& r, Args a) { return r.expectElement(a); }},
      {"expect count CLASS N",
       [](Args a, std::string&) { return a.size() == 2 && isInt(a[1]); },
       [](R& r, Args a) {
         long long n = 0;
         for (const auto& e : r.session_.rt.elements()) n += e->className() == a[0] ? 1 : 0;
         return std::to_string(n) == a[1] ? ""
                                          : "expected " + a[1] + " of " + inQuotes(a[0]) + ", found " + std::to_string(n);
       }},
      {"expect link \"TEXT\"", one,
       [](R& r, Args a) {
         // Only the link opened last is looked at, and any part of its address is enough.
         const auto& links = r.session_.browser.links;
         if (links.empty()) return "expected a link containing " + inQuotes(a[0]) + ", none was opened";
         return links.back().url.find(a[0]) != std::string::npos
                    ? ""
                    : "expected a link containing " + inQuotes(a[0]) + ", found " + inQuotes(links.back().url);
       }},
      {"expect ad OPERATION", one, [](R& r, Args a) { return r.expectAd(a); }},
      {"expect no ad OPERATION", one, [](R& r, Args a) { return r.expectNoAd(a); }},
      {"expect ad order OPERATION ...", [](Args a, std::string&) { return !a.empty(); },
       [](R& r, Args a) { return r.expectAdOrder(a); }},
      {"expect shared \"TEXT\"", one, [](R& r, Args a) { return r.expectShared(a[0]); }},
      {"shot FILE.png", one,
       [](R& r, Args a) {
         std::string why;
         if (!r.shot_) return std::string("no screenshots in this run");
         return r.shot_(r.session_.rt.drawList(), a[0], why) ? "" : "shot failed: " + why;
       }},
      {"shot card FILE.png", one, [](R& r, Args a) { return r.shotCard(a[0]); }},
      {"print state", none,
       [](R& r, Args) {
         r.out_ << r.session_.app.state.describe() << '\n';
         return std::string();
       }},
  };
  return table;
}

// Gives one entry per form, in table order. The views stay valid after the return because they
// refer to string literals.
std::vector<std::string_view> ScriptRunner::grammar() {
  std::vector<std::string_view> out;
  for (const Command& c : commands()) out.push_back(c.usage);
  return out;
}

// The longest name that the line begins with picks the command; of its forms, the first that
// fits. A line that names none gets the forms that come closest.
const ScriptRunner::Command* ScriptRunner::parse(const Words& w, std::string& why) {
  // `longest` is the length of the longest complete name the line begins with, `closest` that of
  // the longest shared beginning, complete or not. For `expect ad order load` the names `expect
  // ad` and `expect ad order` match with 2 and 3 words; 3 wins, so `order` is not taken for an
  // operation.
  std::size_t longest = 0, closest = 0;
  for (const Command& c : commands()) {
    const auto name = nameOf(c.usage);
    std::size_t same = 0;
    while (same < name.size() && same < w.size() && name[same] == w[same]) ++same;
    if (same == name.size()) longest = std::max(longest, same);
    closest = std::max(closest, same);
  }
  std::string forms;
  for (const Command& c : commands()) {
    const auto name = nameOf(c.usage);
    // Neither count can exceed the number of words in the line, so the comparison with w below
    // stays inside it.
    const std::size_t len = longest > 0 ? longest : closest;
    if (name.size() < len || !std::equal(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(len), w.begin())) {
      continue;
    }
    if (longest > 0 && name.size() != longest) continue;
    forms += (forms.empty() ? "" : " | ") + std::string(c.usage);
    // With no complete name there are no arguments to test, and the row only adds its usage to the
    // message.
    if (longest == 0) continue;
    if (c.fits(Args(w).subspan(longest), why)) return &c;
    // `press 2000000 5` stops here with the range message instead of being tried as an element by
    // the next row.
    if (!why.empty()) return nullptr;
  }
  // run() skips lines without words, so w[0] exists here.
  if (closest == 0) {
    why = "unknown command " + inQuotes(w[0]);
  } else if (longest == 0 && closest == 1 && w[0] == "expect") {
    // Listing forms at this point would print all the expect rows, so the message names the
    // unknown second word instead.
    why = w.size() < 2 ? "usage: expect WHAT ..." : "unknown expectation " + inQuotes(w[1]);
  } else {
    // For `ad foo` the closest match is one word long, and the message shows the usage of `ad
    // event`.
    why = "usage: " + forms;
  }
  return nullptr;
}

// Works in two passes: all lines are parsed before the first one runs, so a mistake in the last
// line gives status 2 with no command carried out. In the second pass the first failing command
// ends the run with status 1.
ScriptResult ScriptRunner::run(std::istream& script) {
  const auto result = [](int status, const std::string& message) {
    // Values that were echoed before pass through a second time unchanged, because their control
    // bytes are already printable and a backslash is not escaped.
    return ScriptResult{status, echo(message, kEchoMessage)};
  };
  std::vector<Line> lines;
  std::string text;
  int number = 1;
  // `continue` still runs the increment, so blank and comment lines are counted and the numbers in
  // messages match the file.
  for (; std::getline(script, text); ++number) {
    Line l{number, {}, nullptr};
    if (!tokenize(text, l.words)) return result(2, "line " + std::to_string(number) + ": malformed: a quote is not closed");
    if (l.words.empty()) continue;
    std::string why;
    l.command = parse(l.words, why);
    if (!l.command) return result(2, "line " + std::to_string(number) + ": malformed: " + why);
    lines.push_back(std::move(l));
  }
  // A read that failed (a directory, a device error) is no script that ended.
  if (script.bad()) return result(2, "cannot read the script at line " + std::to_string(number));
  for (const Line& l : lines) {
    std::string failure;
    try {
      // Reached for each ordinary command, so start() has to tolerate a session that is already
      // running. Inside the try, a failed start is reported with the line that caused it.
      if (!l.command->beforeStart) session_.start();
      // Dropping as many words as the name has leaves the same arguments that parse() gave to
      // `fits`.
      failure = l.command->run(*this, Args(l.words).subspan(nameOf(l.command->usage).size()));
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!failure.empty()) return result(1, "line " + std::to_string(l.number) + ": " + failure);
  }
  return {0, ""};
}

// --- what the commands do ---------------------------------------------------------------------

std::string ScriptRunner::pointAt(Args a, InputEvent::Type t) {
  // The point is queued as written, with no check that an element lies there.
  queued_.push_back({t, std::stof(a[0]), std::stof(a[1])});
  return "";
}

// Looks the element up when the command runs and aims at the middle of its box: edges at 10 and 30
// give x = 20. The event keeps only coordinates, so if the element has moved by the time of the
// wait, the event still goes to the old place.
std::string ScriptRunner::pointer(Args a, bool down, bool up) {
  std::string why;
  const Element* e = findElement(a, why);
  if (!e) return why;
  const Box b = e->box();
  const float x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
  // Down is queued before up, so a `tap`, which asks for both, reaches the session as a press and
  // then a release.
  if (down) queued_.push_back({InputEvent::Type::PointerDown, x, y});
  if (up) queued_.push_back({InputEvent::Type::PointerUp, x, y});
  return "";
}

// A second word that reads as an integer is an index counted from 1 in the order of elements();
// any other is a label. tokenize() drops quotes, so CLASS "2" means the same as CLASS 2. The
// pointer belongs to the runtime, and callers use it at once without keeping it.
const Element* ScriptRunner::findElement(Args selector, std::string& why) const {
  const std::string& cls = selector[0];
  long long k = 0;
  const bool byIndex = selector.size() > 1 && isInt(selector[1], &k);
  const std::string* label = !byIndex && selector.size() > 1 ? &selector[1] : nullptr;
  long long seen = 0;
  for (const auto& e : session_.rt.elements()) {
    if (e->className() != cls) continue;
    ++seen;
    // With neither index nor label the first of the class is taken. Counting starts at 1, so an
    // index of 0 or below finds nothing. Hidden elements count too, which lets a script check that
    // one is not visible.
    if (byIndex ? seen == k : (!label || e->label() == *label)) return e.get();
  }
  why = "no element " + echo(cls, kEchoValue) +
        (byIndex ? " " + std::to_string(k) : label ? " " + inQuotes(*label) : "") + " on screen " +
        session_.rt.currentScreen();
  return nullptr;
}

std::string ScriptRunner::expectElement(Args a) const {
  std::string why;
  const Element* e = findElement(a.first(a.size() - 2), why);
  if (!e) return why;
  const std::string& field = a[a.size() - 2];
  double want = 0;
  // The result is not tested because `fits` has already parsed this same word.
  parseValue(a.back(), want);
  // `visible` is the fallback of the chain. A new field has to be added here as well as to the
  // list in `fits`, or it would be compared as visibility.
  const double found = field == "x"        ? e->x
                       : field == "y"      ? e->y
                       : field == "xscale" ? e->xscale
                       : field == "yscale" ? e->yscale
                       : field == "tint"   ? static_cast<double>(e->tint)
                       : field == "alpha"  ? e->alpha
                                           : (e->visible ? 1.0 : 0.0);
  // The tolerance lets rounded decimals match: 0.3333 against 0.33333 differs by 0.00003 and
  // passes. Two different whole numbers are at least 1 apart and fail.
  if (std::fabs(found - want) <= 1e-4) return "";
  std::ostringstream out;
  out << "expected " << e->className() << ' ' << field << ' ' << a.back() << ", found " << found;
  return out.str();
}

// `expect ad` uses up every call made so far, found or not; the two that follow only look at
// the calls since then.
std::string ScriptRunner::expectAd(Args a) {
  const auto& calls = session_.ads.calls;
  // adSeen_ is the number of calls already used up; min() keeps the start inside the list even if
  // the list is shorter than that.
  const bool found = std::any_of(calls.begin() + static_cast<std::ptrdiff_t>(std::min(adSeen_, calls.size())),
                                 calls.end(), [&](const std::string& c) { return adCallIs(c, a[0]); });
  adSeen_ = calls.size();
  return found ? "" : "expected ad service call " + inQuotes(a[0]) + " since the last check";
}

// Leaves adSeen_ alone, so several of these checks can look at the same calls, provided they come
// before the `expect ad` that uses them up.
std::string ScriptRunner::expectNoAd(Args a) const {
  const auto& calls = session_.ads.calls;
  for (std::size_t k = adSeen_; k < calls.size(); ++k) {
    if (adCallIs(calls[k], a[0])) return "expected no ad service call " + inQuotes(a[0]) + ", found " + inQuotes(calls[k]);
  }
  return "";
}

std::string ScriptRunner::expectAdOrder(Args a) const {
  const auto& calls = session_.ads.calls;
  // `next` is the number of operations matched so far, in one walk over the calls, and other calls
  // may lie between them. With the calls a, x, b the order `a b` passes, while `b a` ends with
  // next at 1 and reports a as missing after b.
  std::size_t next = 0;
  for (std::size_t k = adSeen_; k < calls.size() && next < a.size(); ++k) {
    if (adCallIs(calls[k], a[next])) ++next;
  }
  if (next == a.size()) return "";
  std::string made;
  for (std::size_t k = adSeen_; k < calls.size(); ++k) made += (made.empty() ? "" : ", ") + calls[k];
  return "expected ad service call " + inQuotes(a[next]) + (next > 0 ? " after " + inQuotes(a[next - 1]) : "") +
         " since the last check; the calls were: " + (made.empty() ? "none" : echo(made, kEchoValue));
}

// --- the names for a script writer -----------------------------------------------------------

namespace {

// How a script names an element: by its caption or key where it has one (a number is its place
// among its kind), by its place where the screen holds several of its kind, else by its class.
std::string selector(const Runtime& rt, const Element& e) {
  const std::string cls(e.className());
  const std::string& label = e.label();
  if (!label.empty() && label.find_first_not_of("0123456789") == std::string::npos) return cls + " " + label;
  if (!label.empty()) return cls + " \"" + label + "\"";
  // Counts the class in the same order as findElement(), so the place printed is the index a
  // script can use. A lone element needs no number.
  int of = 0, place = 0;
  for (const auto& other : rt.elements()) {
    if (other->className() != e.className()) continue;
    ++of;
    if (other.get() == &e) place = of;
  }
  return of > 1 ? cls + " " + std::to_string(place) : cls;
}

// Words joined by ", " into lines of at most `width` characters, each starting with `indent`.
std::string wrapped(const std::vector<std::string>& words, std::size_t width, const std::string& indent) {
  std::string out, line = indent;
  for (std::size_t k = 0; k < words.size(); ++k) {
    const std::string word = words[k] + (k + 1 < words.size() ? "," : "");
    // Breaks the line when the word with its space and comma would pass the width: at width 96, a
    // line of 90 takes 5 more characters but not 6. The first test keeps an overlong word from
    // leaving an empty line before it.
    if (line.size() > indent.size() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line = indent;
    }
    line += (line.size() > indent.size() ? " " : "") + word;
  }
  return out + line + "\n";
}

}  // namespace

// Builds the lists from the app itself: a session of its own goes to each screen, runs a frame and
// reads the elements found there.
std::string scriptNames() {
  Session s;
  s.start();
  std::vector<std::string> ids;
  for (const ScreenDef& screen : s.rt.screens()) ids.push_back(screen.id);
  std::string out = "Screens for `go`, in the order of the screen list:\n" + wrapped(ids, 96, "  ");
  out += "Elements a tap reaches, by screen:\n";
  s.app.state.hasil = "INTJ";
  for (const std::string& id : ids) {
    s.rt.goToScreen(id);
    s.frame();
    std::vector<std::string> names;
    for (const auto& e : s.rt.elements()) {
      // Only elements marked as controls are listed. findElement() has no such limit, so a script
      // can name the others as well.
      if (e->semantics().control) names.push_back(selector(s.rt, *e));
    }
    // A screen without controls is left out together with its heading, since wrapped() would give
    // a line of bare indent for it.
    if (names.empty()) continue;
    out += "  " + id + "\n" + wrapped(names, 96, "    ");
  }
  return out;
}

}  // namespace sel
