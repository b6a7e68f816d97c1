/*
 * Parses input scripts and checks the frames, events and shots they become, then plays scripts
 * through a whole AppHost run. The parsing tests hand text straight to InputScript::Parse. The
 * ScriptRun tests write it to a file in a temporary folder, pass the path in AppOptions and let
 * host.Run feed it to the game, where the Seen component notes what Input reports in each frame.
 * That record is static, so it outlives the scene and has to be cleared before each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/host/AppHost.h"
#include "platform/host/InputScript.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/render/Camera.h"
#include "platform/render/ShadedBox.h"
#include "support/TempFolder.h"

using namespace hw;
using Kind = InputScript::Event::Kind;

namespace {

// A failed parse is reported with the parser's own message but does not stop the test. The caller
// then gets an empty script, so it must assert the frame count before it indexes frames.
InputScript ParseOk(const std::string& text) {
    std::string error;
    std::optional<InputScript> s = InputScript::Parse(text, "t.txt", error);
    EXPECT_TRUE(s.has_value()) << error;
    return s ? *s : InputScript();
}

TEST(InputScript, EachLineTakesItsFramesAndEvents) {
    struct Case {
        std::string line;
        int frames;
        int firstEventFrame;  // frame of the first event, -1 for none
        Kind first;
    };
    // A tap takes 2 frames, press and release. A drag adds both to its steps: 10 steps make 12
    // frames. Parts joined by a semicolon overlap, so "wait 2 ; finger 0 up 1 1" lasts as long as
    // its longest part, 2 frames, with the finger event in frame 0. Where the first event frame is
    // -1 the kind is a filler that is not compared.
    const Case cases[] = {
        {"wait 7", 7, -1, Kind::MouseMove},
        {"  # only a comment", 0, -1, Kind::MouseMove},
        {"down 10 20", 1, 0, Kind::MouseDown},
        {"move 10 20", 1, 0, Kind::MouseMove},
        {"move 10 20 4", 4, 0, Kind::MouseMove},
        {"up", 1, 0, Kind::MouseUp},
        {"tap 1.5 2", 2, 0, Kind::MouseDown},
        {"drag 0 0 100 0 10", 12, 0, Kind::MouseDown},
        {"longpress 5 5", InputScript::kLongPressFrames + 2, 0, Kind::MouseDown},
        {"wheel -1.5", 1, 0, Kind::Wheel},
        {"key F11", 1, 0, Kind::Key},
        {"key escape", 1, 0, Kind::Key},
        {"finger 1 down 300 200 # second finger", 1, 0, Kind::FingerDown},
        {"finger 1 move 300 200 3", 3, 0, Kind::FingerMove},
        {"wait 2 ; finger 0 up 1 1", 2, 0, Kind::FingerUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        InputScript s = ParseOk(c.line);
        ASSERT_EQ(s.frameCount(), c.frames);
        if (c.firstEventFrame < 0) {
            for (int i = 0; i < s.frameCount(); ++i) EXPECT_TRUE(s.frame(i).events.empty());
            continue;
        }
        ASSERT_FALSE(s.frame(c.firstEventFrame).events.empty());
        EXPECT_EQ(s.frame(c.firstEventFrame).events[0].kind, c.first);
    }

    // Moves glide in even steps from where the pointer was; drags end with the release.
    InputScript drag = ParseOk("drag 0 0 100 50 4\nmove 100 150 2\nup");
    // The drag takes frames 0 to 5 (press, 4 steps, release), the move 6 and 7, the release 8.
    // Frame 1 is a quarter of the way to (100, 50), hence (25, 12.5).
    ASSERT_EQ(drag.frameCount(), 9);
    EXPECT_EQ(drag.frame(1).events[0].point, Vec2(25, 12.5f));
    EXPECT_EQ(drag.frame(4).events[0].point, Vec2(100, 50));
    EXPECT_EQ(drag.frame(5).events[0].kind, Kind::MouseUp);
    // The move names no starting point: it goes on from (100, 50), and the first of its two steps
    // is halfway to (100, 150).
    EXPECT_EQ(drag.frame(6).events[0].point, Vec2(100, 100));
    EXPECT_EQ(drag.frame(8).events[0].kind, Kind::MouseUp);
    EXPECT_EQ(drag.frame(8).events[0].point, Vec2(100, 150));

    // Parts of one line start together: two fingers spreading in the same frames.
    InputScript pinch = ParseOk(
        "finger 0 down 600 360 ; finger 1 down 700 360\n"
        "finger 0 move 500 360 5 ; finger 1 move 800 360 5\n"
        "shot a.png\nwait 1\nshot b.png\nshot c.png");
    // One frame for the two presses, five for the moves, one for the wait. Shots add no frame but
    // join the one before them: a.png belongs to frame 5, b.png and c.png both to frame 6.
    ASSERT_EQ(pinch.frameCount(), 7);
    EXPECT_EQ(pinch.frame(0).events.size(), 2u);
    EXPECT_EQ(pinch.frame(5).events.size(), 2u);
    EXPECT_EQ(pinch.frame(5).events[1].point, Vec2(800, 360));
    EXPECT_EQ(pinch.frame(5).shots, std::vector<std::string>{"a.png"});
    EXPECT_EQ(pinch.frame(6).shots, (std::vector<std::string>{"b.png", "c.png"}));
}

TEST(InputScript, AnUnreadableLineIsNamed) {
    // The expected text is searched for within the error, so a row may give just its beginning.
    // Blank lines count towards the line number, as the "shot" row shows, and 1e99 is a
    // well-formed number that no float can hold.
    const std::pair<std::string, std::string> cases[] = {
        {"wait 1\njump 3 4", "t.txt line 2: unknown command 'jump'"},
        {"move 1", "t.txt line 1: expected move X Y [FRAMES]"},
        {"tap x 3", "t.txt line 1: expected tap X Y"},
        {"drag 0 0 1 1 0", "t.txt line 1: expected drag"},
        {"wait -2", "t.txt line 1: expected wait N"},
        {"key Escapee", "t.txt line 1: expected key NAME"},
        {"finger 12 down 1 1", "t.txt line 1: expected finger"},
        {"finger 1 hop 1 1", "t.txt line 1: expected finger"},
        {"\n\nshot", "t.txt line 3: expected shot FILE.png"},
        {"wheel 1e99", "t.txt line 1: expected wheel"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, "t.txt", error).has_value());
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

// What the game saw, frame by frame.
struct Seen : Component {
    HW_COMPONENT(Seen)
  public:
    static inline std::vector<std::string> frames;
    // Adds one entry per frame, an empty one when nothing happened, so an index into frames is
    // also a frame number. The position is written when there was an event or the button is held,
    // cut down to whole pixels.
    void Update() override {
        std::string f;
        if (Input::GetMouseButtonDown(0)) f += "down ";
        if (Input::GetMouseButtonUp(0)) f += "up ";
        if (Input::touchCount() == 2) f += "two ";
        if (Input::GetAxis("Mouse ScrollWheel") != 0) f += "wheel ";
        if (Input::backKeyDown()) f += "back ";
        if (!f.empty() || Input::GetMouseButton(0)) {
            Vec2 p = Input::mousePosition();
            f +=
                std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
        }
        frames.push_back(f);
    }
};

void SeenScene() {
    GameObject::Create("seen")->AddComponent<Seen>();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject::Create("box")->AddComponent<ShadedBox>();
}

class ScriptRun : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so no test goes on without its
    // folder.
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        Seen::frames.clear();
    }
    // The stream is a temporary that is closed at the end of its statement, so the text is on disk
    // before the path is returned. A second call in the same test replaces the first script.
    std::string Write(const std::string& text) {
        std::string path = temp_.path() + "/script.txt";
        std::ofstream(path) << text;
        return path;
    }
    test::TempFolder temp_{"script"};
};

TEST_F(ScriptRun, PlaysThroughThePlayersInputScaledToTheWindowAndEndsWithTheScript) {
    AppOptions o;
    std::string error;
    const std::string shot = temp_.path() + "/mid.png";
    // Script points are halved for this 640x360 window: the tap at 640 360 arrives as 320,180. The
    // frames are 2 for the tap and 1 each for the wait, the key, the wheel and the two finger
    // lines, 7 in all.
    ASSERT_TRUE(
        ParseAppOptions({"--input",
                         Write("tap 640 360\nwait 1\nshot " + shot +
                               "\nkey Escape\nwheel 2\n"
                               "down 100 100 ; finger 1 down 300 100\nup ; finger 1 up 300 100\n"),
                         "--offscreen", "--size", "640x360", "--data", temp_.path() + "/data"},
                        o, error))
        << error;
    EXPECT_FALSE(o.windowed());
    AppHost host(o);
    SceneManager::Register("Seen", SeenScene);
    ASSERT_EQ(host.Run("Seen"), 0);
    EXPECT_EQ(host.framesRun(), 7);
    // In the last frame the mouse and the finger both end, yet two touches are still listed. The
    // position is then the finger's, 300 100 halved.
    EXPECT_EQ(Seen::frames,
              (std::vector<std::string>{"down 320,180", "up 320,180", "", "back 320,180",
                                        "wheel 320,180", "down two 50,50", "up two 150,50"}));
    EXPECT_TRUE(Files::Exists(shot));
    EXPECT_EQ(Files::DocumentsFolder(), temp_.path() + "/data");
    EXPECT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
}

TEST_F(ScriptRun, ABrokenScriptRunsNothingAndFramesCapAScript) {
    {
        AppOptions o;
        o.input = Write("wait 2\nsmile\n");
        AppHost host(o);
        SceneManager::Register("Seen", SeenScene);
        LogCapture log;
        // The valid "wait 2" ahead of the bad line does not run either: the result is 2 and no
        // frame is counted.
        EXPECT_EQ(host.Run("Seen"), 2);
        EXPECT_TRUE(log.Contains("script.txt line 2: unknown command 'smile'"));
        EXPECT_EQ(host.framesRun(), 0);
    }
    {
        AppOptions o;
        o.input = Write("wait 100\n");
        o.frames = 3;
        AppHost host(o);
        SceneManager::Register("Seen", SeenScene);
        EXPECT_EQ(host.Run("Seen"), 0);
        // The cap ends the 100-frame script early, and that still counts as success.
        EXPECT_EQ(host.framesRun(), 3);
    }
}

}  // namespace

namespace {

TEST_F(ScriptRun, InTheWindowF11SwitchesFullScreenAndShotsReadTheWindowBack) {
    // This has to come before SDL starts its video, which is when the variable is read.
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window without a display
    AppOptions o;
    const std::string shot = temp_.path() + "/window.png";
    o.input = Write("key F11\nwait 1\nshot " + shot + "\n");
    o.width = 640;
    o.height = 360;
    ASSERT_TRUE(o.windowed());
    AppHost::setTargetFrameRate(-1);  // no pacing: the test must not sleep
    {
        AppHost host(o);
        SceneManager::Register("Seen", SeenScene);
        ASSERT_EQ(host.Run("Seen"), 0);
        // The key and the wait take a frame each; the shot joins the second, after the switch to
        // full screen.
        EXPECT_EQ(host.framesRun(), 2);
        EXPECT_TRUE(host.fullscreen());
        EXPECT_TRUE(Files::Exists(shot));
        EXPECT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);  // a script's frames are fixed
    }
    // The rate is set on the class and not on one host, so it would carry over into later tests.
    AppHost::setTargetFrameRate(60);
}

}  // namespace
