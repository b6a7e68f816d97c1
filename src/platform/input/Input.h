#pragma once
// Pointer, touch, wheel and key state of the current frame. Screen positions are in window
// points (hw::Screen's size, not drawable pixels on a high-DPI screen) with the origin at the
// top left and y growing downwards. On desktop the mouse also shows as one touch (finger id 0)
// while its primary button is held; on a touch screen the fingers drive the primary button and
// the pointer position (the first finger down is the pointer), so code written against the
// mouse works on phones too. A finger other than 0 that goes down while the mouse is held joins
// it as a second touch (a scripted pinch: the mouse is finger 0) and leaves the pointer with
// the mouse.
//
// Devices feed an InputState; the frame loop (InputSystem, platform/input/InputSystem.h) calls
// BeginFrame() first each frame so that "went down / went up this frame" and the wheel hold for
// exactly one frame.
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

enum class Key {
    Escape,
    Back,
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    Tab,
    Space,
    F3,
    F11,
    Other
};

class Input {
  public:
    // Mouse buttons: 0 primary, 1 secondary, 2 middle. Other numbers read as not pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    // Touches of this frame, in the order the fingers went down; a touch that ended this frame
    // is still listed (phase Ended) and is gone the next frame.
    static int touchCount();
    // Out of range: a touch with finger id -1 and phase Canceled.
    static Touch GetTouch(int index);
    static bool touchSupported();
    // "Mouse ScrollWheel": wheel steps this frame, positive away from the user. Unknown axis
    // names read 0.
    static float GetAxis(std::string_view name);
    static bool GetKeyDown(Key key);
    // The back key (Escape on desktop, the system back button on Android) went down this frame
    // and nobody has used it yet. One press is one frame (held keys do not repeat it). Whoever
    // acts on it calls ConsumeBackKey(), so that everything asking later in the same frame sees
    // false: a dialog that closes on the press consumes it, and the town's quit prompt, asking
    // after it, does not also open. Ask in Update (not in LateUpdate) so the order is the
    // components' order; GetKeyDown(Key::Escape/Back) still tells the raw press.
    static bool backKeyDown();
    static void ConsumeBackKey();
    // Text typed this frame (UTF-8), for input fields.
    static const std::string& textInput();
};

// The per-frame device state behind Input. One exists per process; tests reset it.
class InputState {
  public:
    static InputState& Get();
    // Back to nothing pressed, no touches, no queued events, no touch screen seen.
    void Reset();
    // Ends last frame's edges, ends/removes finished touches, then applies the events queued
    // for this frame (injected ones, and releases held over from a press shorter than a frame).
    void BeginFrame();

    // Device events (from SDL, or injected by tests), applied at once to this frame.
    void MouseMove(Vec2 position);
    void MouseButton(int button, bool down, Vec2 position);
    void Wheel(float steps);
    void KeyDown(Key key);
    void Text(std::string_view utf8);
    void FingerDown(int fingerId, Vec2 position);
    void FingerMove(int fingerId, Vec2 position);
    void FingerUp(int fingerId, Vec2 position);

    // The same events, held until the next BeginFrame (how test injection feeds a frame).
    void QueueMouseMove(Vec2 position);
    void QueueMouseButton(int button, bool down, Vec2 position);
    void QueueWheel(float steps);
    void QueueKeyDown(Key key);
    void QueueText(std::string_view utf8);
    void QueueFingerDown(int fingerId, Vec2 position);
    void QueueFingerMove(int fingerId, Vec2 position);
    void QueueFingerUp(int fingerId, Vec2 position);
    bool hasQueuedEvents() const { return !queued_.empty(); }

    bool button[3] = {false, false, false};
    bool buttonDown[3] = {false, false, false};
    bool buttonUp[3] = {false, false, false};
    Vec2 mouse{0, 0};
    float wheel = 0;
    std::vector<Key> keysDown;
    std::string text;
    std::vector<Touch> touches;
    bool backConsumed = false;  // the back key of this frame has been acted on
    bool realTouches = false;   // a touch screen has been seen; the mouse stops emulating one
    bool touchDevice = false;   // the platform reports a touch screen (set by InputSystem)

  private:
    enum class EventType {
        MouseMove,
        MouseButton,
        Wheel,
        Key,
        Text,
        FingerDown,
        FingerMove,
        FingerUp
    };
    struct Event {
        EventType type;
        int id = 0;  // button or finger id
        bool down = false;
        Vec2 position{0, 0};
        float steps = 0;
        Key key = Key::Other;
        std::string text;
    };
    void Apply(const Event& e);
    void SetPrimary(bool held);
    Touch* FindTouch(int fingerId);
    bool EndedThisFrame(const Touch& t) const;

    bool mouseHeld_[3] = {false, false, false};  // the real mouse buttons
    bool mouseTouch_ = false;                    // touch 0 currently stands for the mouse
    int primaryFinger_ = -1;                     // the finger that drives the pointer
    std::vector<int> beganThisFrame_;            // fingers that went down this frame
    std::vector<Event> queued_;
};

// Test helpers that act like a player: each call is one frame's worth of device events, to be
// followed by engine.Step(). Events are held until the next frame begins, so nothing made
// between two Steps is lost; a press and its release always show in two different frames.
// The first call in a running engine attaches a headless InputSystem to it when it has none
// (starting from a clean InputState).
namespace inject {
// The mouse: primary button down at a point (and touch 0 Began), moved, up (touch 0 Ended).
void Press(Vec2 screen);
void Move(Vec2 screen);
void Release(Vec2 screen);
void Wheel(float steps);
void Back();
void Text(std::string_view utf8);
// Two fingers (ids 0 and 1) at a and b: down, moved, lifted. The first finger is the pointer,
// as on a phone, so the primary button is held from PinchBegin to PinchEnd.
void PinchBegin(Vec2 a, Vec2 b);
void PinchMove(Vec2 a, Vec2 b);
void PinchEnd(Vec2 a, Vec2 b);
}  // namespace inject

}  // namespace hw
