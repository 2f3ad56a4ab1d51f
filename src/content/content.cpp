/*
 * Turns the raw text of the content files into tables. A table function finds its file by name
 * through contentFile(), parses it on the first call and returns the same static object from then
 * on. Block files go through parseEntries(), which accepts whatever it is given, while the two
 * numbered item lists have strict parsers that throw on a malformed line. A file that is not found
 * reads as empty text, so its table is empty for the rest of the run and nothing is thrown.
 */
#include "content/content.h"

#include <charconv>
#include <optional>
#include <stdexcept>

#include "content/sources.h"

namespace sel {
namespace {

// The pieces are views into text, so they are good only as long as its storage is. Both LF and CR
// LF endings are accepted.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t nl = text.find('\n', start);
    std::string_view l = text.substr(start, nl == std::string_view::npos ? text.size() - start : nl - start);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    out.push_back(l);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  // The file's own final newline ends its last line; it is no empty line of a text.
  if (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// Empty fields are kept, so "a||b" gives three parts and an empty string gives one; the parsers
// rely on this to count fields.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t k = 0; k <= s.size(); ++k) {
    if (k == s.size() || s[k] == sep) {
      out.push_back(s.substr(start, k - start));
      start = k + 1;
    }
  }
  return out;
}

// A whole item number, or nothing (letters, blanks, an empty field, a number beyond int).
std::optional<int> itemNumber(std::string_view s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character that is no digit, so the end is compared too: "12x"
  // parses as 12 but is refused.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::string_view contentFile(std::string_view name) noexcept {
  for (const auto& f : contentFiles()) {
    if (f.name == name) return f.text;
  }
  return {};
}

std::string entryLine(const Entries& all, std::string_view key, std::string_view field) {
  // The maps compare with std::less<>, so a string_view can be looked up without building a
  // std::string.
  const auto entry = all.find(key);
  if (entry == all.end()) return {};
  const auto f = entry->second.find(field);
  if (f == entry->second.end()) return {};
  std::string s = f->second;
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

Entries parseEntries(std::string_view text) {
  Entries out;
  std::string* field = nullptr;
  bool first = true;
  for (std::string_view l : lines(text)) {
    if (!l.empty() && l.front() == '@') {
      const std::size_t space = l.find(' ');
      // The key ends at the first space and the rest is the field name: "@A b c" gives key "A" and
      // field "b c". With no space the field name is empty.
      const std::string key(l.substr(1, space == std::string_view::npos ? l.size() - 1 : space - 1));
      const std::string name(space == std::string_view::npos ? "" : l.substr(space + 1));
      // The pointer stays good while more entries are added, because std::map never moves its
      // nodes. A repeated header clears the earlier text, so the last one wins.
      field = &out[key][name];
      field->clear();
      first = true;
      continue;
    }
    if (!field) continue;  // comments and blank lines before the first entry
    // The separator goes before each line but the first. A blank line ahead of the next header
    // therefore leaves a CR LF at the end of the field, which entryLine() takes off.
    if (!first) field->append("\r\n");
    field->append(l);
    first = false;
  }
  return out;
}

std::vector<StatementPair> parseStatements(std::string_view text) {
  std::vector<StatementPair> out;
  int number = 0;
  for (std::string_view l : lines(text)) {
    // Counts skipped lines as well, so the number in an error message is the line's place in the
    // file.
    ++number;
    if (l.empty() || l.front() == '#') continue;
    const auto parts = split(l, '|');
    const auto bad = [&](const char* why) {
      return std::runtime_error("mbti_statements.txt line " + std::to_string(number) + ": " + why);
    };
    if (parts.size() != 5 || parts[1].size() != 1 || parts[3].size() != 1) throw bad("expected N|a|text|b|text");
    // An unreadable number is nullopt, which never equals an int, so this one comparison refuses
    // bad numbers, gaps and repeats alike.
    if (itemNumber(parts[0]) != static_cast<int>(out.size()) + 1) throw bad("items must run 1, 2, 3, ... in order");
    out.push_back({parts[1][0], std::string(parts[2]), parts[3][0], std::string(parts[4])});
  }
  return out;
}

std::vector<TemperamentItem> parseTemperamentItems(std::string_view text) {
  std::vector<TemperamentItem> out;
  int number = 0;
  for (std::string_view l : lines(text)) {
    ++number;
    if (l.empty() || l.front() == '#') continue;
    const auto parts = split(l, '|');
    if (parts.size() != 10 || itemNumber(parts[0]) != static_cast<int>(out.size()) + 1) {
      throw std::runtime_error("temperament_items.txt line " + std::to_string(number) +
                               ": expected N|kind|S|text|K|text|M|text|P|text, items in order");
    }
    TemperamentItem item;
    item.kind = std::string(parts[1]);
    for (std::size_t k = 0; k < 4; ++k) {
      // Letters sit in parts 2, 4, 6 and 8, each followed by its statement. An empty letter
      // becomes '?' instead of raising an error.
      item.temperaments[k] = parts[2 + 2 * k].empty() ? '?' : parts[2 + 2 * k][0];
      item.statements[k] = std::string(parts[3 + 2 * k]);
    }
    out.push_back(std::move(item));
  }
  return out;
}

const std::vector<TemperamentItem>& temperamentItems() {
  // If the parser throws, the static stays uninitialised and the next call parses again.
  static const auto s = parseTemperamentItems(contentFile("temperament_items.txt"));
  return s;
}

const Entries& kokology() {
  static const auto e = parseEntries(contentFile("kokology.txt"));
  return e;
}

const Entries& infoPages() {
  static const auto e = parseEntries(contentFile("info_pages.txt"));
  return e;
}

const std::vector<StatementPair>& mbtiStatements() {
  static const auto s = parseStatements(contentFile("mbti_statements.txt"));
  return s;
}

const Entries& mbtiTypes() {
  static const auto e = parseEntries(contentFile("mbti_types.txt"));
  return e;
}

const Entries& shareCardTexts() {
  static const auto e = parseEntries(contentFile("share_card.txt"));
  return e;
}

const Entries& resultNotes() {
  static const auto e = parseEntries(contentFile("result_notes.txt"));
  return e;
}

const Entries& temperaments() {
  static const auto e = parseEntries(contentFile("temperaments.txt"));
  return e;
}

}  // namespace sel
