#pragma once
// A PNG straight from a 32-bit surface's rows, with the settings a screenshot wants: the fastest
// deflate level and one cheap filter, so that writing costs a fraction of drawing. The alpha byte
// is left out: a frame is opaque.
#include <SDL.h>

#include <string>

namespace sel {

bool writePng(SDL_Surface* surface, const std::string& path, std::string& why);

}  // namespace sel
