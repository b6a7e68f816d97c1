/*
 * Drives a camera rig with scripted input and checks two results: the gesture events its listener
 * receives and where the camera ends up. Play turns script text into queued input and runs one
 * engine step per script frame; the camera reacts by panning, zooming, gliding or pinching and
 * calls the Recorder, whose log is compared as one string. Ground points taken through the camera
 * before and after a gesture show whether the scene followed the finger. The fixture builds a new
 * input system and rig for each test, but within a test the log keeps growing until it is cleared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "camera/BECameraRTS.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/host/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiFixture.h"

using namespace hw;

namespace {

// Writes each gesture event as a word; a run of OnDrag shows once as "Drag+".
struct Recorder : BECameraRTSListner {
    std::string log;
    // Counts every OnDrag, including those the log folds into one word, so a test can compare
    // events with frames. Clearing the log does not reset it.
    int drags = 0;
    void Add(const std::string& word) {
        if (word == "Drag") {
            ++drags;
            // Folding looks only at the end of the log, so a second drag after other events gets
            // its own "Drag+".
            if (log.ends_with("Drag+")) return;
        }
        log += (log.empty() ? "" : " ") + (word == "Drag" ? std::string("Drag+") : word);
    }
    void OnTouchDown(Ray) override { Add("Down"); }
    void OnTouchUp(Ray) override { Add("Up"); }
    void OnTouch(Ray) override { Add("Tap"); }
    void OnDragStart(Ray) override { Add("DragStart"); }
    void OnDragEnd(Ray) override { Add("DragEnd"); }
    void OnDrag(Ray) override { Add("Drag"); }
    void OnLongPress(Ray) override { Add("Long"); }
    // The cast drops any fraction, so a step of -1.0 is logged as "Wheel-1".
    void OnMouseWheel(float v) override { Add("Wheel" + std::to_string(static_cast<int>(v))); }
};

class CameraTest : public uitest::UiTest {
  protected:
    // The base set-up comes first because engine() is used right after it. The rig's 60 is the
    // camera's distance behind its root and 12 its orthographic size; the closing step gives the
    // camera a first frame before a test sends input.
    void SetUp() override {
        UiTest::SetUp();
        input_ = std::make_unique<InputSystem>(false);
        engine().AddSystem(input_.get());
        cam = BECameraRTS::CreateRig(math::Euler(30, 45, 0), 60, 12);
        cam->Listner = &recorder;
        Step();
    }
    // The engine was handed a bare pointer, so the input system has to leave the engine before
    // reset() destroys it.
    void TearDown() override {
        engine().RemoveSystem(input_.get());
        input_.reset();
        UiTest::TearDown();
    }

    // Plays script lines (the same ones `hearthwall --input` reads) a frame at a time.
    void Play(const std::string& lines, float dt = 1.0f / 60) {
        std::string error;
        std::optional<InputScript> script = InputScript::Parse(lines, "test", error);
        // A failed ASSERT leaves only Play, not the test that called it. The parser's message is
        // added so that a bad script line can be found.
        ASSERT_TRUE(script) << error;
        for (int i = 0; i < script->frameCount(); ++i) {
            // Input is queued before the step, so that the step sees this frame's events. At the
            // default dt, "wait 60" is one second.
            script->QueueFrame(i);
            Step(1, dt);
        }
    }
    Vec3 Root() const { return cam->trCameraRoot->position(); }
    // The ground point under a screen point now.
    Vec3 Ground(Vec2 screen) const {
        Vec3 hit;
        EXPECT_TRUE(cam->camMain->ScreenPointToGround(screen, hit));
        return hit;
    }

    BECameraRTS* cam = nullptr;
    Recorder recorder;
    std::unique_ptr<InputSystem> input_;
};

// Compares axis by axis, so a failure shows which coordinate is off.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraTest, RigAndDefaults) {
    EXPECT_EQ(BECameraRTS::instance, cam);
    EXPECT_EQ(cam->trCamera->parent(), cam->trCameraRoot);
    EXPECT_FLOAT_EQ(cam->zoomCurrent, 12);  // the camera's orthographic size
    EXPECT_FLOAT_EQ(cam->zoomSpeed, 0.5f);
    EXPECT_FLOAT_EQ(cam->XMax, 8);  // fully zoomed out
    EXPECT_FLOAT_EQ(cam->ZMin, -8);
    ExpectNear(cam->trCamera->localPosition(), Vec3(0, 0, -60));
}

TEST_F(CameraTest, GesturesSendTheirEventsInOrder) {
    struct Case {
        const char* name;
        std::string lines;
        std::string events;
        bool pans;
    };
    // At 60 frames a second, "wait 40" is about 0.67 s and already enough for a long press. Five
    // pixels still count as a tap, and 20 pixels start a drag that stays a drag even when the
    // finger returns to 2 pixels from its start.
    const Case cases[] = {
        {"tap", "tap 640 360", "Down Up Tap", false},
        {"five pixels is no drag", "down 640 360\nmove 645 360 3\nwait 3\nup", "Down Up Tap",
         false},
        {"drag", "drag 640 360 760 400 10", "Down DragStart Drag+ Up DragEnd", true},
        {"long press once", "down 640 360\nwait 70\nup", "Down Long Up Tap", false},
        {"long press then drag", "down 640 360\nwait 40\nmove 700 380 6\nup",
         "Down Long DragStart Drag+ Up DragEnd", true},
        {"drag back within five pixels still drags",
         "down 640 360\nmove 660 360 2\nmove 642 360 2\nup", "Down DragStart Drag+ Up DragEnd",
         true},
        {"wheel", "move 640 360\nwheel 1\nwheel -1", "Wheel1 Wheel-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.log.clear();
        cam->SetCameraPosition(Vec3(0));
        // A glide left from the previous case would move the root and be mistaken for a pan in
        // this one.
        cam->InertiaActive = false;
        const Vec3 before = Root();
        Play(c.lines);
        EXPECT_EQ(recorder.log, c.events);
        EXPECT_EQ(glm::distance(Root(), before) > 0.01f, c.pans);
        Play("wait 70");  // let any glide run out
    }
}

TEST_F(CameraTest, OneDragFrameOneDragEventAndTheTouchedGroundStaysUnderTheFinger) {
    // Without a glide the root stays where the release left it, so the second ground check can
    // demand the same point.
    cam->InertiaUse = false;
    const Vec2 from(600, 400), to(700, 330);
    const Vec3 touched = Ground(from);
    Play("down 600 400\nmove 700 330 7");
    // Each of the 7 frames moves about 14 by 10 pixels, past the five-pixel limit at once, so the
    // first moving frame already sends a drag along with the drag start.
    EXPECT_EQ(recorder.drags, 7);
    ExpectNear(Ground(to), touched);
    Play("up\nwait 5");
    ExpectNear(Ground(to), touched);  // no glide without inertia
}

TEST_F(CameraTest, ReleaseGlidesOnAndStopsWithinASecond) {
    Play("drag 640 360 740 360 5");
    ASSERT_TRUE(cam->InertiaActive);
    const Vec3 released = Root();
    Play("wait 1");
    const Vec3 glided = Root();
    EXPECT_GT(glm::distance(glided, released), 0.01f);
    // Together with the frame above this makes 66 frames, or 1.1 s, just over the second a glide
    // may last.
    Play("wait 65");
    EXPECT_FALSE(cam->InertiaActive);
    const Vec3 rest = Root();
    Play("wait 5");
    ExpectNear(Root(), rest);
    // A new press stops a glide at once.
    Play("drag 640 360 740 360 5\ndown 640 360");
    EXPECT_FALSE(cam->InertiaActive);
}

TEST_F(CameraTest, WithoutAListenerTheCameraStillPansGlidesAndZooms) {
    cam->Listner = nullptr;
    Play("drag 640 360 800 360 5");
    EXPECT_GT(glm::length(Root()), 0.5f);
    EXPECT_TRUE(cam->InertiaActive);
    Play("wheel 2");
    // Two wheel steps at a zoom speed of 0.5 take the size from 12 to 11.
    EXPECT_FLOAT_EQ(cam->zoomCurrent, 11);
}

TEST_F(CameraTest, PanningOffStillSendsTheDragButNothingMovesOrGlides) {
    // This switch stops the movement only; the listener must still hear the whole gesture, as the
    // log below shows.
    cam->camPanningUse = false;
    Play("drag 640 360 800 360 5\nwait 3");
    EXPECT_EQ(recorder.log, "Down DragStart Drag+ Up DragEnd");
    ExpectNear(Root(), Vec3(0));
    EXPECT_FALSE(cam->InertiaActive);
}

TEST_F(CameraTest, WheelZoomsAboutTheCursorWithinTheZoomRange) {
    const Vec2 cursor(1000, 200);
    const Vec3 under = Ground(cursor);
    // The pointer is moved first because the zoom keeps the ground under it in place. Two turns of
    // 2 steps at 0.5 each bring the size from 12 to 10.
    Play("move 1000 200\nwheel 2\nwheel 2");
    EXPECT_FLOAT_EQ(cam->zoomCurrent, 10);
    EXPECT_FLOAT_EQ(cam->camMain->orthographicSize, 10);
    ExpectNear(Ground(cursor), under);
    // Unlimited, 100 steps would take the size from 10 to -40, so this lands on the lower limit;
    // the 100 steps back overshoot the upper one in the same way.
    Play("wheel 100");
    EXPECT_FLOAT_EQ(cam->zoomCurrent, cam->zoomMin);
    Play("wait 1\nwheel -100");
    EXPECT_FLOAT_EQ(cam->zoomCurrent, cam->zoomMax);
}

TEST_F(CameraTest, TheRootStaysInsideTheBorderThatWidensAsTheCameraZoomsIn) {
    cam->InertiaUse = false;
    // The larger distance on either axis, because the border limits x and z separately and a long
    // diagonal drag may meet either side.
    auto reach = [&] { return std::max(std::abs(Root().x), std::abs(Root().z)); };
    for (int i = 0; i < 4; ++i) Play("drag 1200 700 100 100 3");
    EXPECT_NEAR(reach(), 8, 1e-4f);
    cam->SetCameraZoom(3);
    Play("wait 1");
    // Zooming from 12 to 3 widens the border from 8 to 26, which is 2 units for each unit of zoom.
    EXPECT_FLOAT_EQ(cam->XMax, 26);
    // At size 3 a pixel covers a quarter of the ground it covers at 12, so these drags move the
    // root less. The test therefore asks only that it gets past the old border and stays within
    // the new one.
    for (int i = 0; i < 8; ++i) Play("drag 1200 700 100 100 3");
    EXPECT_GT(reach(), 8);
    EXPECT_LE(reach(), 26.0f + 1e-4f);
}

TEST_F(CameraTest, PinchKinds) {
    struct Case {
        const char* name;
        std::string moves;  // both fingers, from 560,360 and 720,360
        PinchType type;
        float zoom;  // after the pinch; 12 unchanged
    };
    // The zoom follows the change in finger distance from the initial 160 pixels, at 0.025 per
    // pixel. Spreading to 320 gives 12 - 160 * 0.025 = 8. Closing to 80 would give 14 and is held
    // at 12. Moving both up keeps the distance and the zoom. The turn ends about 253 apart, so it
    // zooms to roughly 9.68 although its kind is Rotate.
    const Case cases[] = {
        {"spread", "finger 0 move 480 360 8 ; finger 1 move 800 360 8", PinchType::Zoom, 8},
        {"close", "finger 0 move 600 360 8 ; finger 1 move 680 360 8", PinchType::Zoom, 12},
        {"both up", "finger 0 move 560 200 8 ; finger 1 move 720 200 8", PinchType::Up, 12},
        {"turn", "finger 0 move 560 280 8 ; finger 1 move 800 360 8", PinchType::Rotate,
         12 - (glm::length(Vec2(240, 80)) - 160) * 0.025f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cam->SetCameraZoom(12);
        cam->SetCameraPosition(Vec3(0));
        recorder.log.clear();
        const Vec3 before = Root();
        Play("finger 0 down 560 360 ; finger 1 down 720 360\n" + c.moves);
        EXPECT_TRUE(cam->InPinch);
        EXPECT_EQ(cam->pinchType, c.type);
        EXPECT_NEAR(cam->zoomCurrent, c.zoom, 1e-3f);
        // A pinch switches panning off while it lasts and must switch it on again at the end, or
        // later drags would no longer move the camera.
        EXPECT_FALSE(cam->camPanningUse);
        if (c.type == PinchType::Up) ExpectNear(Root(), before);
        Play("finger 0 up 0 0 ; finger 1 up 0 0\nwait 1");
        EXPECT_FALSE(cam->InPinch);
        EXPECT_TRUE(cam->camPanningUse);
        EXPECT_EQ(cam->pinchType, PinchType::None);
        // Both fingers landed together: the press they began ends when the pinch does.
        EXPECT_EQ(recorder.log, "Down Up");
    }
}

TEST_F(CameraTest, ASecondFingerDuringADragEndsItAndTheFingerLeftStartsAFreshPress) {
    Play("down 640 360\nmove 700 360 4");
    EXPECT_EQ(recorder.log, "Down DragStart Drag+");
    // The second finger closes the running drag at once, with Up and DragEnd, although the first
    // finger is still down.
    Play("finger 1 down 900 360\nfinger 1 move 1000 360 4");
    EXPECT_EQ(recorder.log, "Down DragStart Drag+ Up DragEnd");
    EXPECT_TRUE(cam->InPinch);
    Play("finger 1 up 1000 360\nmove 760 360 3\nup");
    EXPECT_EQ(recorder.log, "Down DragStart Drag+ Up DragEnd Down DragStart Drag+ Up DragEnd");
}

TEST_F(CameraTest, APressOnAButtonStaysWithTheButtonUntilItSlidesOff) {
    Canvas* canvas = ui::MakeCanvas();
    // Anchored at the bottom left of a 1280 by 720 screen, the button covers x 0 to 200 and y 620
    // to 720 in script coordinates, where y runs downwards.
    ui::MakeButton(canvas->gameObject(), "Button", "OK",
                   ui::At(ui::Anchor::BottomLeft, {0, 0}, {200, 100}));
    for (float scale : {2.0f, 1.0f}) {  // a high-DPI screen guards the same
        SCOPED_TRACE(scale);
        Screen::SetSize(1280, 720, scale);
        Play("down 100 670\nmove 150 680 4\nup\nmove 100 670\nwheel 3");
        EXPECT_EQ(recorder.log, "");
        ExpectNear(Root(), Vec3(0));
        EXPECT_FLOAT_EQ(cam->zoomCurrent, 12);
    }

    // Sliding off: the press begins where the finger leaves the button.
    Play("down 100 670\nmove 300 670 10\nup");
    EXPECT_EQ(recorder.log, "Down DragStart Drag+ Up DragEnd");
    // A press that began on the ground keeps panning over the button.
    recorder.log.clear();
    cam->InertiaUse = false;
    cam->SetCameraPosition(Vec3(0));
    // This point lies right of and above the button, while the drag ends at 150,660 on top of it.
    const Vec3 touched = Ground({260, 600});
    Play("down 260 600\nmove 150 660 6");
    ExpectNear(Ground({150, 660}), touched);
    Play("up");
    EXPECT_EQ(recorder.log, "Down DragStart Drag+ Up DragEnd");
}

TEST_F(CameraTest, ShakeDiesDownToRestAndWaitsWhileTheGameIsPaused) {
    cam->Shake(1, 0.5f);
    Play("wait 10");
    const Vec3 shaking = cam->trCamera->localPosition();
    EXPECT_GT(std::abs(shaking.x) + std::abs(shaking.y), 0);
    // The shake shifts the camera only sideways and up or down; its distance to the root stays the
    // same.
    EXPECT_FLOAT_EQ(shaking.z, -60);
    Play("wait 30");
    ExpectNear(cam->trCamera->localPosition(), Vec3(0, 0, -60));
    Time::setTimeScale(0);
    cam->Shake(1, 0.5f);
    // With the time scale at 0 the shake makes no progress and the camera stays at rest. It is
    // kept, not dropped: one frame after time resumes, its elapsed time has grown.
    Play("wait 5");
    ExpectNear(cam->trCamera->localPosition(), Vec3(0, 0, -60));
    Time::setTimeScale(1);
    Play("wait 1");
    EXPECT_GT(cam->fShakeElapsed, 0);
}

TEST_F(CameraTest, APerspectiveCameraZoomsAlongItsAxisAndARayOverTheHorizonMovesNothing) {
    GameObject* root = GameObject::Create("PerspectiveRoot");
    root->transform().setRotation(math::Euler(15, 0, 0));
    GameObject* camObject = GameObject::Create("Eye", root);
    camObject->transform().setLocalPosition(Vec3(0, 0, -30));
    Camera* eye = camObject->AddComponent<Camera>();
    eye->orthographic = false;
    // The fixture's rig reports to the same recorder, so left active it would log the same input a
    // second time.
    cam->gameObject()->SetActive(false);
    BECameraRTS* p = root->AddComponent<BECameraRTS>();
    EXPECT_EQ(BECameraRTS::instance, p);
    // Without an orthographic size, the zoom is the camera's distance behind its root, here 30,
    // and setting it moves the camera along its local z axis.
    EXPECT_FLOAT_EQ(p->zoomCurrent, 30);
    p->SetCameraZoom(25);
    ExpectNear(p->trCamera->localPosition(), Vec3(0, 0, -25));
    p->SetCameraZoomRatio(1);
    EXPECT_FLOAT_EQ(p->zoomCurrent, 50);

    p->InertiaUse = false;
    p->Listner = &recorder;
    Play("down 640 600\nmove 640 560 2");
    const Vec3 onGround = p->trCameraRoot->position();
    Play("move 640 10 2");  // above the horizon
    ExpectNear(p->trCameraRoot->position(), onGround);
    // The zoom stands at its far end, and a positive wheel turn zooms in, so the limit can't be
    // what holds it at 50. The listener still hears the wheel.
    Play("wheel 2");  // the cursor is still above the horizon
    EXPECT_FLOAT_EQ(p->zoomCurrent, 50);
    Play("up");
    EXPECT_EQ(recorder.log, "Down DragStart Drag+ Wheel2 Up DragEnd");
}

}  // namespace
