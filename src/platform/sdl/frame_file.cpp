/*
 * Keeps a rasterised picture on disk as run-length coded rows and gives back any band of them. The
 * writer stamps the file with the picture's size and the source's hash; the reader takes it only
 * when both match what the caller expects. Opening checks the whole run structure once and notes
 * where each row begins, and copying rows relies on that without checking again, so it must follow
 * a successful open.
 */
#include "platform/sdl/frame_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace sel {
namespace {

constexpr char kMagic[8] = {'S', 'E', 'L', 'F', 'R', 'M', '0', '1'};

struct Header {
  char magic[8];
  std::uint32_t width, height;
  std::uint64_t source;
};

}  // namespace

std::uint64_t fileHash(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return 0;
  std::uint64_t h = 1469598103934665603ull;
  char buf[4096];
  // The last, short read fails but still has a count, so its bytes are hashed too; the read after
  // it counts 0 and ends the loop.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    for (std::streamsize k = 0; k < in.gcount(); ++k) {
      // Without the cast a negative char would be sign-extended and change the hash's upper bits.
      h = (h ^ static_cast<unsigned char>(buf[k])) * 1099511628211ull;
    }
  }
  return h;
}

std::filesystem::path frameFileName(const std::filesystem::path& dir, std::string_view sprite, int frame, int w,
                                    int h) {
  return dir / (std::string(sprite) + "_" + std::to_string(frame) + "." + std::to_string(w) + "x" +
                std::to_string(h) + ".frame");
}

// Each row is a count of runs, then (length, pixel) pairs, every number 32 bits: a run never
// crosses the end of a row.
bool writeFrameFile(const std::filesystem::path& file, SDL_Surface* s, std::uint64_t sourceHash) {
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  std::vector<std::uint32_t> out;
  for (int y = 0; y < s->h; ++y) {
    const auto* px = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(s->pixels) +
                                                           static_cast<std::ptrdiff_t>(y) * s->pitch);
    // An index rather than a pointer, because the pushes below may move the vector; the slot is
    // raised once per run. A row A A A B becomes 2, 3, A, 1, B.
    const std::size_t count = out.size();
    out.push_back(0);
    for (int x = 0; x < s->w;) {
      int run = 1;
      while (x + run < s->w && px[x + run] == px[x]) ++run;
      out.push_back(static_cast<std::uint32_t>(run));
      out.push_back(px[x]);
      ++out[count];
      x += run;
    }
  }
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.width = static_cast<std::uint32_t>(s->w);
  h.height = static_cast<std::uint32_t>(s->h);
  h.source = sourceHash;
  const auto part = std::filesystem::path(file).concat(".part");
  {
    // The data goes to a side file, closed at the end of this block and only then renamed, so a
    // failed write leaves the real name untouched.
    std::ofstream f(part, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(&h), sizeof h);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size() * 4));
    if (!f) return false;
  }
  std::error_code e;
  std::filesystem::rename(part, file, e);
  return !e;
}

// Every count is checked against its row and the file when it is opened, so a damaged file is
// refused rather than drawn past a surface's end.
bool FrameFile::open(const std::filesystem::path& file, int w, int h, std::uint64_t sourceHash) {
  data_.clear();
  rowAt_.clear();
  if (w <= 0 || h <= 0 || sourceHash == 0) return false;
  std::FILE* f = std::fopen(file.string().c_str(), "rb");
  if (!f) return false;
  Header head{};
  bool ok = std::fread(&head, sizeof head, 1, f) == 1 && std::memcmp(head.magic, kMagic, sizeof kMagic) == 0 &&
            head.width == static_cast<std::uint32_t>(w) && head.height == static_cast<std::uint32_t>(h) &&
            head.source == sourceHash;
  if (ok) {
    std::error_code e;
    const auto size = std::filesystem::file_size(file, e);
    ok = !e && size >= sizeof head && (size - sizeof head) % 4 == 0;
    if (ok) {
      data_.resize((size - sizeof head) / 4);
      ok = std::fread(data_.data(), 4, data_.size(), f) == data_.size();
    }
  }
  std::fclose(f);
  std::size_t at = 0;
  for (int y = 0; y < h && ok; ++y) {
    rowAt_.push_back(at);
    ok = at < data_.size();
    const std::uint32_t runs = ok ? data_[at++] : 0;
    std::uint32_t x = 0;
    for (std::uint32_t r = 0; r < runs && ok; ++r) {
      // x never exceeds w, so the subtraction cannot wrap: with w 10 and x 7, a run of up to 3
      // passes.
      ok = at + 2 <= data_.size() && data_[at] <= static_cast<std::uint32_t>(w) - x;
      x += ok ? data_[at] : 0;
      at += 2;
    }
    ok = ok && x == static_cast<std::uint32_t>(w);
  }
  // Words left over after the last row also refuse the file.
  if (!ok || at != data_.size()) {
    data_.clear();
    rowAt_.clear();
    return false;
  }
  w_ = w;
  h_ = h;
  return true;
}

void FrameFile::rows(int y, int n, SDL_Surface* dst) const {
  if (!dst || dst->w < w_ || dst->format->format != SDL_PIXELFORMAT_ARGB8888 || y < 0) return;
  for (int k = 0; k < n && y + k < h_ && k < dst->h; ++k) {
    auto* px = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(dst->pixels) + static_cast<std::ptrdiff_t>(k) * dst->pitch);
    // The noted start lets a band begin at any row without decoding those above it.
    std::size_t at = rowAt_[static_cast<std::size_t>(y + k)];
    const std::uint32_t runs = data_[at++];
    for (std::uint32_t r = 0; r < runs; ++r, at += 2) {
      std::fill_n(px, data_[at], data_[at + 1]);
      px += data_[at];
    }
  }
}

}  // namespace sel
