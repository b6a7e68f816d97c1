// The frame-time overlay as a player uses it: F3 in a scripted run shows it at the left of
// the screen and F3 again hides it; --fps shows it from the start. The pictures are kept in
// artefacts/ of the test's working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/host/AppHost.h"
#include "platform/io/Files.h"
#include "platform/render/Camera.h"
#include "platform/render/ShadedBox.h"
#include "support/TempFolder.h"

using namespace hw;

namespace {

void BoxScene() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setRotation(math::Euler(30, 45, 0));
    cam->transform().setPosition(cam->transform().forward() * -20.0f);
    cam->AddComponent<Camera>();
    GameObject::Create("box")->AddComponent<ShadedBox>()->setColor(Color(0.2f, 0.5f, 0.9f));
}

// Runs the script offscreen in the box scene; false when the run failed.
bool RunScript(const test::TempFolder& temp, const std::string& script,
               std::vector<std::string> extra = {}) {
    const std::string path = temp.path() + "/script.txt";
    std::ofstream(path) << script;
    std::vector<std::string> args = {"--input", path, "--offscreen", "--data", temp.path()};
    args.insert(args.end(), extra.begin(), extra.end());
    AppOptions o;
    std::string error;
    if (!ParseAppOptions(args, o, error)) return false;
    AppHost host(o);
    SceneManager::Register("Box", BoxScene);
    return host.Run("Box") == 0;
}

std::string Read(const std::string& path) {
    auto text = Files::ReadAll(path);
    return text ? *text : std::string();
}

}  // namespace

TEST(FrameTimeOverlay, F3ShowsAndHidesTheFrameTimesAndFpsShowsThemFromTheStart) {
    test::TempFolder temp("overlay");
    ASSERT_TRUE(temp.ok());
    std::filesystem::create_directories("artefacts");
    const std::string before = "artefacts/overlay-before.png", shown = "artefacts/overlay-f3.png",
                      hidden = "artefacts/overlay-f3-again.png", fps = "artefacts/overlay-fps.png";
    ASSERT_TRUE(RunScript(temp, "wait 3\nshot " + before + "\nkey F3\nwait 40\nshot " + shown +
                                    "\nkey F3\nwait 3\nshot " + hidden + "\n"));
    ASSERT_TRUE(RunScript(temp, "wait 3\nshot " + fps + "\n", {"--fps"}));
    const std::string a = Read(before), b = Read(shown), c = Read(hidden), d = Read(fps);
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);  // the overlay is drawn
    EXPECT_EQ(a, c);  // and gone again
    EXPECT_NE(a, d);
}

TEST(FrameTimeOverlay, FpsIsAnOptionOfTheCommandLine) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(ParseAppOptions({"--fps"}, o, error)) << error;
    EXPECT_TRUE(o.frameTimes);
    EXPECT_NE(AppUsage().find("--fps"), std::string::npos);
}
