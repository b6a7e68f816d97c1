/*
 * Runs the input side of each engine frame: it starts a new frame on the shared InputState and
 * then, if built to pump, drains SDL's event queue into it. Keys, buttons and finger ids are
 * translated to the engine's own on the way, while quit, app pause and window size events go to
 * Engine and Screen instead. The finger map lives across frames, so a finger keeps its small id
 * from touch to lift.
 */
#include "platform/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Screen.h"
#include "platform/input/Input.h"

namespace hw {

namespace {

// Unlisted keys all become Key::Other, so they still register as a key press but cannot be told
// apart.
Key MapKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_F3:
            return Key::F3;
        case SDLK_F11:
            return Key::F11;
        default:
            return Key::Other;
    }
}

// Held keys repeat only where repeating is an edit (deleting, moving the caret); a held
// Escape must not close one dialog after another.
bool Repeats(Key key) {
    return key == Key::Backspace || key == Key::Delete || key == Key::Left || key == Key::Right;
}

// Returns InputState's button index, or -1 for extra buttons, which PumpSdl drops.
int MapButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Stores the window size in points plus the pixel ratio: 2560 pixels across a 1280-point window
// gives 2. A zero size leaves the previous one in place and keeps the division valid.
void UpdateScreen(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    if (w <= 0 || h <= 0) return;
    float dpi = pw > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
    Screen::SetSize(w, h, dpi);
}

}  // namespace

// Resets the shared state, so events queued before an InputSystem is built are lost.
InputSystem::InputSystem(bool pump) : pumpSdlEvents(pump) {
    InputState::Get().Reset();
}

InputSystem::~InputSystem() {
    if (Engine* e = Engine::current()) e->RemoveSystem(this);
}

// BeginFrame goes first because it clears the edges that the pumped events set. Without SDL video
// there is no polling, but queued events still apply.
void InputSystem::OnFrameBegin() {
    InputState::Get().BeginFrame();
    if (pumpSdlEvents && SDL_WasInit(SDL_INIT_VIDEO) != 0) PumpSdl();
}

// Gives an SDL finger the lowest free id. With ids 0 and 1 down, if 0 lifts and a new finger lands
// in the same frame, 0 is still listed as ended, so the newcomer gets 2. When not allocating, an
// unknown finger yields -1.
int InputSystem::FingerSlot(std::int64_t sdlFinger, bool allocate) {
    for (const FingerMap& f : fingers_)
        if (f.sdl == sdlFinger) return f.id;
    if (!allocate) return -1;
    // An id still listed this frame (a touch ending now, or one whose quick release waits
    // for the next frame) is not handed out again yet.
    const auto& touches = InputState::Get().touches;
    // Checking touches as well as fingers_ also reserves 0 while the held mouse stands in as touch
    // 0, so a real finger then gets 1 and joins it.
    auto taken = [&](int id) {
        return std::any_of(fingers_.begin(), fingers_.end(),
                           [&](const FingerMap& f) { return f.id == id; }) ||
               std::any_of(touches.begin(), touches.end(),
                           [&](const Touch& t) { return t.fingerId == id; });
    };
    int id = 0;
    while (taken(id)) ++id;
    fingers_.push_back(FingerMap{sdlFinger, id});
    return id;
}

void InputSystem::FreeFinger(std::int64_t sdlFinger) {
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [&](const FingerMap& f) { return f.sdl == sdlFinger; }),
                   fingers_.end());
}

void InputSystem::PumpSdl() {
    InputState& s = InputState::Get();
    s.touchDevice = SDL_GetNumTouchDevices() > 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (Engine* engine = Engine::current()) engine->RequestQuit();
                break;
            // Phones suspend the app in the background; the game clock catches up on return.
            case SDL_APP_WILLENTERBACKGROUND:
                if (Engine* engine = Engine::current()) engine->NotifyApplicationPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (Engine* engine = Engine::current()) engine->NotifyApplicationPause(false);
                break;
            case SDL_WINDOWEVENT:
                // SIZE_CHANGED covers resizes by the user and by code; SHOWN picks up the size
                // when the window appears.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN)
                    UpdateScreen(e.window.windowID);
                break;
            // Fingers arrive as finger events of their own; SDL's mouse copies of them, and
            // its finger copies of the mouse, would count them twice.
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    s.MouseMove(
                        Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID) {
                    int b = MapButton(e.button.button);
                    if (b >= 0)
                        s.MouseButton(
                            b, e.type == SDL_MOUSEBUTTONDOWN,
                            Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                }
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                    // Keeps fractional steps from smooth wheels and touchpads. A flipped direction
                    // reports the opposite sign, so negating it keeps positive as away from the
                    // user.
                    float steps = e.wheel.preciseY;
                    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
                    s.Wheel(steps);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                // SDL reports finger positions as fractions of the window, so 0.5 across a
                // 1280-point screen becomes 640, matching mouse coordinates.
                Vec2 p(e.tfinger.x * static_cast<float>(Screen::width()),
                       e.tfinger.y * static_cast<float>(Screen::height()));
                if (e.type == SDL_FINGERDOWN) {
                    s.FingerDown(FingerSlot(e.tfinger.fingerId, true), p);
                } else if (e.type == SDL_FINGERMOTION) {
                    int id = FingerSlot(e.tfinger.fingerId, false);
                    if (id >= 0) s.FingerMove(id, p);
                } else {
                    int id = FingerSlot(e.tfinger.fingerId, false);
                    if (id >= 0) s.FingerUp(id, p);
                    // Freed after the lookup above, which needs the mapping. A release held over
                    // to the next frame is unaffected, since it is queued under the small id.
                    FreeFinger(e.tfinger.fingerId);
                }
                break;
            }
            case SDL_KEYDOWN: {
                Key key = MapKey(e.key.keysym.sym);
                // The first press of a key passes; SDL's auto-repeats pass just for the editing
                // keys.
                if (e.key.repeat == 0 || Repeats(key)) s.KeyDown(key);
                break;
            }
            case SDL_TEXTINPUT:
                s.Text(e.text.text);
                break;
            default:
                break;
        }
    }
}

}  // namespace hw
