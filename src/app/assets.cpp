/*
 * Finds the app's folders from the path of the running binary, falling back to the paths compiled
 * in. Each lookup tests for its own subfolder, so fonts, sounds and frames may come from different
 * places. assetDirFor() returns the folder that holds fonts, the other two the subfolder itself.
 */
#include "app/assets.h"

#include <array>

namespace sel {
namespace {

// The asset folders a binary at `exe` may have, nearest first.
std::array<std::filesystem::path, 2> besideBinary(const std::filesystem::path& exe) {
  const auto bin = exe.parent_path();
  // For /opt/bin/selvarin these are /opt/bin/assets and /opt/share/selvarin.
  return {bin / "assets", bin.parent_path() / "share" / "selvarin"};
}

std::filesystem::path runningBinary() {
  std::error_code ec;
  auto exe = std::filesystem::canonical("/proc/self/exe", ec);
  // An empty path makes the lookups skip the search and use the compiled-in folder.
  return ec ? std::filesystem::path{} : exe;
}

}  // namespace

std::filesystem::path assetDirFor(const std::filesystem::path& exe) {
  std::error_code ec;
  if (!exe.empty()) {
    for (const auto& dir : besideBinary(exe)) {
      // With the error code, a folder that can't be examined counts as absent instead of throwing.
      if (std::filesystem::exists(dir / "fonts", ec)) return dir;
    }
  }
  return SELVARIN_ASSET_DIR;
}

std::filesystem::path soundDirFor(const std::filesystem::path& exe) {
  std::error_code ec;
  if (!exe.empty()) {
    for (const auto& dir : besideBinary(exe)) {
      if (std::filesystem::exists(dir / "sounds", ec)) return dir / "sounds";
    }
  }
  return SELVARIN_SOUND_DIR;
}

std::filesystem::path frameDirFor(const std::filesystem::path& exe) {
  std::error_code ec;
  if (!exe.empty()) {
    for (const auto& dir : besideBinary(exe)) {
      if (std::filesystem::exists(dir / "frames", ec)) return dir / "frames";
    }
  }
  return SELVARIN_FRAME_DIR;
}

std::filesystem::path assetDir() { return assetDirFor(runningBinary()); }
std::filesystem::path soundDir() { return soundDirFor(runningBinary()); }
std::filesystem::path frameDir() { return frameDirFor(runningBinary()); }

}  // namespace sel
