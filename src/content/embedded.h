#pragma once
#include <span>
#include <string_view>

namespace sel {

struct EmbeddedFile {
  std::string_view name;
  std::string_view text;
};

// Defined by the build, from the files of content/.
[[nodiscard]] std::span<const EmbeddedFile> embeddedContent() noexcept;

}  // namespace sel
