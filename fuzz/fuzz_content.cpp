// The content parsers and the text layout on arbitrary bytes. A malformed table may be refused
// with an exception, never otherwise. A layout loses no character but the breaks and the blanks
// where it wraps, keeps its lines in the text's order, keeps every line of two or more characters
// within the wrap width, and the layout cache answers as a fresh layout does.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "content/content.h"
#include "engine/text_layout.h"
#include "script/session.h"

namespace {

const sel::FontSet& fonts() {
  static const sel::FontSet* const f = new sel::FontSet(sel::assetDir() / "fonts");
  return *f;
}

void parseTables(const std::string& text) {
  for (const auto& [key, fields] : sel::parseEntries(text)) {
    if (key.find(' ') != std::string::npos) __builtin_trap();
  }
  try {
    (void)sel::parseStatements(text);
  } catch (const std::exception&) {
  }
  try {
    (void)sel::parseTemperamentItems(text);
  } catch (const std::exception&) {
  }
}

std::string withoutBlanks(std::string_view s) {
  std::string out;
  for (const char c : s) {
    if (c != ' ' && c != '\r' && c != '\n') out.push_back(c);
  }
  return out;
}

// Widths are sums of advances with kerning; a line may overhang by one kerning pair.
constexpr float kKerningSlack = 20;

void checkLayout(const sel::Layout& l, std::string_view text, float wrap) {
  std::size_t from = 0;
  std::string joined;
  for (const sel::LaidLine& line : l.lines) {
    const std::size_t at = text.find(line.text, from);
    if (at == std::string_view::npos) __builtin_trap();
    from = at + line.text.size();
    joined += line.text;
    if (!std::isfinite(line.width) || line.width > l.width) __builtin_trap();
    if (wrap > 0 && std::isfinite(wrap) && sel::decodeUtf8(line.text).size() > 1 &&
        line.width > wrap + kKerningSlack) {
      __builtin_trap();
    }
  }
  if (l.lines.empty() || withoutBlanks(joined) != withoutBlanks(text)) __builtin_trap();
}

bool sameLayout(const sel::Layout& a, const sel::Layout& b) {
  if (a.lines.size() != b.lines.size() || a.width != b.width) return false;
  for (std::size_t k = 0; k < a.lines.size(); ++k) {
    if (a.lines[k].text != b.lines[k].text || a.lines[k].width != b.lines[k].width) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const auto font = static_cast<sel::FontId>(in.ConsumeIntegralInRange<int>(0, sel::kFontCount - 1));
  const float wrap = in.ConsumeBool() ? in.ConsumeFloatingPoint<float>() : in.ConsumeFloatingPointInRange<float>(-10, 2000);
  const std::string text = in.ConsumeRemainingBytesAsString();
  parseTables(text);
  const sel::Layout fresh = sel::layoutText(fonts(), font, text, wrap);
  checkLayout(fresh, text, wrap);
  // A cache of two, so that the third text pushes out the first.
  sel::LayoutCache cache(fonts(), 2);
  const std::string half = text.substr(0, text.size() / 2);
  for (const std::string* t : {&text, &half, &text, &half}) (void)cache.get(font, *t, wrap);
  (void)cache.get(font, "x", wrap);
  if (!sameLayout(cache.get(font, text, wrap), fresh)) __builtin_trap();
  return 0;
}
