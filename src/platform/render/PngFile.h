#pragma once
// Writes an SDL picture as a PNG atomically (a temporary file renamed over the target), with a
// logged reason when it cannot. Shared by the offscreen picture and the window's screenshots.
#include <string>

struct SDL_Surface;

namespace hw {

bool WritePngAtomic(SDL_Surface* surface, const std::string& path, const char* who);

}  // namespace hw
