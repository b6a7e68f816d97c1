// The way through the scenes with fixed frame times: the loading screen, the logo screen, and
// the cloud fade between town and battle.
#include <gtest/gtest.h>

#include "flow/FlowFixture.h"
#include "flow/SceneIntro.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/host/AppHost.h"
#include "platform/ui/Builders.h"

namespace hw::test {
namespace {

// The helpers go through `loadscene::ins` without a null check, so they suit only a running scene
// that has one, as Town and Battle do. They read it afresh on each call, so after a scene change
// they answer for the new scene.
class SceneFlowTest : public FlowTest {
  protected:
    static std::string Active() { return SceneManager::activeSceneName(); }
    static GameObject* Find(const char* name) { return GameObject::Find(name); }
    // The running scene's interface and cloud cover.
    static bool UiShown() { return loadscene::ins->interfaceShown(); }
    static bool CloudsShown() { return loadscene::ins->cloudAnim->activeInHierarchy(); }
    static float CloudAlpha() {
        return loadscene::ins->cloudAnim->GetComponent<CanvasGroup>()->alpha;
    }
    // Gives an empty text once the loading screen and its label are gone.
    static std::string LoadText() {
        GameObject* go = Find("Canvas/Percent");
        return go ? go->GetComponent<Text>()->text() : "";
    }
};

TEST_F(SceneFlowTest, TheLoadingScreenShowsItsProgressAndOpensTheLogoScreen) {
    SceneManager::LoadScene(0);
    ASSERT_EQ(Active(), "Loading");
    Step(0.1f, 4);
    EXPECT_EQ(LoadText(), "0%") << "the load starts after half a second";
    std::vector<std::string> seen;
    // The scene is checked again after the step because that frame may open the logo screen, where
    // the text would be empty and `back()` or `stoi` below would fail. Only changes are kept, and
    // twenty frames bound the wait.
    for (int i = 0; i < 20 && Active() == "Loading"; ++i) {
        Step(0.1f);
        if (Active() == "Loading" && (seen.empty() || seen.back() != LoadText()))
            seen.push_back(LoadText());
    }
    EXPECT_EQ(Active(), "Logo");
    ASSERT_GE(seen.size(), 2u) << "the text follows the progress";
    for (const std::string& t : seen) EXPECT_EQ(t.back(), '%') << t;
    // `stoi` stops at the percent sign, so "0%" compares as 0.
    EXPECT_LT(std::stoi(seen.front()), std::stoi(seen.back()));
}

TEST_F(SceneFlowTest, TheLoadingScreenLoadsTheSceneItWasAskedFor) {
    struct Case {
        // A build index. 0, the loading screen itself, and 99, which no scene has, both fall back
        // to the logo screen.
        int gotoscene;
        const char* opens;
    } cases[] = {{1, "Logo"}, {3, "Battle"}, {0, "Logo"}, {99, "Logo"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gotoscene);
        levelLoader::gotoscene = c.gotoscene;
        LogCapture log;
        SceneManager::LoadScene(0);
        // 1.2 s is enough for the wait and the load, yet well short of the 3 s after which the
        // logo screen would move on.
        Step(0.1f, 12);
        EXPECT_EQ(Active(), c.opens);
    }
}

TEST_F(SceneFlowTest, RestartingThroughTheLoadingScreenCarriesTheRequestedScene) {
    SceneManager::LoadScene(0);
    levelLoader* loader = Find("levelLoader")->GetComponent<levelLoader>();
    // 0.2 s in, the first load has not started yet, so the new request must replace the scene it
    // would have opened.
    Step(0.1f, 2);
    loader->loadscene(SceneManager::BuildIndexOf("Battle"));
    EXPECT_EQ(LoadText(), "0%");
    Step(0.1f, 20);
    EXPECT_EQ(Active(), "Battle");
}

TEST_F(SceneFlowTest, TheLogoScreenMovesOnOnceThreeSecondsOld) {
    // Frame times that add up to exactly 3.0 s must not hang the screen.
    struct Case {
        // Steps such as 0.25 s add up exactly: 11 frames make 2.75 s, 12 make 3.0 s. Sums of 0.1 s
        // or 1/60 s may round to either side of 3 s, so the frame in between (the 30th or 180th)
        // is left unchecked.
        float dt;
        int stillLogo, town;  // frames after which it still shows, and after which the town does
    } cases[] = {{0.25f, 11, 12}, {0.5f, 5, 6},   {1.0f, 2, 3},
                 {3.0f, 0, 1},    {0.1f, 29, 31}, {1.0f / 60, 179, 181}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        SceneManager::LoadScene("Logo");
        Step(c.dt, c.stillLogo);
        EXPECT_EQ(Active(), "Logo");
        Step(c.dt, c.town - c.stillLogo);
        EXPECT_EQ(Active(), "Town");
    }
}

TEST_F(SceneFlowTest, TheLogoFadesInOverTheSecondSecond) {
    SceneManager::LoadScene("Logo");
    CanvasGroup* logo = Find("Canvas/Logo")->GetComponent<CanvasGroup>();
    // The alpha is the scene's age less one second, held between 0 and 1: entry 5 is read at 1.25
    // s and gives 0.25, entry 8 at 2.0 s gives 1. The last step ends at 2.75 s, so the logo screen
    // is still there and `logo` stays valid.
    const float expected[] = {0, 0, 0, 0, 0, 0.25f, 0.5f, 0.75f, 1, 1, 1};  // every 0.25 s
    for (float alpha : expected) {
        EXPECT_FLOAT_EQ(logo->alpha, alpha);
        Step(0.25f);
    }
}

TEST_F(SceneFlowTest, ADirectStartShowsTheTownWithoutClouds) {
    SceneManager::LoadScene("Town");
    Step();
    EXPECT_TRUE(UiShown());
    EXPECT_FALSE(CloudsShown());
    EXPECT_FALSE(loadscene::ins->arrivedByFade());
}

TEST_F(SceneFlowTest, TheCloudsCoverInSixTenthsAndTheBattleOpensUnderThem) {
    SceneManager::LoadScene("Town");
    Step();
    loadscene::LoadWithFade("Battle");
    EXPECT_FALSE(UiShown()) << "the interface goes at once";
    EXPECT_TRUE(CloudsShown());
    Step(0.1f, 3);
    // Wide bounds at 0.3 s, half way through the cover: the clouds must be partly in, but the
    // exact curve is left free.
    EXPECT_GT(CloudAlpha(), 0.2f);
    EXPECT_LT(CloudAlpha(), 0.9f);
    Step(0.1f, 2);
    EXPECT_EQ(Active(), "Town") << "0.5 s";
    Step(0.1f);
    ASSERT_EQ(Active(), "Battle") << "0.6 s";

    // The battle opens covered; the clouds part and the interface returns after 1.4 s.
    EXPECT_TRUE(loadscene::ins->arrivedByFade());
    // From here the helpers read the battle's own `loadscene`, no longer the town's.
    EXPECT_FALSE(UiShown());
    EXPECT_FLOAT_EQ(CloudAlpha(), 1);
    Step(0.1f, 13);
    EXPECT_FALSE(UiShown()) << "1.3 s";
    EXPECT_GT(CloudAlpha(), 0);
    Step(0.1f);
    EXPECT_TRUE(UiShown()) << "1.4 s";
    // The clouds get one more frame to switch off after the interface returns.
    Step(0.1f);
    EXPECT_FALSE(CloudsShown());
}

TEST_F(SceneFlowTest, TheBattleLeadsBackToTheTownByButtonOrBackKey) {
    for (bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "button" : "back key");
        // A direct load opens the battle uncovered, so the second round does not inherit the fade
        // of the first.
        SceneManager::LoadScene("Battle");
        Step();
        if (byButton) {
            // The tap point comes from the laid-out button, so moving the button does not break
            // the test.
            Tap(ui::RectOf(Find("PanelOverlay/Leave"))->GetScreenRect().center());
        } else {
            inject::Back();
            Step();
        }
        // Six steps of 0.1 s complete the 0.6 s cover; the fourteen further down complete the 1.4
        // s clear.
        Step(0.1f, 6);
        ASSERT_EQ(Active(), "Town");
        EXPECT_FALSE(UiShown()) << "the town opens under the clouds";
        Step(0.1f, 14);
        EXPECT_TRUE(UiShown());
    }
}

TEST_F(SceneFlowTest, LeavingWhileTheCloudsStillPartCoversAgainAndKeepsTheInterfaceHidden) {
    SceneManager::LoadScene("Town");
    Step();
    loadscene::LoadWithFade("Battle");
    Step(0.1f, 6);
    ASSERT_EQ(Active(), "Battle");
    Step(0.1f, 10);  // 1.0 s into the 1.4 s clear, the back key leads back to the town
    inject::Back();
    Step(0.1f);
    // The steps reach 1.2 to 1.5 s after the battle opened. The first clear would have ended at
    // 1.4 s, in the third round, and must no longer switch off the clouds or bring back the
    // interface.
    for (int i = 0; i < 4 && Active() == "Battle"; ++i) {
        Step(0.1f);  // past the moment the first clear would have ended
        EXPECT_TRUE(CloudsShown()) << i;
        EXPECT_FALSE(UiShown()) << i;
    }
    // These two frames bring the second cover past its 0.6 s.
    Step(0.1f, 2);
    EXPECT_EQ(Active(), "Town");
}

TEST_F(SceneFlowTest, TheFirstRequestedSceneLoadsAndLaterRequestsDuringTheCoverAreIgnored) {
    SceneManager::LoadScene("Town");
    Step();
    loadscene::LoadWithFade("Battle");
    loadscene::LoadWithFade("Logo");  // the same frame
    Step(0.1f, 3);
    loadscene::LoadWithFade("Loading");  // half way
    Step(0.1f, 3);
    EXPECT_EQ(Active(), "Battle");
    // 2.0 s outlasts the 1.4 s clear, so an ignored request that had merely been queued would show
    // up here.
    Step(0.1f, 20);
    EXPECT_EQ(Active(), "Battle");
}

TEST_F(SceneFlowTest, AnUnknownSceneClearsTheCloudsAgainInsteadOfLeavingThePlayerCovered) {
    SceneManager::LoadScene("Town");
    Step();
    LogCapture log;
    loadscene::LoadWithFade("Nowhere");
    Step(0.1f, 6);
    EXPECT_EQ(Active(), "Town");
    EXPECT_TRUE(log.Contains("no scene 'Nowhere'"));
    // The failed load is followed by the usual 1.4 s clear, in the same town scene.
    Step(0.1f, 15);
    EXPECT_TRUE(UiShown());
    EXPECT_FALSE(CloudsShown());
    // The failed fade must also end its hold on new requests, or this one would be ignored like
    // those made during a cover.
    loadscene::LoadWithFade("Battle");  // and a later fade still works
    Step(0.1f, 6);
    EXPECT_EQ(Active(), "Battle");
}

TEST_F(SceneFlowTest, APlayersStartOpensTheLoadingScreenAndOtherRunsTheTown) {
    struct Case {
        const char* what;
        AppOptions options;
        const char* scene;
    } cases[] = {
        {"window", {}, ""},
        {"frames", {.frames = 10}, "Town"},
        {"screenshot", {.frames = 5, .screenshot = "a.png"}, "Town"},
        {"script in the window", {.input = "a.txt"}, "Town"},
    };
    // An empty name stands for the player's start. A frame limit, a screenshot or an input script
    // each names the town instead, so such runs skip the loading and logo screens.
    for (const Case& c : cases) EXPECT_EQ(StartScene(c.options), c.scene) << c.what;
}

}  // namespace
}  // namespace hw::test
