// The way back from the battle stand-in the way a player takes it: a `--input` script in the
// game's own host, with the pictures kept in artefacts/ of the test's working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameSetup.h"
#include "flow/loadscene.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/host/AppHost.h"
#include "platform/io/Files.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"

using namespace hw;

namespace {

TEST(FadeScript, TheBattleButtonFadesThroughTheCloudsIntoTheTown) {
    test::TempFolder temp("fade");
    ASSERT_TRUE(temp.ok());
    std::filesystem::create_directories("artefacts");
    const std::string shots[] = {"artefacts/fade-battle.png", "artefacts/fade-covered.png",
                                 "artefacts/fade-town.png"};
    const std::string script = temp.path() + "/fade.txt";
    // The button sits 40 above the bottom edge and is 64 high.
    std::ofstream(script) << "wait 5\nshot " << shots[0]
                          << "\ntap 640 648   # End Battle\n"
                             "wait 40       # covered: 0.6 s, then the town under the clouds\n"
                             "shot "
                          << shots[1] << "\nwait 100      # the clouds part in 1.4 s\nshot "
                          << shots[2] << "\n";
    AppOptions o;
    std::string error;
    ASSERT_TRUE(ParseAppOptions({"--input", script, "--offscreen", "--data", temp.path() + "/data"},
                                o, error))
        << error;
    AppHost host(o);
    RegisterGameComponents();
    RegisterGameScenes();
    loadscene::ResetStatics();
    ASSERT_EQ(host.Run("Battle"), 0);
    EXPECT_EQ(SceneManager::activeSceneName(), "Town");
    ASSERT_NE(loadscene::ins, nullptr);
    EXPECT_TRUE(loadscene::ins->arrivedByFade());
    EXPECT_TRUE(loadscene::ins->interfaceShown()) << "the town's interface is back";
    // The town found its labels although it woke under the clouds.
    GameObject* gold = GameObject::Find("PanelOverlay/LabelGold/Text");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->GetComponent<Text>()->text(), "1,000");
    EXPECT_FALSE(loadscene::ins->cloudAnim->activeSelf()) << "the clouds have gone";
    auto battle = Files::ReadAll(shots[0]), covered = Files::ReadAll(shots[1]),
         town = Files::ReadAll(shots[2]);
    ASSERT_TRUE(battle && covered && town);
    EXPECT_NE(*battle, *covered);
    EXPECT_NE(*covered, *town);
}

}  // namespace
