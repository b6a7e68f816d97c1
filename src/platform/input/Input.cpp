/*
 * Turns mouse, finger, wheel, key and text events into one per-frame snapshot that game code
 * polls. Events reach the single InputState either directly from a device pump or through its
 * queue, which BeginFrame drains via Apply into the same handlers, so both routes obey the same
 * rules. BeginFrame has to run ahead of a frame's direct events, because it wipes the edges they
 * set. Mouse and fingers share one pointer and one primary button, arbitrated by mouseTouch_,
 * mouseHeld_ and primaryFinger_. Input reads that state, and inject queues into it after making
 * sure a running engine has an InputSystem.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <set>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"

namespace hw {

namespace {
bool ValidButton(int b) {
    return b >= 0 && b < 3;
}
bool Finished(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// InputState

InputState& InputState::Get() {
    static InputState state;
    return state;
}

// Assigns a default-built object over the existing one, so references from Get() stay valid and
// the member initialisers in the class define the clean state.
void InputState::Reset() {
    *this = InputState();
}

// The clearing has to finish before Apply runs: a held-over release checks buttonDown or
// beganThisFrame_, and if last frame's values were still set it would be put off again, frame
// after frame.
void InputState::BeginFrame() {
    for (int b = 0; b < 3; ++b) buttonDown[b] = buttonUp[b] = false;
    wheel = 0;
    keysDown.clear();
    backConsumed = false;
    text.clear();
    touches.erase(std::remove_if(touches.begin(), touches.end(), Finished), touches.end());
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0, 0);
    }
    beganThisFrame_.clear();

    // Applying may queue again (a release right after its press waits one more frame), so
    // work on this frame's batch only.
    std::vector<Event> batch;
    // Swapping leaves queued_ empty, so handlers can push to it without invalidating the loop
    // below, and a held-over release lands ahead of anything queued after this call.
    batch.swap(queued_);
    for (const Event& e : batch) Apply(e);
}

// Skips ended and canceled touches, so an id can go down again while its old entry is still
// listed. The returned pointer may dangle after a push_back to touches.
Touch* InputState::FindTouch(int fingerId) {
    for (Touch& t : touches)
        if (t.fingerId == fingerId && !Finished(t)) return &t;
    return nullptr;
}

// Edges come from a change of the merged mouse and finger state. A second finger going down passes
// true again and produces no second press.
void InputState::SetPrimary(bool held) {
    if (held == button[0]) return;
    button[0] = held;
    if (held)
        buttonDown[0] = true;
    else
        buttonUp[0] = true;
}

void InputState::Apply(const Event& e) {
    switch (e.type) {
        case EventType::MouseMove:
            MouseMove(e.position);
            break;
        case EventType::MouseButton:
            MouseButton(e.id, e.down, e.position);
            break;
        case EventType::Wheel:
            Wheel(e.steps);
            break;
        case EventType::Key:
            KeyDown(e.key);
            break;
        case EventType::Text:
            Text(e.text);
            break;
        case EventType::FingerDown:
            FingerDown(e.id, e.position);
            break;
        case EventType::FingerMove:
            FingerMove(e.id, e.position);
            break;
        case EventType::FingerUp:
            FingerUp(e.id, e.position);
            break;
    }
}

void InputState::MouseMove(Vec2 position) {
    mouse = position;
    if (!mouseTouch_) return;
    if (Touch* t = FindTouch(0)) {
        // Deltas add up over a frame's events: moves from x 10 to 13 and then to 18 leave a delta
        // of 8. Began outlives a move in the same frame, so readers still see the start.
        t->deltaPosition += position - t->position;
        t->position = position;
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    }
}

void InputState::MouseButton(int b, bool down, Vec2 position) {
    if (!ValidButton(b)) return;
    if (down) {
        if (mouseHeld_[b]) return;
        MouseMove(position);
        mouseHeld_[b] = true;
        if (b == 0) {
            if (!realTouches && !mouseTouch_) {
                touches.push_back(Touch{0, position, Vec2(0, 0), TouchPhase::Began});
                mouseTouch_ = true;
            }
            SetPrimary(true);
        } else {
            button[b] = buttonDown[b] = true;
        }
        return;
    }
    if (!mouseHeld_[b]) return;
    if (buttonDown[b]) {
        // Pressed and released within one frame: show the press for this frame and the
        // release in the next, so a quick click is never lost.
        QueueMouseButton(b, false, position);
        return;
    }
    MouseMove(position);
    mouseHeld_[b] = false;
    if (b == 0) {
        if (mouseTouch_) {
            if (Touch* t = FindTouch(0)) t->phase = TouchPhase::Ended;
            mouseTouch_ = false;
        }
        // A finger that joined the mouse and stays down becomes the pointer.
        for (const Touch& t : touches) {
            if (Finished(t) || primaryFinger_ >= 0) continue;
            primaryFinger_ = t.fingerId;
            mouse = t.position;
        }
        // If another finger is still down, the button stays held and no up edge appears; the
        // pointer has merely changed hands.
        SetPrimary(primaryFinger_ >= 0);
    } else {
        button[b] = false;
        buttonUp[b] = true;
    }
}

void InputState::Wheel(float steps) {
    wheel += steps;
}

void InputState::KeyDown(Key key) {
    keysDown.push_back(key);
}

void InputState::Text(std::string_view utf8) {
    text.append(utf8);
}

void InputState::FingerDown(int fingerId, Vec2 position) {
    if (mouseTouch_ && fingerId != 0) {
        // The held mouse is finger 0 and keeps the pointer; this finger is a further touch.
        if (FindTouch(fingerId)) {
            FingerMove(fingerId, position);
            return;
        }
        touches.push_back(Touch{fingerId, position, Vec2(0, 0), TouchPhase::Began});
        beganThisFrame_.push_back(fingerId);
        return;
    }
    realTouches = true;
    if (mouseTouch_) {
        // A touch screen takes over from the mouse's stand-in touch.
        if (Touch* t = FindTouch(0)) t->phase = TouchPhase::Canceled;
        mouseTouch_ = false;
    }
    if (FindTouch(fingerId)) {
        FingerMove(fingerId, position);
        return;
    }
    touches.push_back(Touch{fingerId, position, Vec2(0, 0), TouchPhase::Began});
    beganThisFrame_.push_back(fingerId);
    if (primaryFinger_ < 0) {
        primaryFinger_ = fingerId;
        mouse = position;
    }
    SetPrimary(true);
}

void InputState::FingerMove(int fingerId, Vec2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (fingerId == primaryFinger_) mouse = position;
}

void InputState::FingerUp(int fingerId, Vec2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    // Down and up both arriving in frame 1 show the touch as Began there and Ended in frame 2,
    // where BeginFrame has emptied beganThisFrame_ before the queued release is applied.
    if (std::find(beganThisFrame_.begin(), beganThisFrame_.end(), fingerId) !=
        beganThisFrame_.end()) {
        QueueFingerUp(fingerId, position);  // a tap shorter than a frame still shows as down
        return;
    }
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
    if (fingerId == primaryFinger_) {
        mouse = position;
        primaryFinger_ = -1;
        for (const Touch& other : touches) {
            if (Finished(other)) continue;
            primaryFinger_ = other.fingerId;  // the oldest finger left becomes the pointer
            mouse = other.position;
            break;
        }
    }
    // The mouse check matters when a finger that joined a held mouse lifts: primaryFinger_ is -1
    // then, yet the button must stay down.
    SetPrimary(primaryFinger_ >= 0 || mouseHeld_[0]);
}

void InputState::QueueMouseMove(Vec2 position) {
    // The braces fill Event in declaration order, so type, id, down and position must remain its
    // first four fields.
    queued_.push_back(Event{EventType::MouseMove, 0, false, position});
}
void InputState::QueueMouseButton(int b, bool down, Vec2 position) {
    queued_.push_back(Event{EventType::MouseButton, b, down, position});
}
void InputState::QueueWheel(float steps) {
    Event e{EventType::Wheel};
    e.steps = steps;
    queued_.push_back(e);
}
void InputState::QueueKeyDown(Key key) {
    Event e{EventType::Key};
    e.key = key;
    queued_.push_back(e);
}
void InputState::QueueText(std::string_view utf8) {
    Event e{EventType::Text};
    // Copies the characters, since the event outlives the caller's view.
    e.text = std::string(utf8);
    queued_.push_back(e);
}
void InputState::QueueFingerDown(int fingerId, Vec2 position) {
    queued_.push_back(Event{EventType::FingerDown, fingerId, true, position});
}
void InputState::QueueFingerMove(int fingerId, Vec2 position) {
    queued_.push_back(Event{EventType::FingerMove, fingerId, false, position});
}
void InputState::QueueFingerUp(int fingerId, Vec2 position) {
    queued_.push_back(Event{EventType::FingerUp, fingerId, false, position});
}

// ---------------------------------------------------------------------------------------------
// Input

bool Input::GetMouseButton(int b) {
    return ValidButton(b) && InputState::Get().button[b];
}
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && InputState::Get().buttonDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && InputState::Get().buttonUp[b];
}
Vec2 Input::mousePosition() {
    return InputState::Get().mouse;
}
int Input::touchCount() {
    return static_cast<int>(InputState::Get().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = InputState::Get().touches;
    if (index < 0 || index >= static_cast<int>(touches.size()))
        return Touch{-1, Vec2(0, 0), Vec2(0, 0), TouchPhase::Canceled};
    return touches[static_cast<std::size_t>(index)];
}

bool Input::touchSupported() {
    const InputState& s = InputState::Get();
    return s.touchDevice || s.realTouches;
}

float Input::GetAxis(std::string_view name) {
    if (name == "Mouse ScrollWheel") return InputState::Get().wheel;
    // Remembers names across calls, so code that polls an unknown axis every frame logs it once.
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(std::string(name)).second)
        Log::Warning("Input::GetAxis: unknown axis \"" + std::string(name) + "\" reads 0");
    return 0;
}

bool Input::GetKeyDown(Key key) {
    const auto& keys = InputState::Get().keysDown;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Input::backKeyDown() {
    // One flag covers both keys: consuming Escape also hides a Back pressed in the same frame.
    // BeginFrame clears it.
    return !InputState::Get().backConsumed && (GetKeyDown(Key::Escape) || GetKeyDown(Key::Back));
}

void Input::ConsumeBackKey() {
    InputState::Get().backConsumed = true;
}

const std::string& Input::textInput() {
    return InputState::Get().text;
}

// ---------------------------------------------------------------------------------------------
// Injection

namespace inject {
namespace {
// Injected events only take effect when something begins frames; a test that never added an
// InputSystem gets a headless one rather than silently dead input.
InputState& Prepared() {
    InputState& state = InputState::Get();
    Engine* engine = Engine::current();
    // Without a current engine the events simply wait in the queue until something calls
    // BeginFrame.
    if (!engine) return state;
    for (EngineSystem* s : engine->systems())
        if (dynamic_cast<InputSystem*>(s)) return state;
    static InputSystem headless(false);
    // The static's constructor resets the state just once, so this gives a later engine the same
    // clean start. It also drops queued events, which is why callers queue after Prepared()
    // returns.
    state.Reset();
    engine->AddSystem(&headless);
    return state;
}
}  // namespace

void Press(Vec2 screen) {
    Prepared().QueueMouseButton(0, true, screen);
}
void Move(Vec2 screen) {
    Prepared().QueueMouseMove(screen);
}
void Release(Vec2 screen) {
    Prepared().QueueMouseButton(0, false, screen);
}
void Wheel(float steps) {
    Prepared().QueueWheel(steps);
}
void Back() {
    Prepared().QueueKeyDown(Key::Back);
}
void Text(std::string_view utf8) {
    Prepared().QueueText(utf8);
}

void PinchBegin(Vec2 a, Vec2 b) {
    InputState& s = Prepared();
    s.QueueFingerDown(0, a);
    s.QueueFingerDown(1, b);
}
void PinchMove(Vec2 a, Vec2 b) {
    InputState& s = Prepared();
    s.QueueFingerMove(0, a);
    s.QueueFingerMove(1, b);
}
// For a pinch begun in an earlier frame, lifting finger 0 hands the pointer to finger 1 with the
// button still held; lifting finger 1 then gives the single up edge and leaves the pointer at b.
void PinchEnd(Vec2 a, Vec2 b) {
    InputState& s = Prepared();
    s.QueueFingerUp(0, a);
    s.QueueFingerUp(1, b);
}
}  // namespace inject

}  // namespace hw
