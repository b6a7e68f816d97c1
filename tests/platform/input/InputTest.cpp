#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

using namespace hw;

namespace {

// What a frame shows of the primary pointer: held / went down / went up.
struct Pointer {
    bool held, down, up;
    friend bool operator==(const Pointer&, const Pointer&) = default;
};
Pointer Primary() {
    return {Input::GetMouseButton(0), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0)};
}

TEST(Input, MouseEdgesLastOneFrameAndTheMouseStandsInForTouchZero) {
    Engine engine;  // no InputSystem: the first injection attaches a headless one
    inject::Press({100, 200});
    engine.Step(0.016f);
    EXPECT_EQ(Primary(), (Pointer{true, true, false}));
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    engine.Step(0.016f);  // held, nothing new
    EXPECT_EQ(Primary(), (Pointer{true, false, false}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    inject::Move({110, 195});
    engine.Step(0.016f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, -5));

    inject::Release({120, 190});
    engine.Step(0.016f);
    EXPECT_EQ(Primary(), (Pointer{false, false, true}));
    ASSERT_EQ(Input::touchCount(), 1);  // still listed in the frame it ends
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(120, 190));

    engine.Step(0.016f);
    EXPECT_EQ(Primary(), (Pointer{false, false, false}));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    EXPECT_EQ(engine.systems().size(), 1u);  // one headless system, however often we inject
}

TEST(Input, APressAndReleaseWithinOneFrameStillShowAsTwoFrames) {
    Engine engine;
    InputSystem input(false);
    engine.AddSystem(&input);
    inject::Press({5, 5});
    inject::Release({5, 5});
    engine.Step(0.016f);
    EXPECT_EQ(Primary(), (Pointer{true, true, false}));
    engine.Step(0.016f);
    EXPECT_EQ(Primary(), (Pointer{false, false, true}));
    EXPECT_EQ(engine.systems().size(), 1u);  // ours was used, none attached
}

TEST(Input, WheelBackKeyAndTextHoldForOneFrame) {
    Engine engine;
    inject::Wheel(2);
    inject::Back();
    inject::Text("سلام");
    engine.Step(0.016f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 2);
    EXPECT_TRUE(Input::backKeyDown());
    EXPECT_TRUE(Input::GetKeyDown(Key::Back));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_EQ(Input::textInput(), "سلام");
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);  // unknown axes read 0

    engine.Step(0.016f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
    EXPECT_FALSE(Input::backKeyDown());
    EXPECT_EQ(Input::textInput(), "");
}

TEST(Input, PinchFingersDriveThePointerAndTheMouseStopsStandingIn) {
    Engine engine;
    inject::PinchBegin({100, 100}, {200, 100});
    engine.Step(0.016f);
    EXPECT_EQ(Primary(), (Pointer{true, true, false}));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_TRUE(Input::touchSupported());

    inject::PinchMove({90, 100}, {230, 100});
    engine.Step(0.016f);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vec2(30, 0));
    EXPECT_EQ(Input::mousePosition(), Vec2(90, 100));  // the first finger is the pointer

    // Lifting the first finger hands the pointer to the one left; the button stays held.
    InputState::Get().QueueFingerUp(0, {90, 100});
    engine.Step(0.016f);
    EXPECT_EQ(Primary(), (Pointer{true, false, false}));
    EXPECT_EQ(Input::mousePosition(), Vec2(230, 100));
    InputState::Get().QueueFingerUp(1, {230, 100});
    engine.Step(0.016f);
    EXPECT_EQ(Primary(), (Pointer{false, false, true}));

    inject::Press({50, 50});  // after a touch screen was seen the mouse adds no touch
    engine.Step(0.016f);
    EXPECT_EQ(Primary(), (Pointer{true, true, false}));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, TheBackKeyActsOncePerPressAndCanBeUsedUp) {
    Engine engine;
    InputSystem input(false);
    engine.AddSystem(&input);
    InputState::Get().QueueKeyDown(Key::Escape);
    engine.Step(0.016f);
    // A dialog asks first and closes: the quit prompt asking after it in the same frame must
    // not see the press.
    ASSERT_TRUE(Input::backKeyDown());
    Input::ConsumeBackKey();
    EXPECT_FALSE(Input::backKeyDown());
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));  // the raw key still reads
    engine.Step(0.016f);                          // the next frame: no press, nothing used up
    EXPECT_FALSE(Input::backKeyDown());
    inject::Back();
    engine.Step(0.016f);
    EXPECT_TRUE(Input::backKeyDown());
}

TEST(Input, AFingerJoiningTheHeldMouseMakesTwoTouchesAndLeavesThePointerWithTheMouse) {
    Engine engine;
    InputSystem input(false);
    engine.AddSystem(&input);
    inject::Press({100, 100});
    engine.Step(0.016f);
    InputState::Get().QueueFingerDown(1, {300, 100});
    engine.Step(0.016f);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 100));
    inject::Release({100, 100});  // the finger left behind takes the pointer
    engine.Step(0.016f);
    EXPECT_EQ(Primary(), (Pointer{true, false, false}));
    EXPECT_EQ(Input::mousePosition(), Vec2(300, 100));
    InputState::Get().QueueFingerUp(1, {300, 100});
    engine.Step(0.016f);
    EXPECT_EQ(Primary(), (Pointer{false, false, true}));
    inject::Press({50, 50});  // still a desktop: the mouse stands in for touch 0 again
    engine.Step(0.016f);
    EXPECT_EQ(Input::touchCount(), 1);
}

// The SDL side: events pushed into SDL's queue come out of Input in the next frame.
TEST(InputSystem, TranslatesSdlEvents) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Screen::SetSize(1280, 720);
    {
        Engine engine;
        InputSystem input;
        engine.AddSystem(&input);

        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a finger: ignored
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 999;
        SDL_PushEvent(&e);
        e = SDL_Event{};
        e.type = SDL_FINGERDOWN;
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = 987654321;  // arbitrary SDL ids become 0, 1, …
        e.tfinger.x = 0.5f;
        e.tfinger.y = 0.25f;
        SDL_PushEvent(&e);
        e = SDL_Event{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseY = 1.5f;
        e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
        SDL_PushEvent(&e);
        e = SDL_Event{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_AC_BACK;
        SDL_PushEvent(&e);
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.repeat = 1;  // a held Escape does not press again
        SDL_PushEvent(&e);
        e.key.keysym.sym = SDLK_BACKSPACE;  // a held Backspace does
        SDL_PushEvent(&e);
        e.key.repeat = 0;
        e.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&e);
        e = SDL_Event{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);

        engine.Step(0.016f);
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
        EXPECT_EQ(Input::GetTouch(0).position, Vec2(640, 180));
        EXPECT_EQ(Input::mousePosition(), Vec2(640, 180));
        EXPECT_EQ(Primary(), (Pointer{true, true, false}));
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -1.5f);
        EXPECT_TRUE(Input::backKeyDown());
        EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
        EXPECT_TRUE(Input::GetKeyDown(Key::Backspace));
        EXPECT_TRUE(Input::GetKeyDown(Key::F11));
        EXPECT_TRUE(engine.quitRequested());

        SDL_Window* window = SDL_CreateWindow("t", 0, 0, 320, 200, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_SetWindowSize(window, 800, 600);
        SDL_PumpEvents();
        engine.Step(0.016f);
        EXPECT_EQ(Screen::width(), 800);
        EXPECT_EQ(Screen::height(), 600);
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
    Screen::SetSize(1280, 720);
}

}  // namespace
