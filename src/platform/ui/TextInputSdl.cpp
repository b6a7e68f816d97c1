#include "platform/ui/TextInputSdl.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/Screen.h"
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
        // The area is in drawing pixels; SDL wants window points.
        float dpi = Screen::dpiScale();
        SDL_Rect r{static_cast<int>(std::lround(area.x / dpi)),
                   static_cast<int>(std::lround(area.y / dpi)),
                   static_cast<int>(std::lround(area.width / dpi)),
                   static_cast<int>(std::lround(area.height / dpi))};
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
    });
}

}  // namespace hw
