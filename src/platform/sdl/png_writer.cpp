#include "platform/sdl/png_writer.h"

#include <png.h>

#include <cstdio>

namespace sel {
namespace {

// libpng reports a fault by a long jump; the message is kept for the caller.
void onError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Opens `path` for writing, replacing what was there, hands the stream to `write` and closes it.
template <typename Write>
bool writeFile(const std::string& path, std::string& why, Write&& write) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    why = "cannot write " + path;
    return false;
  }
  bool ok = write(file);
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    why = "the file could not be written whole";
  }
  if (!ok) why = "cannot write " + path + ": " + why;
  return ok;
}

}  // namespace

bool writePng(int w, int h, Uint32 format, const std::function<const void*(int y)>& row, std::FILE* out,
              std::string& why) {
  // The byte order in memory of the two 32-bit layouts the app draws into.
  const bool bgrx = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_XRGB8888;
  const bool rgbx = format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_XBGR8888;
  if (!bgrx && !rgbx) {
    why = "an unexpected pixel layout";
    return false;
  }
  std::string fault;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &fault, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    why = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    why = fault;
    return false;
  }
  png_init_io(png, out);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  // Little-endian 32-bit pixels lie in memory as B G R X or R G B X; the fourth byte is dropped.
  if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    if (bgrx) png_set_bgr(png);
  } else {
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
    if (rgbx) png_set_bgr(png);
  }
  for (int y = 0; y < h; ++y) png_write_row(png, static_cast<png_const_bytep>(row(y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The last rows may still sit in the stream's buffer: a full disk shows on the flush.
  if (std::fflush(out) != 0 || std::ferror(out) != 0) {
    why = "the file could not be written whole";
    return false;
  }
  return true;
}

bool writePng(SDL_Surface* surface, std::FILE* out, std::string& why) {
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const bool ok = writePng(
      surface->w, surface->h, surface->format->format,
      [surface](int y) { return static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch; },
      out, why);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return ok;
}

bool writePng(SDL_Surface* surface, const std::string& path, std::string& why) {
  return writeFile(path, why, [&](std::FILE* f) { return writePng(surface, f, why); });
}

bool writePng(int w, int h, Uint32 format, const std::function<const void*(int y)>& row, const std::string& path,
              std::string& why) {
  return writeFile(path, why, [&](std::FILE* f) { return writePng(w, h, format, row, f, why); });
}

}  // namespace sel
