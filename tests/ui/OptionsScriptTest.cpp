// The options as a player uses them, end to end: the game runs offscreen from a script of
// input lines (pan, zoom, open the options, switch the music off), is started again on the same
// data folder, and the switch is still off. The script's pictures are kept under
// artefacts/ui-options in the test's working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/GameSetup.h"
#include "camera/BECameraRTS.h"
#include "flow/audioManager.h"
#include "platform/host/AppHost.h"
#include "platform/input/Input.h"
#include "platform/io/PlayerPrefs.h"
#include "support/TempFolder.h"
#include "town/BETime.h"
#include "town/SceneTown.h"
#include "ui/BESetting.h"
#include "ui/UIOption.h"

namespace hw {
namespace {

class OptionsScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        shots_ = std::filesystem::absolute("artefacts/ui-options").string();
        std::filesystem::create_directories(shots_);
    }
    void TearDown() override { Fresh(); }

    // What a new start of the program begins with.
    static void Fresh() {
        SceneTown::ResetStatics();
        BETime::ResetStatics();
        BESetting::ResetStatics();
        InputState::Get().Reset();
    }

    // Runs the game on the script; `check` looks at the running game after the last line.
    template <class F>
    void Play(const std::string& script, F&& check) {
        Fresh();
        const std::string path = temp_.path() + "/script.txt";
        std::ofstream(path) << script;
        AppOptions o;
        std::string error;
        ASSERT_TRUE(ParseAppOptions({"--input", path, "--offscreen", "--data", data()}, o, error))
            << error;
        AppHost host(o);
        RegisterGameComponents();
        RegisterGameScenes();
        PlayerPrefs::Reload();
        ASSERT_EQ(host.Run(StartScene(o)), 0);
        check();
    }
    std::string data() const { return temp_.path() + "/data"; }
    std::string Shot(const std::string& name) const { return shots_ + "/" + name; }

    test::TempFolder temp_{"options-script"};
    std::string shots_;
};

TEST_F(OptionsScriptTest, MusicSwitchedOffStaysOffAfterARestart) {
    // Window points of the 1280×720 layout: the options button at the bottom right, the music
    // switch in the options dialog.
    const std::string first =
        "wait 70\n"  // the town music starts a second in
        "drag 900 500 700 420 20\n"
        "wait 40\n"
        "move 640 360\n"
        "wheel 2\n"
        "wait 30\n"
        "shot " +
        Shot("1-panned-and-zoomed.png") +
        "\n"
        "tap 1175 563\n"
        "wait 20\n"
        "shot " +
        Shot("2-options.png") +
        "\n"
        "tap 640 339\n"
        "wait 20\n"
        "shot " +
        Shot("3-music-off.png") +
        "\n"
        "key Escape\n"
        "wait 30\n";
    Play(first, [] {
        ASSERT_NE(BECameraRTS::instance, nullptr);
        EXPECT_GT(glm::length(BECameraRTS::instance->trCameraRoot->position()), 0.5f)
            << "the drag panned the town";
        EXPECT_LT(BECameraRTS::instance->zoomCurrent, 12.0f)
            << "the wheel zoomed in from the start";
        EXPECT_EQ(BESetting::MusicVolume, 0);
        EXPECT_FALSE(audioManager::ins->Find("musicTown")->source->isPlaying());
        EXPECT_FALSE(UIOption::instance->isShowing()) << "the back key closed the options";
    });
    std::ifstream prefs(data() + "/prefs.xml");
    std::string stored((std::istreambuf_iterator<char>(prefs)), {});
    EXPECT_NE(stored.find("key=\"MusicVolume\" value=\"0\""), std::string::npos) << stored;

    const std::string second =
        "wait 90\n"
        "tap 1175 563\n"
        "wait 20\n"
        "shot " +
        Shot("4-after-restart.png") + "\n";
    Play(second, [] {
        EXPECT_EQ(BESetting::MusicVolume, 0);
        EXPECT_TRUE(UIOption::instance->uiMusicToggle->isOn()) << "the switch shows off";
        EXPECT_FALSE(UIOption::instance->uiSoundToggle->isOn());
        EXPECT_FALSE(audioManager::ins->Find("musicTown")->source->isPlaying());
    });
    for (const char* name :
         {"1-panned-and-zoomed.png", "2-options.png", "3-music-off.png", "4-after-restart.png"})
        EXPECT_TRUE(std::filesystem::exists(Shot(name))) << name;
}

}  // namespace
}  // namespace hw
