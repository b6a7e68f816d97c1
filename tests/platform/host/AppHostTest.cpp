/*
 * Checks the host that parses the command line, runs a start scene frame by frame and turns the
 * outcome into an exit code. The runs cover three modes: a fixed number of frames without a
 * window, an offscreen run that saves a picture, and a window that stays open until the game
 * quits. A small scene with a counting component, a camera and a box lets the tests compare the
 * frames run with the updates received and see that something was drawn. The counters are static,
 * so the fixture resets them before each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/host/AppHost.h"
#include "platform/io/Files.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShadedBox.h"
#include "support/TempFolder.h"

using namespace hw;

namespace {

struct Counter : Component {
    HW_COMPONENT(Counter)
  public:
    static inline int updates = 0;
    // With -1 no quit is asked for, since updates is already at least 1 when the two are compared.
    static inline int quitAfter = -1;
    void Update() override {
        ++updates;
        if (updates == quitAfter) Engine::Get().RequestQuit();
    }
};

void TinyScene() {
    GameObject::Create("counter")->AddComponent<Counter>();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    // The rotation has to be set first, because the position is worked out from it: 20 units back
    // along the view direction, so that the camera faces the origin.
    cam->transform().setRotation(math::Euler(30, 45, 0));
    cam->transform().setPosition(cam->transform().forward() * -20.0f);
    cam->AddComponent<Camera>();
    GameObject::Create("box")->AddComponent<ShadedBox>()->setColor(Color(0.9f, 0.2f, 0.2f));
}

class AppHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Stops here if the folder could not be made, because the paths below are built on it.
        ASSERT_TRUE(temp_.ok());
        root_ = temp_.path();
        // Sends whatever goes to the documents folder into this test's temporary folder instead of
        // the usual place.
        Files::SetDocumentsFolder(root_ + "/docs");
        Counter::updates = 0;
        Counter::quitAfter = -1;
    }
    std::string root_;
    test::TempFolder temp_{"host"};
};

}  // namespace

TEST_F(AppHostTest, CommandLineOptions) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int frames;
        bool windowed, offscreen;
    };
    // No options means a window and no frame limit (-1). A frame count alone gives neither a
    // window nor an offscreen picture. A screenshot alone runs 5 frames, but a given count wins
    // whichever option comes first. In the refused rows only ok matters: the loop moves on before
    // it reads the other columns.
    const Case cases[] = {
        {{}, true, -1, true, false},
        {{"--frames", "10"}, true, 10, false, false},
        {{"--screenshot", "a.png"}, true, 5, false, true},
        {{"--screenshot", "a.png", "--frames", "2"}, true, 2, false, true},
        {{"--frames", "2", "--screenshot", "a.png", "--size", "800x600"}, true, 2, false, true},
        {{"--frames", "ten"}, false, 0, false, false},
        {{"--frames", "-3"}, false, 0, false, false},
        {{"--frames"}, false, 0, false, false},
        {{"--size", "10x10"}, false, 0, false, false},
        {{"--size", "800"}, false, 0, false, false},
        {{"--bogus"}, false, 0, false, false},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        // Names the arguments of the current row in a failure message, since all rows share the
        // same checks.
        SCOPED_TRACE(joined);
        AppOptions o;
        std::string error;
        ASSERT_EQ(ParseAppOptions(c.args, o, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(o.frames, c.frames);
        EXPECT_EQ(o.windowed(), c.windowed);
        EXPECT_EQ(o.offscreen(), c.offscreen);
    }
    AppOptions o;
    std::string error;
    ASSERT_TRUE(ParseAppOptions({"--size", "800x600", "--scene", "Town", "--no-vsync"}, o, error));
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.scene, "Town");
    EXPECT_FALSE(o.vsync);
    // Help is reported like a refusal, but with the bare word "help" as the error, which lets a
    // caller tell it from a mistake in the options.
    EXPECT_FALSE(ParseAppOptions({"--help"}, o, error));
    EXPECT_EQ(error, "help");
}

TEST_F(AppHostTest, HeadlessRunStepsTheAskedFramesAndDrawsEachOne) {
    AppOptions o;
    o.frames = 3;
    AppHost host(o);
    SceneManager::Register("Tiny", TinyScene);
    EXPECT_EQ(host.Run("Tiny"), 0);
    EXPECT_EQ(host.framesRun(), 3);
    EXPECT_EQ(Counter::updates, 3);
    EXPECT_FALSE(host.render().drawList().commands.empty());
    // Without a window a frame lasts a fixed 1/60 s, not the time it really took, so the outcome
    // does not depend on the speed of the machine.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
}

TEST_F(AppHostTest, QuitRequestEndsTheRun) {
    AppOptions o;
    o.frames = 100;
    AppHost host(o);
    SceneManager::Register("Tiny", TinyScene);
    // The second update asks to quit. That frame still counts, and the remaining 98 are not run.
    Counter::quitAfter = 2;
    EXPECT_EQ(host.Run("Tiny"), 0);
    EXPECT_EQ(host.framesRun(), 2);
}

TEST_F(AppHostTest, ScreenshotRunWritesThePictureAndFailsLoudlyWhenItCannot) {
    {
        // Blocks of their own, so that the first host is destroyed before the second is built.
        AppOptions o;
        o.frames = 2;
        o.screenshot = root_ + "/shot.png";
        AppHost host(o);
        SceneManager::Register("Tiny", TinyScene);
        EXPECT_EQ(host.Run("Tiny"), 0);
        EXPECT_TRUE(Files::Exists(o.screenshot));
    }
    {
        AppOptions o;
        o.frames = 1;
        // The folders in this path do not exist, so the picture cannot be saved. The run must then
        // return 1 and log the reason, though its frame itself can be drawn.
        o.screenshot = root_ + "/missing/folder/shot.png";
        AppHost host(o);
        SceneManager::Register("Tiny", TinyScene);
        LogCapture log;
        EXPECT_EQ(host.Run("Tiny"), 1);
        EXPECT_TRUE(log.Contains("cannot write"));
    }
}

TEST_F(AppHostTest, UnknownStartSceneIsRefused) {
    AppOptions o;
    o.frames = 1;
    // The scene from the options takes precedence over the name passed to Run, as the logged
    // message shows by naming Nowhere and not Tiny.
    o.scene = "Nowhere";
    AppHost host(o);
    LogCapture log;
    // Code 2 sets a missing start scene apart from the 1 of a failed screenshot, and the run ends
    // before its first frame.
    EXPECT_EQ(host.Run("Tiny"), 2);
    EXPECT_TRUE(log.Contains("there is no scene 'Nowhere'"));
    EXPECT_EQ(host.framesRun(), 0);
}

TEST_F(AppHostTest, WindowRunUsesRealFrameTimesUntilTheGameQuits) {
    // SDL's dummy video driver gives a window without a display (and without probing for one).
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    AppOptions o;
    o.width = 640;
    o.height = 360;
    AppHost::setTargetFrameRate(-1);  // no pacing: the test must not sleep
    {
        AppHost host(o);
        SceneManager::Register("Tiny", TinyScene);
        // No frame count is set in the options, so this quit request is what ends the run.
        Counter::quitAfter = 3;
        ASSERT_EQ(host.Run("Tiny"), 0);
        EXPECT_EQ(host.framesRun(), 3);
        // The window size from the options must reach Screen, where game code reads it.
        EXPECT_EQ(Screen::width(), 640);
        EXPECT_EQ(Screen::height(), 360);
        EXPECT_FALSE(host.render().drawList().commands.empty());
    }
    // The rate is static and outlives the host, so it is set back for the tests that run after
    // this one.
    AppHost::setTargetFrameRate(60);
}
