#include "platform/sdl/sdl_share.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/sdl/png_writer.h"
#include "platform/sdl/sdl_renderer.h"

namespace sel {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> fromEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  return fs::path(v);
}

}  // namespace

bool writeCardPng(const ShareCard& card, const FontSet& fonts, const fs::path& sprites, const fs::path& path,
                  std::string& why) {
  const int w = static_cast<int>(std::lround(card.width)), h = static_cast<int>(std::lround(card.height));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  bool ok = renderer != nullptr;
  if (ok) {
    {
      SdlRenderer sdl(renderer, fonts, sprites);
      SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
      SDL_RenderClear(renderer);
      sdl.renderPixels(card.picture);
      SDL_RenderPresent(renderer);
    }
    ok = writePng(surface, path.string(), why);
  } else {
    why = SDL_GetError();
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
  return ok;
}

std::optional<fs::path> picturesFolderIn(std::string_view userDirs, const fs::path& home) {
  std::istringstream in{std::string(userDirs)};
  std::string line;
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    const std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.compare(at, kKey.size(), kKey) != 0) continue;
    const std::size_t from = at + kKey.size();
    const std::size_t to = line.find('"', from);
    if (to == std::string::npos) continue;
    std::string value = line.substr(from, to - from);
    if (value.rfind("$HOME", 0) == 0) {
      std::string rest = value.substr(5);
      while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
      return rest.empty() ? home : home / rest;
    }
    if (!value.empty() && value.front() == '/') return fs::path(value);
  }
  return std::nullopt;
}

std::optional<fs::path> picturesFolder() {
  if (auto p = fromEnv("XDG_PICTURES_DIR")) return p;
  const auto home = fromEnv("HOME");
  if (!home) return std::nullopt;
  const fs::path config = fromEnv("XDG_CONFIG_HOME").value_or(*home / ".config");
  std::ifstream in(config / "user-dirs.dirs");
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    if (auto p = picturesFolderIn(text.str(), *home)) return p;
  }
  return *home / "Pictures";
}

fs::path freshPngPath(const fs::path& folder, std::string_view name) {
  std::error_code error;
  fs::path p = folder / (std::string(name) + ".png");
  for (int n = 2; fs::exists(p, error) && n < 10000; ++n) {
    p = folder / (std::string(name) + "-" + std::to_string(n) + ".png");
  }
  return p;
}

ShareOutcome SdlSharing::share(const ShareCard& card) {
  const auto folder = picturesFolder();
  if (!folder) return {ShareOutcome::Kind::Failed, {}};
  std::error_code error;
  fs::create_directories(*folder, error);
  const fs::path path = freshPngPath(*folder, card.fileName);
  std::string why;
  if (!writeCardPng(card, fonts_, spriteDir_, path, why)) {
    SDL_Log("selvarin: cannot save the card as %s: %s", path.string().c_str(), why.c_str());
    fs::remove(path, error);
    return {ShareOutcome::Kind::Failed, folder->string()};
  }
  return {ShareOutcome::Kind::Saved, path.string()};
}

}  // namespace sel
