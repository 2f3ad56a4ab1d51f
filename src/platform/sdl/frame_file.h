#pragma once
// A background rasterised at build time: the pixels an SVG gives at one size, kept run-length
// coded (a background's rows are mostly long runs of one colour), so that a headless shot reads
// them in a few milliseconds instead of rasterising the SVG. The file names the SVG's bytes by
// a hash: a file made from another version of the picture is not taken.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace sel {

// FNV-1a of a file's bytes (0 when it cannot be read).
[[nodiscard]] std::uint64_t fileHash(const std::filesystem::path& file);

// Writes an ARGB8888 surface; false when the file cannot be written.
bool writeFrameFile(const std::filesystem::path& file, SDL_Surface* argb, std::uint64_t sourceHash);

// A file read and checked: its rows can be had a band at a time, for a picture drawn in bands.
class FrameFile {
 public:
  // False when the file is missing or damaged, of another size or made from another source.
  bool open(const std::filesystem::path& file, int w, int h, std::uint64_t sourceHash);
  // Rows [y, y + n) into the top rows of `dst` (ARGB8888, w wide, at least n high).
  void rows(int y, int n, SDL_Surface* dst) const;

 private:
  std::vector<std::uint32_t> data_;
  std::vector<std::size_t> rowAt_;  // where each row's runs begin
  int w_ = 0, h_ = 0;
};

// Where a picture's frame at a size is kept in a folder of such files.
[[nodiscard]] std::filesystem::path frameFileName(const std::filesystem::path& dir, std::string_view sprite,
                                                  int frame, int w, int h);

}  // namespace sel
