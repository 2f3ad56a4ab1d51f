#pragma once
// A PNG straight from a 32-bit surface's rows, with the settings a screenshot wants: the fastest
// deflate level and one cheap filter, so that writing costs a fraction of drawing. The alpha byte
// is left out: a frame is opaque.
#include <SDL.h>

#include <functional>
#include <string>

namespace sel {

bool writePng(SDL_Surface* surface, const std::string& path, std::string& why);

// The same for a picture of w x h pixels in `format` whose rows are asked for one at a time,
// top to bottom: `row(y)` gives row y (it may draw it only then).
bool writePng(int w, int h, Uint32 format, const std::function<const void*(int y)>& row, const std::string& path,
              std::string& why);

}  // namespace sel
