#include "app/assets.h"

namespace sel {

std::filesystem::path assetDir() {
  std::error_code ec;
  const auto here = std::filesystem::canonical("/proc/self/exe", ec).parent_path() / "assets";
  if (!ec && std::filesystem::exists(here / "fonts", ec)) return here;
  return SELVARIN_ASSET_DIR;
}

std::filesystem::path soundDir() {
  std::error_code ec;
  const auto here = std::filesystem::canonical("/proc/self/exe", ec).parent_path() / "assets" / "sounds";
  if (!ec && std::filesystem::exists(here, ec)) return here;
  return SELVARIN_SOUND_DIR;
}

}  // namespace sel
