#pragma once
// Size of the drawing surface in pixels (the window, or the offscreen image). Headless runs
// keep the default 1280×720 so layouts match the window's.
namespace hw {

class Screen {
public:
    static int width();
    static int height();
    static float dpiScale();  // drawable pixels per window point (high-DPI screens)
    static void SetSize(int w, int h, float dpiScale = 1.0f);
};

}  // namespace hw
