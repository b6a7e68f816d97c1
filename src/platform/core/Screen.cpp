/*
 * Holds the surface size in file-level variables; SetSize turns a non-positive width or height
 * into 1 and a non-positive scale into 1.0.
 */
#include "platform/core/Screen.h"

namespace hw {
namespace {
int g_width = 1280;
int g_height = 720;
float g_dpi = 1.0f;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::dpiScale() { return g_dpi; }
void Screen::SetSize(int w, int h, float dpiScale) {
    g_width = w > 0 ? w : 1;
    g_height = h > 0 ? h : 1;
    g_dpi = dpiScale > 0 ? dpiScale : 1.0f;
}

}  // namespace hw
