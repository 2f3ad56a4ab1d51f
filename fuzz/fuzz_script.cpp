// The automation script on arbitrary bytes: the tokenizer on every line (what it splits must
// split the same again once quoted back), then the whole runner over one Session that lives for
// the whole fuzzing run, as a long script session would. Inputs asking for more than a thousand
// frames are turned away so that each stays quick; there are no screenshots.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "script/script.h"
#include "script/session.h"

namespace {

constexpr long long kMaxFrames = 1000;

std::string quoted(const std::string& word) {
  std::string out = "\"";
  for (const char c : word) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

// Tokenizes each line; returns the frames that the input's wait lines ask for.
long long tokenizeLines(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> words, again;
  long long frames = 0;
  while (std::getline(in, line)) {
    if (!sel::ScriptRunner::tokenize(line, words)) continue;
    std::string back;
    for (const auto& w : words) back += quoted(w) + " ";
    if (!sel::ScriptRunner::tokenize(back, again) || again != words) __builtin_trap();
    if (words.size() != 2 || words[0] != "wait") continue;
    long long n = 0;
    const auto [end, ec] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), n);
    if (ec == std::errc::result_out_of_range || n > kMaxFrames) return kMaxFrames + 1;
    if (ec == std::errc() && n > 0) frames += n;
    if (frames > kMaxFrames) return frames;
  }
  return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (tokenizeLines(text) > kMaxFrames) return -1;  // not kept in the corpus
  static sel::Session* const session = new sel::Session();
  std::ostringstream out;
  sel::ScriptRunner runner(*session, nullptr, out);
  const sel::ScriptResult r = runner.runText(text);
  if (r.status < 0 || r.status > 2 || (r.status != 0 && r.message.rfind("line ", 0) != 0)) __builtin_trap();
  // Dialogs left open would pile up from input to input: cancel them, a frame for each.
  for (int k = 0; k < 64 && session->rt.dialogs().shown(); ++k) {
    session->rt.dialogs().answer(sel::Dialogs::Button::Cancel);
    session->frame();
  }
  // The recording back end keeps every call; nothing here reads them.
  session->audio.calls.clear();
  session->ads.calls.clear();
  session->browser.links.clear();
  return 0;
}
