#include "engine/text_layout.h"

#include <algorithm>
#include <cstring>

namespace sel {
namespace {

struct Decoded {
  std::u32string cps;
  std::vector<std::size_t> offsets;  // byte offset of each code point, plus one past the end
};

// Returns the code point at s[i] and advances i; malformed sequences yield U+FFFD.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
    ++i;
    return U'\uFFFD';
  }
  if (len == 1) {
    ++i;
    return b0;
  }
  char32_t cp = b0 & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return U'\uFFFD';
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(len);
  // Overlong forms, surrogates and values past Unicode are no characters either.
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return U'\uFFFD';
  return cp;
}

Decoded decodeWithOffsets(std::string_view s) {
  Decoded d;
  d.cps.reserve(s.size());
  d.offsets.reserve(s.size() + 1);
  std::size_t i = 0;
  while (i < s.size()) {
    d.offsets.push_back(i);
    d.cps.push_back(nextCodePoint(s, i));
  }
  d.offsets.push_back(s.size());
  return d;
}

// Greedy wrapping of one paragraph (a text without breaks). A line is broken at the last space
// that keeps it within the width; a word wider than the width alone is cut between letters so
// that nothing runs off the screen. Blanks at the start of the paragraph belong to its first line.
void wrapParagraph(const FontMetrics& m, FontId font, std::string_view para, float wrap,
                   std::vector<LaidLine>& out) {
  auto emit = [&](std::string_view line) {
    out.push_back({std::string(line), measureLine(m, font, line)});
  };
  if (wrap <= 0) {
    emit(para);
    return;
  }
  const Decoded d = decodeWithOffsets(para);
  const std::size_t n = d.cps.size();
  std::vector<float> adv(n);
  for (std::size_t k = 0; k < n; ++k) {
    adv[k] = m.advance(font, d.cps[k], k + 1 < n ? d.cps[k + 1] : 0);
  }
  std::size_t start = 0;
  bool firstLine = true;
  do {
    float width = 0;
    std::size_t lastBreak = 0;
    bool leading = firstLine;  // inside the paragraph's own leading blanks
    std::size_t j = start;
    for (; j < n; ++j) {
      if (width + adv[j] > wrap && j > start) break;
      width += adv[j];
      if (d.cps[j] != U' ') leading = false;
      else if (!leading && j > start) lastBreak = j;
    }
    std::size_t end = n;
    if (j < n) end = d.cps[j] == U' ' ? j : (lastBreak > start ? lastBreak : j);
    std::size_t trimmed = end;
    while (j < n && trimmed > start && d.cps[trimmed - 1] == U' ') --trimmed;
    emit(para.substr(d.offsets[start], d.offsets[trimmed] - d.offsets[start]));
    start = end;
    while (start < n && d.cps[start] == U' ') ++start;
    firstLine = false;
  } while (start < n);
}

}  // namespace

std::u32string decodeUtf8(std::string_view s) { return decodeWithOffsets(s).cps; }

float measureLine(const FontMetrics& m, FontId font, std::string_view text) {
  const std::u32string cps = decodeUtf8(text);
  float w = 0;
  for (std::size_t k = 0; k < cps.size(); ++k) {
    w += m.advance(font, cps[k], k + 1 < cps.size() ? cps[k + 1] : 0);
  }
  return w;
}

Layout layoutText(const FontMetrics& m, FontId font, std::string_view text, float wrapWidth) {
  Layout out;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? text.size() - start
                                                                             : nl - start);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    wrapParagraph(m, font, para, wrapWidth, out.lines);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  for (const auto& l : out.lines) out.width = std::max(out.width, l.width);
  return out;
}

const Layout& LayoutCache::get(FontId font, std::string_view text, float wrapWidth) {
  std::string key;
  key.reserve(text.size() + 8);
  key.push_back(static_cast<char>(font));
  char w[sizeof(float)];
  std::memcpy(w, &wrapWidth, sizeof w);
  key.append(w, sizeof w);
  key.append(text);
  if (auto it = map_.find(key); it != map_.end()) {
    order_.splice(order_.begin(), order_, it->second);
    return it->second->layout;
  }
  if (map_.size() >= capacity_ && !order_.empty()) {
    map_.erase(order_.back().key);
    order_.pop_back();
  }
  order_.push_front({std::move(key), layoutText(metrics_, font, text, wrapWidth)});
  map_.emplace(order_.front().key, order_.begin());
  return order_.front().layout;
}

void LayoutCache::clear() noexcept {
  map_.clear();
  order_.clear();
}

}  // namespace sel
