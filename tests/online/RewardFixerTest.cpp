// The Gem bonus of a won battle reaches the town once: 0.4 s after the town is live, saved with
// the town, the key cleared; whatever moment the game is killed at, the Gems are neither lost
// nor paid twice. What does not read as a bonus pays nothing and is cleared.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "definitions/PrefKeys.h"
#include "online/RewardFixer.h"
#include "platform/core/GameObject.h"
#include "platform/io/PlayerPrefs.h"
#include "support/TownFixture.h"

using namespace hw;

namespace {

class RewardFixerTest : public test::TownTest {
  protected:
    void SetUp() override {
        TownTest::SetUp();
        WriteTown();
    }

    // The town file as it was before the battle's Gems.
    void WriteTown() {
        WriteFile(ConfigPath(), R"(<?xml version="1.0" encoding="utf-8"?>
<Map>
  <ConfigVersion value="1" />
  <Time value="6/1/2024 12:00:00 PM" />
  <ExpTotal value="0" />
  <Gem value="300" />
  <Gold value="500" />
  <Elixir value="500" />
  <Building Type="0" Level="1" TilePosX="14" TilePosY="14" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0" />
</Map>
)");
    }

    // A start of the game: the town live, then `seconds` of frames.
    void Enter(float seconds, int stopAfter = 3) {
        ASSERT_TRUE(StartTown({true}));
        GameObject* go = GameObject::Find("RewardFixer");
        ASSERT_NE(go, nullptr);
        go->GetComponent<RewardFixer>()->steps = stopAfter;
        Step(0.05f, static_cast<int>(seconds / 0.05f + 0.5f));
    }

    double GemsInFile() {
        const std::string file = ReadFile(ConfigPath());
        const std::size_t at = file.find("<Gem value=\"");
        return at == std::string::npos ? -1 : std::stod(file.substr(at + 12));
    }
};

TEST_F(RewardFixerTest, PaysTheStoredBonusOnceAfterTheDelay) {
    prefs::AddGem.Set(7);
    PlayerPrefs::Save();
    Enter(0.35f);
    EXPECT_EQ(SceneTown::Gem.Target(), 300) << "not before 0.4 s";
    Step(0.05f, 2);
    EXPECT_EQ(SceneTown::Gem.Target(), 307);
    EXPECT_EQ(GemsInFile(), 307) << "the reward saves the town";
    EXPECT_EQ(prefs::AddGem.Get(-1), 0);
    EXPECT_FALSE(prefs::AddGemPayout.Has());

    Restart();  // entering again adds nothing
    Enter(2);
    EXPECT_EQ(SceneTown::Gem.Target(), 307);
    EXPECT_EQ(GemsInFile(), 307);
}

TEST_F(RewardFixerTest, ABonusThatIsNoneNegativeOrUnreadablePaysNothingAndIsCleared) {
    const std::function<void()> stored[] = {
        [] { prefs::AddGem.Set(0); },
        [] { prefs::AddGem.Set(-5); },
        [] { PlayerPrefs::SetString("AddGem", "seven"); },
        [] { PlayerPrefs::SetFloat("AddGem", 7.5f); },
    };
    for (std::size_t i = 0; i < std::size(stored); ++i) {
        SCOPED_TRACE(i);
        stored[i]();
        PlayerPrefs::Save();
        Enter(1);
        EXPECT_EQ(SceneTown::Gem.Target(), 300);
        EXPECT_EQ(prefs::AddGem.Get(-1), 0) << "cleared, as a whole number";
        Restart();
        EXPECT_EQ(prefs::AddGem.Get(-1), 0) << "and the clearing is on disk";
    }
}

TEST_F(RewardFixerTest, AKillBetweenAnyTwoStepsNeitherDoublesNorLosesTheGems) {
    // After the payout's number is stored; after the town is written; after the keys are gone.
    for (int stopAfter = 1; stopAfter <= 3; ++stopAfter) {
        SCOPED_TRACE(stopAfter);
        Restart();
        PlayerPrefs::DeleteAll();
        prefs::AddGem.Set(7);
        PlayerPrefs::Save();
        WriteTown();
        Enter(0.5f, stopAfter);
        Restart();  // killed: what is not on disk is gone
        Enter(1);
        EXPECT_EQ(SceneTown::Gem.Target(), 307);
        EXPECT_EQ(GemsInFile(), 307);
        EXPECT_EQ(prefs::AddGem.Get(-1), 0);
        EXPECT_FALSE(prefs::AddGemPayout.Has());
        Restart();
        Enter(1);
        EXPECT_EQ(SceneTown::Gem.Target(), 307) << "a third start";
    }
}

}  // namespace
