#pragma once
// Pointer, touch, wheel and key state of the current frame. Screen positions are in window
// pixels with the origin at the top left and y growing downwards. On desktop the mouse also
// shows as one touch (finger id 0) while its primary button is held.
//
// Devices feed an InputState; the frame loop calls BeginFrame() first each frame so that
// "went down / went up this frame" and the wheel hold for exactly one frame.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace hw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Back, Enter, Backspace, Delete, Left, Right, Home, End, Tab, Space, Other };

class Input {
public:
    // Mouse buttons: 0 primary, 1 secondary, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool touchSupported();
    // "Mouse ScrollWheel": wheel steps this frame, positive away from the user.
    static float GetAxis(std::string_view name);
    static bool GetKeyDown(Key key);
    // The back key (Escape on desktop, the system back button on Android) went down this frame.
    static bool backKeyDown();
    // Text typed this frame (UTF-8), for input fields.
    static const std::string& textInput();
};

// The per-frame device state behind Input. One exists per process; tests reset it.
class InputState {
public:
    static InputState& Get();
    void Reset();
    void BeginFrame();  // ends last frame's edges, ends/removes finished touches

    // Device events (from SDL, or injected by tests).
    void MouseMove(Vec2 position);
    void MouseButton(int button, bool down, Vec2 position);
    void Wheel(float steps);
    void KeyDown(Key key);
    void Text(std::string_view utf8);
    void FingerDown(int fingerId, Vec2 position);
    void FingerMove(int fingerId, Vec2 position);
    void FingerUp(int fingerId, Vec2 position);

    bool button[3] = {false, false, false};
    bool buttonDown[3] = {false, false, false};
    bool buttonUp[3] = {false, false, false};
    Vec2 mouse{0, 0};
    float wheel = 0;
    std::vector<Key> keysDown;
    std::string text;
    std::vector<Touch> touches;
    bool realTouches = false;  // a touch screen has been seen; the mouse stops emulating one
};

// Test helpers that act like a player: each call is one frame's worth of device events, to be
// followed by engine.Step().
namespace inject {
void Press(Vec2 screen);
void Move(Vec2 screen);
void Release(Vec2 screen);
void Wheel(float steps);
void Back();
// Two fingers moving from (a0, b0) to (a1, b1) over the following Step()s: call with t in 0…1.
void PinchBegin(Vec2 a, Vec2 b);
void PinchMove(Vec2 a, Vec2 b);
void PinchEnd(Vec2 a, Vec2 b);
}  // namespace inject

}  // namespace hw
