// The hand-over from a battle to the town: a kill at any moment of the end neither loses nor
// doubles the loot, medals and losses; a town file that does not read is never written.
#include <gtest/gtest.h>

#include "battle/BattleHandOver.h"
#include "definitions/PrefKeys.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"
#include "support/TownFixture.h"
#include "town/TownSave.h"

using namespace hw;

namespace {

class HandOverTest : public test::TownTest {
  protected:
    static std::string Town() {
        return R"(<?xml version="1.0" encoding="utf-8"?>
<Map>
  <ConfigVersion value="1" />
  <Time value="6/1/2024 12:00:00 PM" />
  <ExpTotal value="160" />
  <Gem value="321" />
  <Gold value="1000" />
  <Elixir value="800" />
  <Shield value="0" />
  <emtiyaz value="40" />
  <Building Type="0" Level="1" TilePosX="14" TilePosY="14" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0" />
  <Building Type="5" Level="3" TilePosX="2" TilePosY="3" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0" />
  <Building Type="8" Level="1" TilePosX="20" TilePosY="20" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0">
    <Unit value="3,1,0,0,0,0,0,0,0,2" />
  </Building>
  <Building Type="8" Level="1" TilePosX="20" TilePosY="26" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0">
    <Unit value="2,0,0,0,0,0,0,0,0,0" />
  </Building>
</Map>
)";
    }

    // The battle's side runs in a program of its own: the database, no town scene.
    void StartBattleProgram() {
        Restart();
        ASSERT_NE(TBDatabase::CreateInScene(), nullptr);
    }

    struct Seen {
        double gold, elixir, medals;
        int spearmen1, spearmen2, colossi;
    };
    Seen LoadTown() {
        Restart();  // a kill: what was not flushed is gone
        EXPECT_TRUE(StartTown());
        Seen s{SceneTown::Gold.Target(),  SceneTown::Elixir.Target(), SceneTown::emtiyaz.Target(),
               Of(8)[0]->GetUnitCount(0), Of(8)[1]->GetUnitCount(0),  Of(8)[0]->GetUnitCount(9)};
        Step(0.5f, 3);  // the town saves a second after loading
        return s;
    }
};

}  // namespace

TEST_F(HandOverTest, AKillAtEachStepOfTheEndAppliesTheResultOnce) {
    BattleResult tick{5, 100, 50, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "7@1"};
    BattleResult final{11, 300, 120, {4, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "7@1"};
    for (int steps = 0; steps <= 3; ++steps) {
        SCOPED_TRACE(testing::Message() << "killed after step " << steps);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        WriteFile(ConfigPath(), Town());
        StartBattleProgram();
        BattleHandOver::WriteRecord(tick);  // the last 5 s tick
        BattleHandOver::Finish(final, docs_, "Config.xml", false, SceneTown::FileLimits(nullptr),
                               steps);
        const BattleResult& r = steps == 0 ? tick : final;
        Seen first = LoadTown();
        EXPECT_EQ(first.gold, 1000 + r.gold);
        EXPECT_EQ(first.elixir, 800 + r.elixir);
        EXPECT_EQ(first.medals, 40 + r.medals);
        // Losses come off the first camp first, then the next.
        EXPECT_EQ(first.spearmen1, std::max(0, 3 - r.losses[0]));
        EXPECT_EQ(first.spearmen2, 2 - std::max(0, r.losses[0] - 3));
        EXPECT_EQ(first.colossi, 2 - r.losses[9]);
        EXPECT_FALSE(prefs::gameKilled.Has());
        // And again: nothing more changes.
        Seen second = LoadTown();
        EXPECT_EQ(second.gold, first.gold);
        EXPECT_EQ(second.medals, first.medals);
        EXPECT_EQ(second.spearmen2, first.spearmen2);
    }
}

TEST_F(HandOverTest, ATownFileThatDoesNotReadIsNotWrittenAndTheRecordWaits) {
    const std::string broken = "<Map><Gold value=\"1000\"/><Building Type=\"0\"";
    WriteFile(ConfigPath(), broken);
    StartBattleProgram();
    BattleResult r{11, 300, 120, {}, "9@2"};
    EXPECT_EQ(BattleHandOver::Finish(r, docs_, "Config.xml", false, SceneTown::FileLimits(nullptr)),
              BattleHandOver::WriteBack::Unreadable);
    EXPECT_EQ(ReadFile(ConfigPath()), broken);
    Restart();
    EXPECT_EQ(prefs::gameKilled.Get(), "11/300/120//9@2");
}

TEST_F(HandOverTest, TheRecordNamesItsBattle) {
    EXPECT_EQ(BattleHandOver::RecordId("11/300/120//9@2"), "9@2");
    EXPECT_EQ(BattleHandOver::RecordId("7/-300/150/2,1"), "");
    BattleTally raid;
    raid.raid = true;
    raid.stake = 33;
    raid.plunderGold = 200;
    // The worst case of a raid: what is still on offer and what was taken.
    BattleResult r = BattleHandOver::Running(raid, true, 1800, 600, "x");
    EXPECT_EQ(r.RecordText(), "-22/-2000/-600//x");
    EXPECT_EQ(BattleHandOver::Running(raid, false, 1800, 600, "x").medals, 0);
}
