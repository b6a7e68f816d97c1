// The camera driven the way a player drives it: a `--input` script against the town, in the
// game's own host, with the pictures kept in artefacts/ of the test's working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameSetup.h"
#include "camera/BECameraRTS.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/host/AppHost.h"
#include "platform/io/Files.h"
#include "support/ScriptRun.h"
#include "support/TempFolder.h"
#include "town/SceneTown.h"

using namespace hw;

namespace {

// Runs the whole chain from script file to rendered picture. The script and the game's data live
// in the temporary folder, the pictures outside it, so they remain after the run.
TEST(TownPanScript, ADragAndTheWheelMoveTheTownView) {
    test::TempFolder temp("pan");
    ASSERT_TRUE(temp.ok());
    std::filesystem::create_directories("artefacts");
    const std::string before = "artefacts/camera-pan-before.png";
    const std::string after = "artefacts/camera-pan-after.png";
    const std::string script = temp.path() + "/pan.txt";
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // PlayScript reads it.
    std::ofstream(script) << "wait 5\nshot " << before
                          << "\ndrag 640 400 420 300 20   # pan\nwait 20\n"
                             "move 1150 30\nwheel 4      # over the Gold display: no zoom\n"
                             "move 900 300\nwheel 3      # zoom in about the cursor\n"
                             "shot "
                          << after << "\n";
    test::PlayScript(script, temp.path() + "/data", [&] {
        BECameraRTS* cam = BECameraRTS::instance;
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(cam->Listner, static_cast<BECameraRTSListner*>(SceneTown::instance));
        EXPECT_GT(glm::length(cam->trCameraRoot->position()), 1.0f);
        // Only the 3 wheel steps over the open town count, giving 10.5; had the 4 over the Gold
        // display counted too, the size would be 8.5.
        EXPECT_FLOAT_EQ(cam->zoomCurrent, 12 - 3 * 0.5f);
        auto a = Files::ReadAll(before), b = Files::ReadAll(after);
        ASSERT_TRUE(a && b);
        // A byte comparison: it proves that the view changed, not that it changed correctly, which
        // the position and zoom checks above cover.
        EXPECT_NE(*a, *b);
    });
}

}  // namespace
