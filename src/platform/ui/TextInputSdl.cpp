#include "platform/ui/TextInputSdl.h"

#include <SDL.h>

#include <cmath>

#include "platform/ui/TextInputHook.h"

namespace hw {

void InstallSdlTextInput() {
    SDL_StopTextInput();  // nothing has focus yet
    TextInputHook::SetHandler([](bool active, const UiRect& area) {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
        if (!active) {
            SDL_StopTextInput();
            return;
        }
        // The area is in window points, as SDL wants it.
        SDL_Rect r{static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
                   static_cast<int>(std::lround(area.width)),
                   static_cast<int>(std::lround(area.height))};
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
    });
}

}  // namespace hw
