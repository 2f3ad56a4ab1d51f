/*
 * Reads the manifest into a map from file key to expected hash and size, then tests each listed
 * file and gathers one line per problem. The manifest must parse completely and give every entry a
 * full-length hash before a file is looked at, so a broken manifest yields a single line. Per
 * file, the tests run from cheap to costly: presence, kind, size, and the hash only where the
 * times don't spare it.
 */
#include "app/asset_check.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

#include "app/assets.h"
#include "app/sha256.h"

namespace sel {
namespace {

namespace fs = std::filesystem;

// --- manifest.json ---------------------------------------------------------------------------
// The build writes it, so a reader of plain JSON without escapes is enough; anything else is
// a damaged manifest.

struct Expected {
  std::string sha256;
  // Empty when the manifest gives no size; such a file is hashed on every check.
  std::optional<std::uintmax_t> bytes;
};

// A recursive descent reader over one cursor, at_. A false return ends the whole read, as the
// cursor is not put back. It only views the text, which must outlive it.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : s_(text) {}

  // The "sha256" and "bytes" members of the top-level object, by file.
  bool read(std::map<std::string, Expected>& files) {
    if (!take('{')) return false;
    if (take('}')) return end();
    do {
      std::string key;
      if (!string(key) || !take(':')) return false;
      // Both members fill the same map entries, so they may come in either order.
      const bool ok = key == "sha256" ? members(files, true) : key == "bytes" ? members(files, false) : skipValue();
      if (!ok) return false;
    } while (take(','));
    return take('}') && end();
  }

 private:
  void blanks() {
    while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_]))) ++at_;
  }
  // Moves past the character only on a match, so a caller can try for an optional comma or closing
  // bracket and go on if it isn't there.
  bool take(char c) {
    blanks();
    if (at_ >= s_.size() || s_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool end() {
    blanks();
    return at_ == s_.size();
  }
  bool string(std::string& out) {
    if (!take('"')) return false;
    const std::size_t close = s_.find('"', at_);
    if (close == std::string_view::npos) return false;
    out = s_.substr(at_, close - at_);
    // An escaped quote ends the search early, but the backslash before it is then in the text, so
    // the string is refused rather than cut short.
    if (out.find('\\') != std::string::npos) return false;
    at_ = close + 1;
    return true;
  }
  bool number(std::uintmax_t& out) {
    blanks();
    const auto [end, ec] = std::from_chars(s_.data() + at_, s_.data() + s_.size(), out);
    // A minus sign or a value too large for the type fails here. For 12.5 it reads 12, and the
    // caller then fails on the point.
    if (ec != std::errc()) return false;
    at_ = static_cast<std::size_t>(end - s_.data());
    return true;
  }
  // An object of file -> hash (or file -> size).
  bool members(std::map<std::string, Expected>& files, bool hashes) {
    if (!take('{')) return false;
    if (take('}')) return true;
    do {
      std::string key;
      if (!string(key) || !take(':')) return false;
      // Creates the entry if need be: a file named only under "bytes" keeps an empty hash, which
      // checkAssets() refuses.
      Expected& e = files[key];
      std::uintmax_t n = 0;
      if (hashes ? !string(e.sha256) : !number(n)) return false;
      if (!hashes) e.bytes = n;
    } while (take(','));
    return take('}');
  }
  // Steps over a value of any kind, calling itself for nested ones. Bare words are not checked for
  // meaning, since they are dropped.
  bool skipValue() {
    blanks();
    if (at_ >= s_.size()) return false;
    const char c = s_[at_];
    if (c == '"') {
      std::string ignored;
      return string(ignored);
    }
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++at_;
      if (take(close)) return true;
      do {
        if (c == '{') {
          std::string key;
          if (!string(key) || !take(':')) return false;
        }
        if (!skipValue()) return false;
      } while (take(','));
      return take(close);
    }
    // A number, true, false or null.
    const std::size_t from = at_;
    while (at_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[at_])) || s_[at_] == '.' ||
                               s_[at_] == '-' || s_[at_] == '+')) {
      ++at_;
    }
    // No character taken means no value, as when a comma follows the colon directly.
    return at_ > from;
  }

  std::string_view s_;
  std::size_t at_ = 0;
};

// --- the files -------------------------------------------------------------------------------

fs::path placeOf(const AssetFolders& folders, const std::string& key) {
  constexpr std::string_view kSounds = "sounds/";
  // The prefix is dropped because folders.sounds is already that folder: "sounds/a.wav" becomes
  // a.wav inside it, while "fonts/a.ttf" keeps its whole key under folders.assets.
  if (std::string_view(key).substr(0, kSounds.size()) == kSounds) return folders.sounds / key.substr(kSounds.size());
  return folders.assets / key;
}

std::optional<std::string> hashOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Sha256 sum;
  std::string chunk(1 << 16, '\0');
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    // The last read comes up short and fails the stream, yet its bytes count: 150000 bytes arrive
    // as 65536, 65536 and 18928, so gcount() and not the chunk's size is hashed.
    sum.update(chunk.data(), static_cast<std::size_t>(in.gcount()));
  }
  // The end of the file also sets the fail bit, so only bad() tells a read error from a normal
  // finish.
  if (in.bad()) return std::nullopt;
  return sum.hex();
}

// What is wrong with one file, or nothing.
std::optional<std::string> problemWith(const fs::path& file, const Expected& want, fs::file_time_type written,
                                       bool everyHash) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (!fs::exists(status)) return file.string() + " is missing";
  if (!fs::is_regular_file(status)) return file.string() + " is not a file";
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return file.string() + " cannot be read: " + ec.message();
  if (want.bytes && size != *want.bytes) {
    return file.string() + " is damaged: it has " + std::to_string(size) + " bytes, the manifest says " +
           std::to_string(*want.bytes);
  }
  const fs::file_time_type modified = fs::last_write_time(file, ec);
  // The hash is skipped only if the size was there to compare and the file's time could be read; a
  // time equal to the manifest's counts as unchanged.
  if (!everyHash && want.bytes && !ec && modified <= written) return std::nullopt;
  const std::optional<std::string> sum = hashOf(file);
  if (!sum) return file.string() + " cannot be read";
  if (*sum != want.sha256) return file.string() + " is damaged: its SHA-256 differs from the manifest's";
  return std::nullopt;
}

}  // namespace

AssetFolders installedAssets() {
  const fs::path sounds = soundDir();
  return {sounds.parent_path() / "manifest.json", assetDir(), sounds};
}

std::vector<std::string> checkAssets(const AssetFolders& folders, bool everyHash) {
  std::ifstream in(folders.manifest, std::ios::binary);
  if (!in) return {"cannot check the app's files: " + folders.manifest.string() + " is missing"};
  std::ostringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  std::map<std::string, Expected> files;
  JsonReader reader(text);
  const auto damaged = [&] { return std::vector<std::string>{folders.manifest.string() + " is damaged"}; };
  // An empty list is refused as well, or the check would pass without having tested a file.
  if (!reader.read(files) || files.empty()) return damaged();
  for (const auto& [key, want] : files) {
    // A SHA-256 is 32 bytes, so 64 hex digits.
    if (want.sha256.size() != 64) return damaged();
  }
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(folders.manifest, ec);
  std::vector<std::string> problems;
  for (const auto& [key, want] : files) {
    // If the manifest's own time could not be read, there is nothing to compare with and every
    // file is hashed.
    if (auto p = problemWith(placeOf(folders, key), want, written, everyHash || ec)) problems.push_back(*p);
  }
  return problems;
}

}  // namespace sel
