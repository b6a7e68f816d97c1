/*
 * Saves a surface as a PNG through a temporary file beside the target, so a failed write leaves an
 * existing picture as it was.
 */
#include "platform/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace hw {

bool WritePngAtomic(SDL_Surface* surface, const std::string& path, const char* who) {
    if (!surface) {
        Log::Error(std::string(who) + ": cannot write " + path + ": nothing drawn yet");
        return false;
    }
    std::string tmp = path + ".tmp";
    if (IMG_SavePNG(surface, tmp.c_str()) != 0) {
        Log::Error(std::string(who) + ": cannot write " + path + ": " + IMG_GetError());
        // A failed save may leave a partial file behind, so it is removed before returning.
        Files::Remove(tmp);
        return false;
    }
    if (!Files::Rename(tmp, path)) {
        Log::Error(std::string(who) + ": cannot write " + path);
        Files::Remove(tmp);
        return false;
    }
    return true;
}

}  // namespace hw
