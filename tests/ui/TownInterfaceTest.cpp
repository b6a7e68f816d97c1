// The town's own interface as a player meets it: the options dialog and its stored switches,
// the storage bubble, the quit prompt on the back key, and captions in the device's language.
#include <gtest/gtest.h>

#include "definitions/TBDatabase.h"
#include "flow/FlowFixture.h"
#include "flow/audioManager.h"
#include "platform/input/Input.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Image.h"
#include "ui/BESetting.h"
#include "ui/UIDialogMessage.h"
#include "ui/UIOption.h"

namespace hw {
namespace {

// Drives a whole town through injected taps and back-key presses, then checks dialogs, stored
// preferences, sound counts and the saved town file. A test calls Start, lets game time pass with
// Step or Run, and reads the result from the interface's live objects. The settings and the input
// state are static, so they are cleared around each test and again in RestartGame, which leaves
// the stored data as the only link between two runs.
class TownInterfaceTest : public test::FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        BESetting::ResetStatics();
        InputState::Get().Reset();
    }
    void TearDown() override {
        BESetting::ResetStatics();
        InputState::Get().Reset();
        FlowTest::TearDown();
    }
    void Start() { ASSERT_NE(StartTown({true}), nullptr); }
    // A new run of the program on the same folder.
    void RestartGame() {
        // Clearing the settings held in memory before the new start means a value seen afterwards
        // must have been read back from storage.
        BESetting::ResetStatics();
        InputState::Get().Reset();
        FlowTest::Restart();
        Start();
    }
    static GameObject* At(const std::string& path) { return GameObject::Find(path); }
    void TapOn(GameObject* go) {
        ASSERT_NE(go, nullptr);
        // The press goes to the middle of the object's screen rectangle, so the target has to be
        // in view there. Press and release each get their own step, so the game sees them in
        // separate updates.
        Vec2 p = ui::RectOf(go)->GetScreenRect().center();
        inject::Press(p);
        Step();
        inject::Release(p);
        Step();
    }
    void Back() {
        inject::Back();
        Step();
    }
    bool MusicPlaying() { return audioManager::ins->Find("musicTown")->source->isPlaying(); }
};

TEST_F(TownInterfaceTest, FreshInstallStoresTheDefaultsAndShowsBothSwitchesOff) {
    Start();
    EXPECT_TRUE(BESetting::bFirstRun);
    // The fallback of -1 tells a key that was never stored from one stored as 0, which matters for
    // StageRunCount below.
    EXPECT_EQ(PlayerPrefs::GetInt("MusicVolume", -1), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("SoundVolume", -1), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("StageRunCount", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("ShowInstruction", -1), 100);
    TapOn(At("ScreenButtons/ButtonOption"));
    EXPECT_TRUE(UIOption::instance->isShowing());
    // The switches work in reverse: on means muted. With both volumes at 100 they therefore show
    // off.
    EXPECT_FALSE(UIOption::instance->uiMusicToggle->isOn());
    EXPECT_FALSE(UIOption::instance->uiSoundToggle->isOn());
}

TEST_F(TownInterfaceTest, MusicOffStopsTheMusicAtOnceAndSurvivesARestart) {
    Start();
    Run(1.5f);  // the town music starts a second in
    ASSERT_TRUE(MusicPlaying());
    // Sounds are compared with a count taken just before the tap, so earlier plays do not matter.
    const int clicks = Plays("uiClick");
    TapOn(At("ScreenButtons/ButtonOption"));
    EXPECT_EQ(Plays("uiClick"), clicks + 1) << "the button clicks; opening the dialog does not";
    Run(0.5f);
    TapOn(UIOption::instance->uiMusicToggle->gameObject());
    EXPECT_TRUE(UIOption::instance->uiMusicToggle->isOn());
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ(BESetting::MusicVolume, 0);

    RestartGame();
    Run(1.5f);
    EXPECT_EQ(BESetting::MusicVolume, 0);
    EXPECT_FALSE(MusicPlaying());
    const int tunes = Plays("musicTown");
    TapOn(At("ScreenButtons/ButtonOption"));
    Run(0.5f);
    EXPECT_TRUE(UIOption::instance->uiMusicToggle->isOn()) << "the stored state is shown";
    EXPECT_EQ(Plays("musicTown"), tunes) << "opening the options does not restart the music";
    // The switch came up on, so this tap turns it off, which brings the music back and stores 100
    // again.
    TapOn(UIOption::instance->uiMusicToggle->gameObject());
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(PlayerPrefs::GetInt("MusicVolume", -1), 100);
}

TEST_F(TownInterfaceTest, SoundOffIsStoredAndSilencesEffects) {
    Start();
    TapOn(At("ScreenButtons/ButtonOption"));
    Run(0.5f);
    TapOn(UIOption::instance->uiSoundToggle->gameObject());
    EXPECT_EQ(PlayerPrefs::GetInt("SoundVolume", -1), 0);
    const int clicks = Plays("uiClick");
    Back();  // the back key closes the options
    Run(0.5f);
    EXPECT_FALSE(UIOption::instance->gameObject()->activeSelf());
    TapOn(At("ScreenButtons/ButtonOption"));
    // The count was taken after muting, so the click of this button must not add to it.
    EXPECT_EQ(Plays("uiClick"), clicks);
}

TEST_F(TownInterfaceTest, TheOptionsCloseOnTheBackKeyEvenUnderAMessageBox) {
    Start();
    TapOn(At("ScreenButtons/ButtonOption"));
    Run(0.5f);
    UIDialogMessage::Show("Note", "ok");
    Back();
    // A single press has to close both the options and the message box above them.
    EXPECT_FALSE(UIOption::instance->isShowing());
    EXPECT_FALSE(UIDialogMessage::isModalShow);
}

TEST_F(TownInterfaceTest, TheStorageBubbleShowsTheCapacityForFourSecondsAfterTheLastTap) {
    Start();
    GameObject* bubble = At("PanelOverlay/StorageInfo")->FindChild("Bubble");
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->activeSelf());
    TapOn(At("LabelGold"));
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_EQ(bubble->FindChild("Text")->GetComponent<Text>()->text(),
              culture::Thousands(SceneTown::Gold.Max()));
    // Both storages hold 1,000 in a new town: the icon says which one the bubble is about.
    const Image* icon = bubble->FindChild("Icon")->GetComponent<Image>();
    EXPECT_EQ(icon->sprite(), TBDatabase::GetPayDefIcon(0));
    Run(3);
    TapOn(At("LabelElixir"));
    EXPECT_EQ(icon->sprite(), TBDatabase::GetPayDefIcon(1));
    // That is 6.5 seconds after the Gold tap but only 3.5 after the Elixir tap, so a timer that
    // was not restarted would have hidden the bubble by now. One more second makes 4.5 and passes
    // the limit.
    Run(3.5f);
    EXPECT_TRUE(bubble->activeSelf()) << "the second tap restarted the four seconds";
    Run(1);
    EXPECT_FALSE(bubble->activeSelf());
}

TEST_F(TownInterfaceTest, TheBackKeyAsksBeforeLeavingAndLeavingSavesFirst) {
    Start();
    Run(2);
    // With the options open the back key closes them and asks nothing in the same press.
    TapOn(At("ScreenButtons/ButtonOption"));
    Run(0.5f);
    Back();
    EXPECT_FALSE(UIDialogMessage::InShowing);
    Run(0.5f);

    Back();
    ASSERT_TRUE(UIDialogMessage::InShowing);
    EXPECT_EQ(UIDialogMessage::instance->Title->text(), "Leave");
    Run(0.5f);
    TapOn(UIDialogMessage::instance->answerButtons()[1]->gameObject());  // "No"
    EXPECT_FALSE(engine_->quitRequested());
    Run(0.5f);

    // The amount is changed only in the running game, so finding 777 in the file shows that
    // answering "Yes" wrote it.
    SceneTown::Gold.ChangeTo(777);
    Back();
    Run(0.5f);
    TapOn(UIDialogMessage::instance->answerButtons()[0]->gameObject());  // "Yes"
    EXPECT_TRUE(engine_->quitRequested());
    EXPECT_NE(ReadFile(ConfigPath()).find("<Gold value=\"777\""), std::string::npos)
        << "the town was saved before leaving";
}

TEST_F(TownInterfaceTest, CaptionsComeFromTheLanguageFiles) {
    Localisation::SetDeviceLanguage(SystemLanguage::Persian);
    // The language is set and the loaded table dropped before Start, so the town's captions are
    // built from the Persian texts.
    Localisation::ForgetTable();
    Start();
    EXPECT_EQ(At("PanelOverlay/LabelExp/Caption")->GetComponent<Text>()->text(),
              Localisation::GetString("hud_experience"));
    // A literal is used here because the comparison above would also hold if caption and lookup
    // both fell back to English.
    EXPECT_EQ(At("PanelOverlay/LabelHouse/Caption")->GetComponent<Text>()->text(), "سازندگان");
    EXPECT_NE(At("PanelOverlay/LabelExp/Caption")->GetComponent<Text>()->text(), "Experience");
}

}  // namespace
}  // namespace hw
