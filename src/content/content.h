#pragma once
// Typed access to the Indonesian content tables in content/. The files are built into the
// binary, or handed over by the web page (sources.h); they are parsed once, the first time they
// are asked for.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sel {

// Raw text of a content file, by its name in content/; empty when there is no such file.
[[nodiscard]] std::string_view contentFile(std::string_view name) noexcept;

// Entries of a block file: "@KEY field" starts a field, its text is every following line up to
// the next header, joined by CR LF. Lines starting with # before the first header are comments.
using EntryFields = std::map<std::string, std::string, std::less<>>;
using Entries = std::map<std::string, EntryFields, std::less<>>;
[[nodiscard]] Entries parseEntries(std::string_view text);
// One field of one entry as a line of its own (the CR LF that closes the block taken off);
// empty when the entry or the field is missing.
[[nodiscard]] std::string entryLine(const Entries& all, std::string_view key, std::string_view field);

struct StatementPair {
  char letterA = 0;  // the counter a release over box A raises, as written beside the text
  std::string a;
  char letterB = 0;
  std::string b;
};
// "N|a|statement A|b|statement B" lines; returns the items by number (index 0 is item 1).
// Throws std::runtime_error naming the line of a malformed entry.
[[nodiscard]] std::vector<StatementPair> parseStatements(std::string_view text);

struct TemperamentItem {
  std::string kind;                      // "weakness" (items 1-20) or "strength" (21-40)
  std::array<char, 4> temperaments{};    // as written beside the statements: S, K, M, P
  std::array<std::string, 4> statements; // tiles A to D
};
// "N|kind|S|text|K|text|M|text|P|text" lines, items in order from 1.
[[nodiscard]] std::vector<TemperamentItem> parseTemperamentItems(std::string_view text);

[[nodiscard]] const std::vector<StatementPair>& mbtiStatements();
[[nodiscard]] const std::vector<TemperamentItem>& temperamentItems();
[[nodiscard]] const Entries& kokology();
[[nodiscard]] const Entries& infoPages();
[[nodiscard]] const Entries& mbtiTypes();
[[nodiscard]] const Entries& temperaments();
// The texts of the result cards and of the messages about them (share_card.txt).
[[nodiscard]] const Entries& shareCardTexts();
// The notes beside the results: the clarity words, the type next door and the explanations
// (result_notes.txt).
[[nodiscard]] const Entries& resultNotes();

}  // namespace sel
