#pragma once
// Where the app's files are: beside the installed binary first, else where the build put them.
#include <filesystem>

namespace sel {

[[nodiscard]] std::filesystem::path assetDir();   // fonts/ and sprites/
[[nodiscard]] std::filesystem::path soundDir();   // the synthesised sounds

}  // namespace sel
