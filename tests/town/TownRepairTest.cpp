// Damaged and hostile town files through the real load path: one bad element costs that element
// (or that value), never the rest of the town, and what is saved afterwards reads back.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <regex>

#include "definitions/PrefKeys.h"
#include "definitions/TBDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "support/TownFixture.h"
#include "town/BETime.h"
#include "town/TownSave.h"

using namespace hw;

namespace {

class TownRepairTest : public test::TownTest {
  protected:
    // A hall, a level-3 Gold vault, a camp with troops and a barracks training two troops.
    static std::string TownText(const std::string& extra = "") {
        return R"(<?xml version="1.0" encoding="utf-8"?>
<Map>
  <ConfigVersion value="1" />
  <Time value="6/1/2024 12:00:00 PM" />
  <ExpTotal value="160" />
  <Gem value="321" />
  <Gold value="5000" />
  <Elixir value="800" />
  <Shield value="3725" />
  <emtiyaz value="40" />
  <Building Type="0" Level="1" TilePosX="14" TilePosY="14" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0" />
  <Building Type="5" Level="3" TilePosX="2" TilePosY="3" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0" />
  <Building Type="8" Level="1" TilePosX="20" TilePosY="20" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0">
    <Unit value="3,1,0,0,0,0,0,0,0,2" />
  </Building>
  <Building Type="7" Level="1" TilePosX="4" TilePosY="20" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0">
    <GenQue unitID="0" Count="2" timeLeft="500" />
  </Building>)" +
               extra + R"(
</Map>
)";
    }

    static std::string Replace(const std::string& text, const std::string& pattern,
                               const std::string& with) {
        return std::regex_replace(text, std::regex(pattern), with);
    }

    // Whatever was saved reads back as a town that needs no mending.
    void ExpectSaveReadsBack() {
        ASSERT_TRUE(Town_().SaveNow());
        TownLimits limits;
        for (int t = 0; t < TBDatabase::GetBuildingCount(); ++t)
            limits.levelsPerType.push_back(
                static_cast<int>(TBDatabase::GetBuildingType(t)->Defs.size()));
        limits.troopTypeCount = TBDatabase::GetArmyTypeCount();
        std::string error;
        EXPECT_TRUE(townfile::ReadsBack(ReadFile(ConfigPath()), false, limits, error)) << error;
    }
    SceneTown& Town_() { return test::TownTest::Town(); }
};

TEST_F(TownRepairTest, OneBadElementCostsOnlyThatElement) {
    struct Case {
        const char* what;
        std::string file;
        int vaults = 1, halls = 1;
        double gold = 5000;  // before storage capping (the vault and hall hold 7000)
        int campTroops0 = 3;
        int queued = 2;
    };
    const std::string good = TownText();
    std::string wall = R"(<Building Type="2" Level="1" TilePosX="0" TilePosY="0" />)";
    std::string manyWalls;
    for (int i = 0; i < 30000; ++i) manyWalls += wall;
    const Case cases[] = {
        {"an unknown type",
         TownText(R"(<Building Type="41" Level="1" TilePosX="9" TilePosY="9" />)")},
        {"a negative type",
         TownText(R"(<Building Type="-3" Level="1" TilePosX="9" TilePosY="9" />)")},
        {"a level past the top",
         Replace(good, "Type=\"5\" Level=\"3\"", "Type=\"5\" Level=\"99\"")},
        {"a level that is not a number",
         Replace(good, "Type=\"5\" Level=\"3\"", "Type=\"5\" Level=\"x\"")},
        {"a Time not in the en-US form",
         Replace(good, "6/1/2024 12:00:00 PM", "2024-06-01T12:00:00")},
        {"a bad boolean",
         Replace(good, "Type=\"5\" Level=\"3\" TilePosX=\"2\" TilePosY=\"3\" InUpgrade=\"False\"",
                 "Type=\"5\" Level=\"3\" TilePosX=\"2\" TilePosY=\"3\" InUpgrade=\"maybe\"")},
        {"a second town hall",
         TownText(R"(<Building Type="0" Level="1" TilePosX="26" TilePosY="2" />)")},
        {"off the grid",
         Replace(good, "TilePosX=\"2\" TilePosY=\"3\"", "TilePosX=\"1e30\" TilePosY=\"-7e9\"")},
        {"huge amounts",
         Replace(Replace(good, "<Gold value=\"5000\"", "<Gold value=\"1e300\""),
                 "<ExpTotal value=\"160\"", "<ExpTotal value=\"99999999999\""),
         1, 1, 7000},
        {"NaN Gold", Replace(good, "<Gold value=\"5000\"", "<Gold value=\"NaN\""), 1, 1, 1000},
        {"infinite production", Replace(good, "Production=\"0\"", "Production=\"Infinity\"")},
        {"a troop count that does not read", Replace(good, "3,1,0,0", "3,x,0,0")},
        {"a queue entry of an unknown troop",
         Replace(good, "<GenQue unitID=\"0\"", "<GenQue unitID=\"77\""), 1, 1, 5000, 3, 0},
        {"a queue entry with a negative count", Replace(good, "Count=\"2\"", "Count=\"-5\""), 1, 1,
         5000, 3, 0},
        {"thirty thousand walls", TownText(manyWalls)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(ConfigPath(), c.file);
        ASSERT_TRUE(StartTown());
        EXPECT_FALSE(Town_().bFirstRun);
        EXPECT_EQ(Of(0).size(), static_cast<std::size_t>(c.halls));
        EXPECT_EQ(Of(5).size(), static_cast<std::size_t>(c.vaults));
        ASSERT_EQ(Of(8).size(), 1u);
        ASSERT_EQ(Of(7).size(), 1u);
        EXPECT_EQ(Of(8)[0]->Units[0], c.campTroops0);
        EXPECT_EQ(Of(8)[0]->Units[9], 2);
        int queued = 0;
        for (const auto& q : Of(7)[0]->queUnitGen) queued += q.Count;
        EXPECT_EQ(queued, c.queued);
        EXPECT_EQ(SceneTown::Gem.Target(), 321);
        EXPECT_EQ(SceneTown::Elixir.Target(), 800);
        EXPECT_EQ(SceneTown::emtiyaz.Target(), 40);
        EXPECT_EQ(SceneTown::Gold.Target(), std::min(c.gold, SceneTown::Gold.Max()));
        for (Building* b : Of(5)) EXPECT_LE(b->Level, static_cast<int>(b->bt->Defs.size()));
        EXPECT_LE(Of(2).size(), 150u);
        // The player is told, and the file as it was is kept once.
        EXPECT_NE(Town_().loadNotice, "");
        EXPECT_EQ(ReadFile(Doc("Config.damaged.xml")), c.file);
        Restart();
        ASSERT_TRUE(StartTown());  // read again before anything was saved
        EXPECT_FALSE(FileExists(Doc("Config.damaged-2.xml")));
        ExpectSaveReadsBack();
        // Once saved, the town reads without a word.
        Restart();
        ASSERT_TRUE(StartTown());
        EXPECT_EQ(Town_().loadNotice, "");
        EXPECT_EQ(SceneTown::Gem.Target(), 321);

        Restart();
        std::filesystem::remove_all(docs_);
        Files::SetDocumentsFolder(docs_);
    }
}

TEST_F(TownRepairTest, ABadTimeCountsAsNoTimePassed) {
    WriteFile(ConfigPath(), Replace(TownText(), "6/1/2024 12:00:00 PM", "yesterday"));
    now_ = DateTime{2024, 6, 2, 12, 0, 0};
    ASSERT_TRUE(StartTown());
    EXPECT_EQ(Of(5).size(), 1u);
    EXPECT_EQ(BETime::timeAfterLastRun, 0);
    EXPECT_NEAR(Of(7)[0]->queUnitGen.front().timeLeft, 500, 1);
}

TEST_F(TownRepairTest, ValuesTheGameCouldWriteAreSavedAndReadBack) {
    WriteFile(ConfigPath(), TownText());
    ASSERT_TRUE(StartTown());
    // A town hall that is upgrading at its top level ends without a level past the top.
    Building* hall = Of(0).at(0);
    const int top = static_cast<int>(hall->bt->Defs.size());
    hall->Init(0, top);
    hall->InUpgrade = true;
    hall->UpgradeEnd();
    EXPECT_EQ(hall->Level, top);
    EXPECT_FALSE(hall->InUpgrade);
    // Experience near the integer limit saturates.
    SceneTown::ExpTotal = INT_MAX - 5;
    Town_().GainExp(1000);
    EXPECT_EQ(SceneTown::ExpTotal, INT_MAX);
    // A war cost that is not a number leaves the Gold alone.
    prefs::mineswar.Set(std::nanf(""));
    Town_().minesWarCost();
    EXPECT_FALSE(std::isnan(SceneTown::Gold.Target()));
    SceneTown::Gem.ChangeTo(std::nan(""));
    EXPECT_EQ(SceneTown::Gem.Target(), 321);
    ExpectSaveReadsBack();

    // A hall at level 0 is still the town's hall: kept in the town, saved, and read back
    // standing at level 1.
    hall->Init(0, 0);
    hall->InUpgrade = false;
    Town_().Save();
    Step();
    ASSERT_EQ(Of(0).size(), 1u);
    EXPECT_NE(ReadFile(ConfigPath()).find(R"(<Building Type="0" Level="0")"), std::string::npos);
    Restart();
    ASSERT_TRUE(StartTown());
    ASSERT_EQ(Of(0).size(), 1u);
    EXPECT_EQ(Of(0)[0]->Level, 1);
    EXPECT_EQ(Of(5).size(), 1u);
}

TEST_F(TownRepairTest, ATrainingEntryWithANegativeCountGoesInsteadOfHoldingTheFrame) {
    WriteFile(ConfigPath(), TownText());
    ASSERT_TRUE(StartTown());
    Building* yard = Of(7).at(0);
    yard->queUnitGen.clear();
    yard->UnitGenHousingSpaceTotal = 0;
    ASSERT_TRUE(yard->UnitGenAdd(1, -4));
    ASSERT_TRUE(yard->UnitGenAdd(0, 1));
    Step(100.0f);  // returns: the entry that can never train is gone
    ASSERT_EQ(yard->queUnitGen.size(), 1u);
    EXPECT_EQ(yard->queUnitGen.front().unitID, 0);
}

TEST_F(TownRepairTest, ATextThatDoesNotReadBackNeverReplacesTheFile) {
    WriteFile(ConfigPath(), TownText());
    ASSERT_TRUE(StartTown());
    const std::string before = ReadFile(ConfigPath());
    EXPECT_FALSE(Town_().WriteToSave("<Map><Gold value=\"1\"/></Map>"));  // no hall
    EXPECT_FALSE(Town_().WriteToSave("not xml"));
    EXPECT_EQ(ReadFile(ConfigPath()), before);
    // A copy from elsewhere that reads as a town replaces the file, the old one kept as backup.
    std::string error;
    const std::string copy = Replace(TownText(), "<Gem value=\"321\"", "<Gem value=\"999\"");
    EXPECT_TRUE(SceneTown::ReadsAsTown(copy, false, error)) << error;
    EXPECT_TRUE(Town_().WriteToSave(copy));
    EXPECT_EQ(ReadFile(ConfigPath()), copy);
    EXPECT_EQ(ReadFile(Doc("Config.backup.xml")), before);
    Restart();
    ASSERT_TRUE(StartTown());
    EXPECT_EQ(SceneTown::Gem.Target(), 999);
    const std::string restored = ReadFile(ConfigPath());
    // The hall gone from memory: the save is refused and the file on disk kept.
    Ground().BuildingDelete(Of(0).at(0));
    Step();
    EXPECT_FALSE(Town_().SaveNow());
    EXPECT_EQ(ReadFile(ConfigPath()), restored);
}

TEST_F(TownRepairTest, AFailedSaveIsToldOnceInTheWindowAndSavingGoesOn) {
    WriteFile(ConfigPath(), TownText());
    ASSERT_TRUE(StartTown({true}));
    GameObject* panel = GameObject::Find("PanelOverlay");
    ASSERT_NE(panel, nullptr);
    GameObject* notice = panel->FindChild("Notice");
    ASSERT_NE(notice, nullptr);
    // The disk refuses: a folder stands where the temporary file must go.
    std::filesystem::create_directory(ConfigPath() + ".tmp");
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        Town_().GainExp(1);
        Step();
    }
    EXPECT_EQ(log.Count("Your progress is not being saved"), 1);
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_NE(notice->FindChild("Text")->GetComponent<Text>()->text().find(docs_),
              std::string::npos);
    // The disk takes writes again: the next save goes through with everything.
    std::filesystem::remove(ConfigPath() + ".tmp");
    Town_().GainExp(1);
    Step();
    EXPECT_TRUE(Town_().saveNotice.empty());
    EXPECT_NE(ReadFile(ConfigPath()).find("<ExpTotal value=\"164\""), std::string::npos);
}

TEST_F(TownRepairTest, AFirstStartThatCannotBeWrittenSaysSo) {
    std::filesystem::create_directories(ConfigPath() + ".tmp");
    ASSERT_TRUE(StartTown({true}));
    EXPECT_TRUE(Town_().bFirstRun);
    GameObject* notice = GameObject::Find("PanelOverlay")->FindChild("Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_NE(notice->FindChild("Text")->GetComponent<Text>()->text().find("not being saved"),
              std::string::npos);
}

TEST_F(TownRepairTest, EveryDamagedFileIsNamedInTheNotice) {
    WriteFile(ConfigPath(), "<Map><Gold value=\"12\"></Map>");
    WriteFile(Doc("Config.backup.xml"), "<Map/>");
    ASSERT_TRUE(StartTown());
    EXPECT_TRUE(Town_().bFirstRun);
    EXPECT_NE(Town_().loadNotice.find("Config.damaged.xml"), std::string::npos);
    EXPECT_NE(Town_().loadNotice.find("Config.damaged-2.xml"), std::string::npos);
    EXPECT_EQ(ReadFile(Doc("Config.damaged-2.xml")), "<Map/>");
}

}  // namespace
