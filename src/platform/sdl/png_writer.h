#pragma once
// A PNG straight from a 32-bit surface's rows, with the settings a screenshot wants: the fastest
// deflate level and one cheap filter, so that writing costs a fraction of drawing. The alpha byte
// is left out: a frame is opaque.
#include <SDL.h>

#include <cstdio>
#include <functional>
#include <string>

namespace sel {

// Writes the file at `path`, replacing what was there (a shot goes where its script says).
bool writePng(SDL_Surface* surface, const std::string& path, std::string& why);
// Writes the PNG into `out` and flushes it; closing the stream is the caller's. True only when
// every byte reached the stream's file.
bool writePng(SDL_Surface* surface, std::FILE* out, std::string& why);

// The same for a picture of w x h pixels in `format` whose rows are asked for one at a time,
// top to bottom: `row(y)` gives row y (it may draw it only then).
bool writePng(int w, int h, Uint32 format, const std::function<const void*(int y)>& row, const std::string& path,
              std::string& why);
bool writePng(int w, int h, Uint32 format, const std::function<const void*(int y)>& row, std::FILE* out,
              std::string& why);

}  // namespace sel
