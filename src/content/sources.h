#pragma once
// Where the content files come from, chosen by each program when it is linked: built into the
// binary (selvarin_content_builtin, made by the build from content/), or, in the web app,
// fetched by the page beside the app and handed over once they are in (received.h).
#include <span>
#include <string_view>

namespace sel {

struct ContentFile {
  std::string_view name;
  std::string_view text;
};

// Every content file there is so far.
[[nodiscard]] std::span<const ContentFile> contentFiles() noexcept;

}  // namespace sel
