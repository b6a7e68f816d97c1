#pragma once
// The bridge from input fields to the platform's text entry: the host installs a handler that
// starts and stops it (SDL_StartTextInput, the on-screen keyboard on phones); fields ask for it
// while they have focus. Typed text then arrives through hw::Input::textInput().
#include <functional>

#include "platform/ui/RectTransform.h"

namespace hw {

class TextInputHook {
  public:
    // active: text entry wanted; area: the focused field on screen (pixels), for the keyboard
    // and input-method windows to keep clear of.
    using Handler = std::function<void(bool active, const UiRect& area)>;
    static void SetHandler(Handler h);
    static void Request(bool active, const UiRect& area = {});
    static bool active();
};

}  // namespace hw
