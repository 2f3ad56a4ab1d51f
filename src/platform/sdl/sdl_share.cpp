#include "platform/sdl/sdl_share.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/sdl/png_writer.h"
#include "platform/sdl/sdl_renderer.h"

namespace sel {
namespace {

namespace fs = std::filesystem;

// An XDG variable holds an absolute path or is ignored.
std::optional<fs::path> fromEnv(const char* name, bool absoluteOnly = true) {
  const char* v = std::getenv(name);
  if (!v || !*v || (absoluteOnly && *v != '/')) return std::nullopt;
  return fs::path(v);
}

std::string errnoText(int e) { return std::system_category().message(e); }

class Fd {
 public:
  explicit Fd(int fd) noexcept : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] int get() const noexcept { return fd_; }

 private:
  int fd_;
};

struct SurfaceFree {
  void operator()(SDL_Surface* s) const noexcept { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The card in pixels, or nothing (the reason in `why`).
Surface drawCard(const ShareCard& card, const FontSet& fonts, const fs::path& sprites, std::string& why) {
  const int w = static_cast<int>(std::lround(card.width)), h = static_cast<int>(std::lround(card.height));
  Surface surface{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr;
  if (!renderer) {
    why = SDL_GetError();
    return nullptr;
  }
  {
    SdlRenderer sdl(renderer, fonts, sprites);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    sdl.renderPixels(card.picture);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyRenderer(renderer);
  return surface;
}

// A hidden name in the folder for the file being written, one no card name can take. Two savers
// drawing the same name only cost a retry: the file is created exclusively.
std::string temporaryName(std::string_view name) {
  static std::atomic<std::uint64_t> count{0};
  std::uint64_t x = static_cast<std::uint64_t>(::getpid()) << 40 ^
                    static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    count.fetch_add(0x9E3779B97F4A7C15ULL);
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  x ^= x >> 31;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(x));
  return "." + std::string(name) + "-" + hex + ".tmp";
}

std::string numbered(std::string_view name, unsigned long long n) {
  return n == 1 ? std::string(name) + ".png" : std::string(name) + "-" + std::to_string(n) + ".png";
}

// Gives the file `from` of the folder the name `to`, unless `to` is taken by anything (a file, a
// folder, a link, dangling or not): then errno is EEXIST and nothing has changed. A folder
// whose file system cannot rename exclusively gets a hard link and the temporary name goes.
bool placeExclusively(int dir, const std::string& from, const std::string& to, bool& linkOnly) {
#ifdef RENAME_NOREPLACE
  if (!linkOnly) {
    if (::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    linkOnly = true;
  }
#else
  linkOnly = true;
#endif
  if (::linkat(dir, from.c_str(), dir, to.c_str(), 0) != 0) return false;
  ::unlinkat(dir, from.c_str(), 0);
  return true;
}

}  // namespace

NewFile writeNewPng(const fs::path& folder, std::string_view name,
                    const std::function<bool(std::FILE*, std::string&)>& write) {
  if (name.empty() || name.find('/') != std::string_view::npos || name.front() == '.') {
    return {std::nullopt, "not a file name: " + std::string(name)};
  }
  const Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return {std::nullopt, "cannot open the folder: " + errnoText(errno)};

  // The temporary file: new, never through a link, as readable as the user's umask lets a new file be.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = temporaryName(name);
    fd = ::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt == 100)) return {std::nullopt, "cannot create a file: " + errnoText(errno)};
  }
  auto fail = [&](std::string why) {
    ::unlinkat(dir.get(), temp.c_str(), 0);
    return NewFile{std::nullopt, std::move(why)};
  };
  std::FILE* out = ::fdopen(fd, "wb");
  if (!out) {
    const int e = errno;
    ::close(fd);
    return fail("cannot write: " + errnoText(e));
  }
  std::string why;
  bool whole = write(out, why);
  if (whole && (std::fflush(out) != 0 || ::fsync(::fileno(out)) != 0)) {
    whole = false;
    why = errnoText(errno);
  }
  if (std::fclose(out) != 0 && whole) {
    whole = false;
    why = errnoText(errno);
  }
  if (!whole) return fail("cannot write: " + why);

  // The first free name; every number the name can carry is tried.
  bool linkOnly = false;
  for (unsigned long long n = 1; n < ULLONG_MAX; ++n) {
    const std::string final = numbered(name, n);
    if (placeExclusively(dir.get(), temp, final, linkOnly)) {
      ::fsync(dir.get());  // the new name itself on the disk; the card is whole either way
      return {folder / final, {}};
    }
    if (errno == ENAMETOOLONG) break;
    if (errno != EEXIST) return fail(errnoText(errno));
  }
  return fail("no free name is left");
}

bool writeCardPng(const ShareCard& card, const FontSet& fonts, const fs::path& sprites, const fs::path& path,
                  std::string& why) {
  const Surface surface = drawCard(card, fonts, sprites, why);
  return surface && writePng(surface.get(), path.string(), why);
}

std::optional<fs::path> picturesFolderIn(std::string_view userDirs, const fs::path& home) {
  std::istringstream in{std::string(userDirs)};
  std::string line;
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  constexpr std::string_view kHome = "$HOME";
  while (std::getline(in, line)) {
    const std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.compare(at, kKey.size(), kKey) != 0) continue;
    const std::size_t from = at + kKey.size();
    const std::size_t to = line.find('"', from);
    if (to == std::string::npos) continue;
    const std::string value = line.substr(from, to - from);
    if (value.compare(0, kHome.size(), kHome) == 0 && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
      std::string rest = value.substr(kHome.size());
      while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
      return rest.empty() ? home : home / rest;
    }
    if (!value.empty() && value.front() == '/') return fs::path(value);
  }
  return std::nullopt;
}

// Opened without waiting (a pipe has no writer to wait for) and read only when it is a regular
// file, and then no further than the limit: a link to a device would never end.
std::optional<std::string> readUserDirs(const fs::path& file) {
  const Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > kUserDirsLimit) return std::nullopt;
  std::string text(kUserDirsLimit + 1, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > kUserDirsLimit) return std::nullopt;  // it grew past the limit while being read
  text.resize(got);
  return text;
}

std::optional<fs::path> picturesFolder() {
  if (auto p = fromEnv("XDG_PICTURES_DIR")) return p;
  const auto home = fromEnv("HOME", false);
  if (!home) return std::nullopt;
  const fs::path config = fromEnv("XDG_CONFIG_HOME").value_or(*home / ".config");
  if (const auto text = readUserDirs(config / "user-dirs.dirs")) {
    if (auto p = picturesFolderIn(*text, *home)) return p;
  }
  return *home / "Pictures";
}

ShareOutcome SdlSharing::share(const ShareCard& card) {
  const auto folder = folder_ ? folder_ : picturesFolder();
  if (!folder) return {ShareOutcome::Kind::Failed, {}};
  std::error_code error;
  fs::create_directories(*folder, error);
  std::string why;
  const Surface surface = drawCard(card, fonts_, spriteDir_, why);
  NewFile saved;
  if (surface) {
    saved = writeNewPng(*folder, card.fileName,
                        [&](std::FILE* out, std::string& fault) { return writePng(surface.get(), out, fault); });
  } else {
    saved.why = "cannot draw the card: " + why;
  }
  if (!saved.path) {
    SDL_Log("selvarin: cannot save the card %s in %s: %s", card.fileName.c_str(), folder->c_str(), saved.why.c_str());
    return {ShareOutcome::Kind::Failed, folder->string()};
  }
  return {ShareOutcome::Kind::Saved, saved.path->string()};
}

}  // namespace sel
