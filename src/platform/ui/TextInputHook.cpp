/*
 * Holds one handler and the last requested state for the whole process, and passes requests on to
 * the handler if one is set.
 */
#include "platform/ui/TextInputHook.h"

namespace hw {

namespace {
TextInputHook::Handler& TheHandler() {
    static TextInputHook::Handler h;
    return h;
}
bool g_active = false;
}  // namespace

void TextInputHook::SetHandler(Handler h) {
    TheHandler() = std::move(h);
}

void TextInputHook::Request(bool active, const UiRect& area) {
    // Repeated stops are dropped, but a repeated start goes through with its new area.
    if (active == g_active && !active) return;
    g_active = active;
    if (TheHandler()) TheHandler()(active, area);
}

bool TextInputHook::active() {
    return g_active;
}

}  // namespace hw
