#pragma once
// Where the app's files are, for the binary that runs: in an assets folder beside it first (a
// copied-out build), then in PREFIX/share/selvarin when it is PREFIX/bin/selvarin (installed),
// else where the build put them (the build tree, which the tests run from).
#include <filesystem>

namespace sel {

[[nodiscard]] std::filesystem::path assetDir();   // fonts/ and sprites/
[[nodiscard]] std::filesystem::path soundDir();   // the synthesised sounds
[[nodiscard]] std::filesystem::path frameDir();   // the backgrounds rasterised by the build

// The same lookups for a binary at `exe`.
[[nodiscard]] std::filesystem::path assetDirFor(const std::filesystem::path& exe);
[[nodiscard]] std::filesystem::path soundDirFor(const std::filesystem::path& exe);
[[nodiscard]] std::filesystem::path frameDirFor(const std::filesystem::path& exe);

}  // namespace sel
