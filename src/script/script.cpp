#include "script/script.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

namespace sel {
namespace {

using Words = std::vector<std::string>;

bool isInt(const std::string& s, long long* out = nullptr) {
  long long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return false;
  if (out) *out = v;
  return true;
}

bool isNumber(const std::string& s, double* out = nullptr) {
  if (s.empty()) return false;
  std::istringstream in(s);
  double v = 0;
  in >> v;
  if (in.fail() || !in.eof()) return false;
  if (out) *out = v;
  return true;
}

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
  if (k < s.size()) out += "... (" + std::to_string(s.size() - k) + " more bytes)";
  return out;
}

constexpr std::size_t kEchoValue = 200;
constexpr std::size_t kEchoMessage = 2000;

std::string inQuotes(std::string_view s) { return "\"" + echo(s, kEchoValue) + "\""; }

// A selector is CLASS, CLASS K or CLASS "LABEL": one or two words.
bool selectorFits(std::size_t from, std::size_t to) {
  return to > from && to - from <= 2;
}

}  // namespace

bool ScriptRunner::tokenize(const std::string& line, std::vector<std::string>& words) {
  words.clear();
  std::size_t k = 0;
  while (k < line.size()) {
    const char c = line[k];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++k;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string word;
      ++k;
      bool closed = false;
      while (k < line.size()) {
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
      words.push_back(std::move(word));
    } else {
      std::string word;
      while (k < line.size() && line[k] != ' ' && line[k] != '\t' && line[k] != '\r') {
        word.push_back(line[k++]);
      }
      words.push_back(std::move(word));
    }
  }
  return true;
}

// Returns an empty string when the words make a well-formed command, else what is wrong.
std::string ScriptRunner::checkSyntax(const Words& w) {
  const std::string& c = w[0];
  const std::size_t n = w.size();
  if (c == "wait") {
    long long frames = -1;
    return n == 2 && isInt(w[1], &frames) && frames >= 0 && frames <= INT32_MAX ? "" : "usage: wait N";
  }
  if (c == "tap") return selectorFits(1, n) ? "" : "usage: tap ELEMENT";
  if (c == "press" || c == "release") {
    double x = 0, y = 0;
    if (n == 3 && isNumber(w[1], &x) && isNumber(w[2], &y)) {
      return std::fabs(x) <= 1e6 && std::fabs(y) <= 1e6 ? "" : "a coordinate out of range";
    }
    return selectorFits(1, n) ? "" : "usage: " + c + " ELEMENT | " + c + " X Y";
  }
  if (c == "key") {
    return n == 3 && oneOf(w[1], {"down", "up"}) && oneOf(w[2], {"back", "space", "ctrl"})
               ? ""
               : "usage: key down|up back|space|ctrl";
  }
  if (c == "answer") {
    return n == 2 && oneOf(w[1], {"ok", "yes", "no", "cancel"}) ? ""
                                                                 : "usage: answer ok|yes|no|cancel";
  }
  if (c == "enter") return n == 2 ? "" : "usage: enter TEXT";
  if (c == "set") {
    long long v = 0;
    const bool fits = n == 3 && isStateField(w[1]) &&
                      (w[1] == "hasil" || (isInt(w[2], &v) && v >= INT32_MIN && v <= INT32_MAX));
    return fits ? "" : "usage: set FIELD VALUE (an integer for every field but hasil)";
  }
  if (c == "go") return n == 2 ? "" : "usage: go SCREEN";
  if (c == "platform") return n == 2 && oneOf(w[1], {"ios", "android"}) ? "" : "usage: platform ios|android";
  if (c == "shot") return n == 2 || (n == 3 && w[1] == "card") ? "" : "usage: shot FILE.png | shot card FILE.png";
  if (c == "print") return n == 2 && w[1] == "state" ? "" : "usage: print state";
  if (c != "expect") return "unknown command " + inQuotes(c);
  if (n < 2) return "usage: expect WHAT ...";
  const std::string& what = w[1];
  if (what == "screen" || what == "text" || what == "dialog" || what == "playing" ||
      what == "stopped" || what == "link" || what == "ad" || what == "shared") {
    return n == 3 ? "" : "usage: expect " + what + " VALUE";
  }
  if (what == "state") return n == 4 && isStateField(w[2]) ? "" : "usage: expect state FIELD VALUE";
  if (what == "no") {
    if (n == 4 && w[2] == "text") return "";
    if (n == 3 && w[2] == "dialog") return "";
    return "usage: expect no text TEXT | expect no dialog";
  }
  if (what == "count") return n == 4 && isInt(w[3]) ? "" : "usage: expect count CLASS N";
  if (what == "element") {
    if (n < 5 || !selectorFits(2, n - 2)) return "usage: expect element ELEMENT FIELD VALUE";
    if (!oneOf(w[n - 2], {"x", "y", "xscale", "yscale", "tint", "alpha", "visible"})) {
      return "unknown element field " + inQuotes(w[n - 2]);
    }
    double v = 0;
    return parseValue(w[n - 1], v) ? "" : "not a number: " + inQuotes(w[n - 1]);
  }
  return "unknown expectation " + inQuotes(what);
}

ScriptResult ScriptRunner::runText(const std::string& script) {
  std::istringstream in(script);
  return run(in);
}

ScriptResult ScriptRunner::run(std::istream& script) {
  const auto result = [](int status, const std::string& message) {
    return ScriptResult{status, echo(message, kEchoMessage)};
  };
  std::vector<Line> lines;
  std::string text;
  int number = 1;
  for (; std::getline(script, text); ++number) {
    Line l{number, {}};
    if (!tokenize(text, l.words)) return result(2, "line " + std::to_string(number) + ": malformed: a quote is not closed");
    if (l.words.empty()) continue;
    if (std::string why = checkSyntax(l.words); !why.empty()) {
      return result(2, "line " + std::to_string(number) + ": malformed: " + why);
    }
    lines.push_back(std::move(l));
  }
  // A read that failed (a directory, a device error) is no script that ended.
  if (script.bad()) return result(2, "cannot read the script at line " + std::to_string(number));
  for (const Line& l : lines) {
    std::string failure;
    try {
      failure = execute(l.words);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!failure.empty()) return result(1, "line " + std::to_string(l.number) + ": " + failure);
  }
  return {0, ""};
}

const Element* ScriptRunner::findElement(const Words& w, std::size_t at, std::size_t end,
                                         std::string& why) const {
  const std::string& cls = w[at];
  long long k = 0;
  const bool byIndex = at + 1 < end && isInt(w[at + 1], &k);
  const std::string* label = nullptr;
  if (!byIndex && at + 1 < end) label = &w[at + 1];
  long long seen = 0;
  for (const auto& e : session_.rt.elements()) {
    if (e->className() != cls) continue;
    ++seen;
    if (byIndex ? seen == k : (!label || e->label() == *label)) return e.get();
  }
  why = "no element " + echo(cls, kEchoValue) + (byIndex ? " " + std::to_string(k) : label ? " " + inQuotes(*label) : "") +
        " on screen " + session_.rt.currentScreen();
  return nullptr;
}

namespace {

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
std::string ScriptRunner::cardCommand(const Words& w) {
  const auto& cards = session_.sharing.cards;
  if (cards.empty()) return "no result card has been shared";
  if (w[0] == "shot") {
    std::string why;
    if (!cardShot_) return "no screenshots in this run";
    return cardShot_(cards.back(), w[2], why) ? "" : "shot failed: " + why;
  }
  return listDrew(cards.back().picture, w[2]) ? ""
                                              : "expected text " + inQuotes(w[2]) + " on the last shared card";
}

std::string ScriptRunner::execute(const Words& w) {
  const std::string& c = w[0];
  if (c == "platform") {
    if (session_.started()) return "platform must come before the first frame";
    session_.device.ios = w[1] == "ios";
    return "";
  }
  session_.start();
  if (c == "wait") {
    const int n = std::stoi(w[1]);
    for (int k = 0; k < n; ++k) {
      session_.frame(queued_);
      queued_.clear();
    }
    return "";
  }
  if (c == "tap" || ((c == "press" || c == "release") && !(w.size() == 3 && isNumber(w[1])))) {
    std::string why;
    const Element* e = findElement(w, 1, w.size(), why);
    if (!e) return why;
    const Box b = e->box();
    const float x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
    if (c != "release") queued_.push_back({InputEvent::Type::PointerDown, x, y});
    if (c != "press") queued_.push_back({InputEvent::Type::PointerUp, x, y});
    return "";
  }
  if (c == "press" || c == "release") {
    const auto type = c == "press" ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
    queued_.push_back({type, std::stof(w[1]), std::stof(w[2])});
    return "";
  }
  if (c == "key") {
    const Key k = w[2] == "back" ? Key::Back : w[2] == "space" ? Key::Space : Key::Ctrl;
    queued_.push_back({w[1] == "down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, 0, 0, k});
    return "";
  }
  if (c == "answer") {
    const auto b = w[1] == "ok"    ? Dialogs::Button::Ok
                   : w[1] == "yes" ? Dialogs::Button::Yes
                   : w[1] == "no"  ? Dialogs::Button::No
                                   : Dialogs::Button::Cancel;
    std::string why;
    return session_.rt.dialogs().answer(b, &why) ? "" : "cannot answer " + w[1] + ": " + why;
  }
  if (c == "enter") {
    std::string why;
    return session_.rt.dialogs().enter(w[1], &why) ? "" : "cannot enter " + inQuotes(w[1]) + ": " + why;
  }
  if (c == "set") {
    if (w[1] == "hasil") {
      session_.app.state.hasil = w[2];
      return "";
    }
    long long v = 0;
    if (!isInt(w[2], &v) || v < INT32_MIN || v > INT32_MAX) return "not an integer: " + inQuotes(w[2]);
    *session_.app.state.intField(w[1]) = static_cast<int>(v);
    return "";
  }
  if (c == "go") {
    session_.rt.goToScreen(w[1]);
    return "";
  }
  if (c == "shot" && w.size() == 3) return cardCommand(w);
  if (c == "shot") {
    std::string why;
    if (!shot_) return "no screenshots in this run";
    return shot_(session_.rt.drawList(), w[1], why) ? "" : "shot failed: " + why;
  }
  if (c == "print") {
    out_ << session_.app.state.describe() << '\n';
    return "";
  }
  return expect(w);
}

std::string ScriptRunner::expect(const Words& w) {
  const std::string& what = w[1];
  const Runtime& rt = session_.rt;
  if (what == "screen") {
    return rt.currentScreen() == w[2] ? "" : "expected screen " + inQuotes(w[2]) + ", found " + rt.currentScreen();
  }
  if (what == "state") {
    const AppState& st = session_.app.state;
    std::string found;
    if (w[2] == "hasil") {
      found = st.hasil;
    } else {
      found = std::to_string(*session_.app.state.intField(w[2]));
    }
    return found == w[3] ? "" : "expected " + w[2] + " " + inQuotes(w[3]) + ", found " + inQuotes(found);
  }
  if (what == "shared") return cardCommand(w);
  if (what == "text") return drewText(w[2]) ? "" : "expected text " + inQuotes(w[2]) + " in the last frame";
  if (what == "no") {
    if (w[2] == "text") {
      return drewText(w[3]) ? "expected no text " + inQuotes(w[3]) + ", but it was drawn" : "";
    }
    const std::string* t = session_.rt.dialogs().text();
    return t ? "expected no dialog, found " + inQuotes(*t) : "";
  }
  if (what == "dialog") {
    const std::string* t = session_.rt.dialogs().text();
    if (!t) return "expected dialog " + inQuotes(w[2]) + ", found none";
    return *t == w[2] ? "" : "expected dialog " + inQuotes(w[2]) + ", found " + inQuotes(*t);
  }
  if (what == "playing" || what == "stopped") {
    const bool playing = session_.audio.isPlaying(w[2]);
    if (playing == (what == "playing")) return "";
    return "expected " + inQuotes(w[2]) + " " + what + ", found it " + (playing ? "playing" : "stopped");
  }
  if (what == "count") {
    long long n = 0;
    for (const auto& e : rt.elements()) n += e->className() == w[2] ? 1 : 0;
    return std::to_string(n) == w[3] ? "" : "expected " + w[3] + " of " + inQuotes(w[2]) + ", found " + std::to_string(n);
  }
  if (what == "link") {
    const auto& links = session_.browser.links;
    if (links.empty()) return "expected a link containing " + inQuotes(w[2]) + ", none was opened";
    return links.back().url.find(w[2]) != std::string::npos
               ? ""
               : "expected a link containing " + inQuotes(w[2]) + ", found " + inQuotes(links.back().url);
  }
  if (what == "ad") {
    const auto& calls = session_.ads.calls;
    bool found = false;
    for (std::size_t k = adSeen_; k < calls.size() && !found; ++k) {
      found = calls[k] == w[2] || calls[k].rfind(w[2] + " ", 0) == 0;
    }
    adSeen_ = calls.size();
    return found ? "" : "expected ad service call " + inQuotes(w[2]) + " since the last check";
  }
  return expectElement(w);
}

std::string ScriptRunner::expectElement(const Words& w) {
  std::string why;
  const Element* e = findElement(w, 2, w.size() - 2, why);
  if (!e) return why;
  const std::string& field = w[w.size() - 2];
  double want = 0;
  parseValue(w.back(), want);
  const double found = field == "x"        ? e->x
                       : field == "y"      ? e->y
                       : field == "xscale" ? e->xscale
                       : field == "yscale" ? e->yscale
                       : field == "tint"   ? static_cast<double>(e->tint)
                       : field == "alpha"  ? e->alpha
                                           : (e->visible ? 1.0 : 0.0);
  if (std::fabs(found - want) <= 1e-4) return "";
  std::ostringstream out;
  out << "expected " << e->className() << ' ' << field << ' ' << w.back() << ", found " << found;
  return out.str();
}

}  // namespace sel
