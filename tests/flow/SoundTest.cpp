/*
 * Plays sounds on a silent device and judges them by the number of starts counted in `audio_`, or
 * by whether a clip's source is still playing. Most tests first call `Manager()`, because the
 * static `play` and `stop` do nothing until an `audioManager` exists. Time passes only through
 * `Step` and `Run`, which carry delayed starts and the throttle on repeated effects forward. The
 * later tests reach the manager indirectly, through `JobHooks`, components and the town's ground.
 */
#include <gtest/gtest.h>

#include "flow/FlowFixture.h"
#include "flow/PlayAudioOnEnable.h"
#include "flow/audioManager.h"
#include "flow/backmusic.h"
#include "platform/core/GameObject.h"

namespace hw::test {
namespace {

class SoundTest : public FlowTest {
  protected:
    // Runs one frame after creating the manager, so that it has been through a first update before
    // a test plays anything.
    audioManager* Manager() {
        audioManager* m = audioManager::CreateInScene();
        Step();
        return m;
    }
};

struct SwitchCase {
    const char* what;
    bool music, sound;
    const char* name;
    float delay;
    int plays;  // starts once the delay (if any) has run out
};

TEST_F(SoundTest, TheSwitchesDecideWhatPlays) {
    const SwitchCase cases[] = {
        {"effect, sound on", true, true, "uiClick", 0, 1},
        {"effect, sound off", true, false, "uiClick", 0, 0},
        {"effect ignores the music switch", false, true, "uiClick", 0, 1},
        {"music, music on", true, true, "musicTown", 0, 1},
        {"music, music off", false, true, "musicTown", 0, 0},
        {"music ignores the sound switch", true, false, "musicTown", 0, 1},
        {"delayed victory tune, music on", true, true, "musicVictory", 1, 1},
        {"delayed victory tune, music off", false, true, "musicVictory", 1, 0},
        {"delayed defeat tune, music off", false, false, "musicDefeat", 1, 0},
        {"a name no entry has", true, true, "noSuchSound", 0, 0},
    };
    Manager();
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetSwitches(c.music, c.sound);
        // Counts the starts of all clips, so a wrong sound is noticed as well as a missing one.
        const int before = audio_->totalPlays();
        audioManager::play(c.name, c.delay);
        if (c.delay > 0) {
            // For a delay of 1 s this stops at 0.9 s; the run below goes on to 2.1 s.
            Run(c.delay - 0.1f);
            EXPECT_EQ(audio_->totalPlays(), before) << "started before its delay";
        }
        // Without a delay this is 0.2 s, which also outlasts the throttle, so the next case may
        // play the same effect again.
        Run(c.delay + 0.2f);
        EXPECT_EQ(audio_->totalPlays() - before, c.plays);
        // Ends music that would otherwise play on into the next case.
        audioManager::stop(c.name);
    }
}

TEST_F(SoundTest, ABurstOfOneEffectWithinAFiftiethPlaysOnce) {
    Manager();
    for (int i = 0; i < 10; ++i) audioManager::play("landing1");
    audioManager::play("landing2");  // another effect is not held back
    EXPECT_EQ(Plays("landing1"), 1);
    EXPECT_EQ(Plays("landing2"), 1);
    // The limit lies between 0.04 and 0.06 s and counts from the last play that really started.
    // Had the refused play at 0.04 s restarted it, the one at 0.06 s would come only 0.02 s later
    // and be refused too.
    Step(0.04f);
    audioManager::play("landing1");
    EXPECT_EQ(Plays("landing1"), 1) << "0.04 s after the last play";
    Step(0.02f);
    audioManager::play("landing1");
    EXPECT_EQ(Plays("landing1"), 2) << "0.06 s after the last play";
}

TEST_F(SoundTest, TheThrottleRunsOnRealTimeSoAnAlmostStoppedGameStillClicks) {
    Manager();
    engine_->time().timeScale = 0.01f;  // behind the battle's result dialog
    audioManager::play("uiClick");
    // At this time scale 0.2 s of real time is only 0.002 s of game time, in which a throttle on
    // game time would still refuse the second click.
    Step(0.2f);
    audioManager::play("uiClick");
    EXPECT_EQ(Plays("uiClick"), 2);
}

TEST_F(SoundTest, StopEndsMusicButNotEffects) {
    audioManager* m = Manager();
    audioManager::play("musicTown");
    audioManager::play("collect");
    audioManager::stop("musicTown");
    audioManager::stop("collect");
    // The play counts cannot show this, since they count starts and do not fall when a clip stops.
    EXPECT_FALSE(m->Find("musicTown")->source->isPlaying());
    EXPECT_TRUE(m->Find("collect")->source->isPlaying());
}

TEST_F(SoundTest, WithoutAManagerEveryCallIsANoOp) {
    ASSERT_EQ(audioManager::ins, nullptr);
    audioManager::play("uiClick");
    audioManager::play("musicVictory", 1);
    audioManager::stop("musicTown");
    JobHooks::Play("collect");
    // Long enough for the tune delayed by 1 s to have started, had it been accepted.
    Run(1.5f);
    EXPECT_EQ(audio_->totalPlays(), 0);
}

TEST_F(SoundTest, ASecondManagerInTheSceneRemovesItselfAndTheFirstKeepsPlaying) {
    audioManager* first = Manager();
    GameObject* extra = GameObject::Create("another");
    extra->AddComponent<audioManager>()->sounds = audioManager::GameSounds();
    // The second manager removes its whole object in this frame, so `extra` must not be used
    // afterwards.
    Step();
    EXPECT_EQ(audioManager::ins, first);
    EXPECT_EQ(GameObject::Find("another"), nullptr);
    JobHooks::Play("collect");  // the town's sounds go through the manager
    EXPECT_EQ(Plays("collect"), 1);
}

TEST_F(SoundTest, PlayAudioOnEnableFollowsItsObject) {
    audioManager* m = Manager();
    GameObject* go = GameObject::Create("jingle");
    // The object stays inactive until `SoundName` is set, because the sound starts inside
    // `SetActive(true)`, without waiting for a frame.
    go->SetActive(false);
    auto* onEnable = go->AddComponent<PlayAudioOnEnable>();
    onEnable->SoundName = "musicBattle";
    go->SetActive(true);
    EXPECT_EQ(Plays("musicBattle"), 1);
    go->SetActive(false);
    EXPECT_FALSE(m->Find("musicBattle")->source->isPlaying());
}

TEST_F(SoundTest, BackgroundMusicStartsOneSecondAfterItsObjectStarts) {
    for (bool music : {true, false}) {
        SCOPED_TRACE(music ? "music on" : "music off");
        // Gives each round a new audio system with its counts at zero. The manager must be created
        // after it, in the fresh scene.
        Restart();
        SetSwitches(music, true);
        Manager();
        GameObject::Create("music")->AddComponent<backmusic>()->playName = "musicBattle";
        Run(0.9f);
        EXPECT_EQ(Plays("musicBattle"), 0);
        Run(0.2f);
        EXPECT_EQ(Plays("musicBattle"), music ? 1 : 0);
    }
}

TEST_F(SoundTest, TheTownPlaysItsMusicAndTheGroundItsSelectionAndLandingSounds) {
    StartTown();
    // The town's music waits 1 s before it starts.
    Run(1.1f);
    EXPECT_EQ(Plays("musicTown"), 1);

    Building* hall = Of(0).front();
    ASSERT_FALSE(Of(10).empty()) << "a new town has scenery";
    Building* scenery = Of(10).front();
    // Differences are compared, since the town may already have played these sounds while
    // starting.
    const int selects = Plays("buildingSelect"), lands = Plays("buildingLand");
    Ground().BuildingSelect(hall);
    EXPECT_EQ(Plays("buildingSelect"), selects + 1);
    Step(0.1f);
    Ground().BuildingLand();
    EXPECT_EQ(Plays("buildingLand"), lands + 1);
    // Without this pause the throttle would swallow the second landing sound, which is the same
    // clip as the one just played.
    Step(0.1f);
    Ground().BuildingSelect(scenery);  // scenery sounds like being set down
    EXPECT_EQ(Plays("buildingLand"), lands + 2);
}

}  // namespace
}  // namespace hw::test
