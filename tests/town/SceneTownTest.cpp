// The town controller: the new town, what a save writes and a load restores, the battle
// hand-over, and what happens to a town file that does not read.
#include <gtest/gtest.h>

#include <regex>

#include "definitions/PrefKeys.h"
#include "grid/BEGround.h"
#include "grid/BEWorkerManager.h"
#include "platform/core/GameObject.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TownFixture.h"
#include "town/BETime.h"
#include "town/TownSave.h"

using namespace hw;

namespace {

class SceneTownTest : public test::TownTest {
  protected:
    // The file without its Time line, which differs between any two saves.
    static std::string WithoutTime(const std::string& text) {
        return std::regex_replace(text, std::regex("<Time value=\"[^\"]*\" />"), "");
    }

    // A town of a level-1 hall, a level-3 Gold vault (together 7000 Gold) and an army camp.
    std::string SmallTown(const std::string& gold = "5000", const std::string& extra = "") {
        return R"(<?xml version="1.0" encoding="utf-8"?>
<Map>
  <ConfigVersion value="1" />
  <Time value="6/1/2024 12:00:00 PM" />
  <ExpTotal value="160" />
  <Gem value="321" />
  <Gold value=")" +
               gold + R"(" />
  <Elixir value="800" />
  <Shield value="3725" />
  <emtiyaz value="40" />
  <Building Type="0" Level="1" TilePosX="14" TilePosY="14" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0" />
  <Building Type="5" Level="3" TilePosX="2" TilePosY="3" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0" />
  <Building Type="8" Level="1" TilePosX="20" TilePosY="20" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0">
    <Unit value="3,1,0,0,0,0,0,0,0,2" />
  </Building>)" +
               extra + R"(
</Map>
)";
    }
};

TEST_F(SceneTownTest, FirstStartBuildsTheNewTownAndSavesIt) {
    ASSERT_TRUE(StartTown());
    EXPECT_TRUE(Town().bFirstRun);
    ASSERT_EQ(Of(0).size(), 1u);
    EXPECT_EQ(Of(0)[0]->tilePos, Vec2(14, 14));  // the hall at the origin
    ASSERT_EQ(Of(1).size(), 1u);
    EXPECT_EQ(Of(1)[0]->tilePos, Vec2(19, 15));  // the hut at world (4, 0, 0)
    std::vector<Building*> scenery = Of(10);
    ASSERT_EQ(scenery.size(), 15u);
    for (Building* b : scenery) EXPECT_TRUE(b->Landed);
    // The origin is the hall's: that piece lands on tile (0, 0) instead.
    EXPECT_EQ(scenery[0]->tilePos, Vec2(0, 0));
    EXPECT_EQ(scenery[14]->tilePos, Vec2(0, 15));  // world (−16, 0)

    EXPECT_EQ(SceneTown::Gold.Target(), 1000);
    EXPECT_EQ(SceneTown::Gold.Max(), 1000);  // the hall's storage
    EXPECT_EQ(SceneTown::Elixir.Target(), 1000);
    EXPECT_EQ(SceneTown::Gem.Target(), 500);
    EXPECT_EQ(SceneTown::ExpTotal, 0);
    EXPECT_EQ(SceneTown::Level, 1);
    const std::string file = ReadFile(ConfigPath());
    EXPECT_NE(file.find("<Gem value=\"500\" />"), std::string::npos);
}

TEST_F(SceneTownTest, TheHeadsUpDisplayShowsAndFollowsTheValues) {
    WriteFile(ConfigPath(), SmallTown());
    ASSERT_TRUE(StartTown({true}));
    auto text = [](const char* path) {
        GameObject* go = GameObject::Find(path);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text() : std::string("(missing)");
    };
    auto fill = [](const char* path) {
        GameObject* go = GameObject::Find(path);
        Image* i = go ? go->GetComponent<Image>() : nullptr;
        return i ? i->fillAmount() : -1.0f;
    };
    EXPECT_EQ(text("PanelOverlay/LabelGold/Text"), "5,000");
    EXPECT_NEAR(fill("PanelOverlay/LabelGold/Fill"), 5000.0f / 7000.0f, 1e-4f);
    EXPECT_EQ(text("PanelOverlay/LabelElixir/Text"), "800");
    EXPECT_EQ(text("PanelOverlay/LabelGem/Text"), "321");
    EXPECT_EQ(text("PanelOverlay/LabelCup/Text"), "40");
    EXPECT_EQ(text("PanelOverlay/LabelShield/Text"), "1H 2M");
    EXPECT_EQ(text("PanelOverlay/LabelExp/Level"), "3");
    EXPECT_NEAR(fill("PanelOverlay/LabelExp/Fill"), 10.0f / 150.0f, 1e-4f);
    EXPECT_EQ(text("PanelOverlay/LabelHouse/Text"), "0/0");

    SceneTown::Gold.ChangeDelta(-1500);
    Town().GainExp(140);
    Ground().BuildingAdd(1, 1, Ground().TilePosToWorldPos({26, 2}, {2, 2}));
    BEWorkerManager::instance->CreateWorker(1);
    Step();
    EXPECT_EQ(text("PanelOverlay/LabelGold/Text"), "3,500");
    EXPECT_NEAR(fill("PanelOverlay/LabelGold/Fill"), 0.5f, 1e-4f);
    EXPECT_EQ(text("PanelOverlay/LabelExp/Level"), "4");
    EXPECT_EQ(text("PanelOverlay/LabelHouse/Text"), "1/1");
    // The camera looks at the town from its fixed iso angle.
    ASSERT_NE(GameObject::Find("CameraRoot"), nullptr);
    EXPECT_NE(GameObject::FindWithTag("MainCamera"), nullptr);
}

TEST_F(SceneTownTest, SceneryRingsVisitInTheirOrderUntilTheBudgetRunsOut) {
    auto visits = SceneTown::SceneryVisits(16, 15, 8);
    const std::vector<std::pair<Vec2, bool>> expected = {
        {{0, 0}, true},   {{0, 0}, false}, {{8, 0}, true},  {{8, 8}, true},
        {{0, 8}, true},   {{-8, 0}, true}, {{-8, 8}, true}, {{-8, -8}, true},
        {{8, -8}, true},  {{0, -8}, true}, {{16, 0}, true}, {{16, 8}, true},
        {{16, 16}, true}, {{0, 16}, true}, {{8, 16}, true}, {{-16, 0}, true},
    };
    ASSERT_EQ(visits.size(), expected.size());
    for (std::size_t i = 0; i < visits.size(); ++i) {
        EXPECT_EQ(visits[i].position, expected[i].first) << i;
        EXPECT_EQ(visits[i].places, expected[i].second) << i;
    }
    // Every ring r ≥ 1 has 8·r positions.
    auto many = SceneTown::SceneryVisits(4, 1000, 1);
    EXPECT_EQ(many.size(), 2u + 8 + 16 + 24);
}

TEST_F(SceneTownTest, NewTownSaveLoadSaveGivesTheSameFileApartFromTime) {
    ASSERT_TRUE(StartTown());
    const std::string first = ReadFile(ConfigPath());
    now_ = DateTime{2024, 6, 1, 13, 0, 0};
    Restart();
    ASSERT_TRUE(StartTown());
    EXPECT_FALSE(Town().bFirstRun);
    ASSERT_EQ(Of(10).size(), 15u) << "the random scenery of the start fell due; use another seed";
    Step(0.5f, 3);  // the save one second after loading
    const std::string second = ReadFile(ConfigPath());
    EXPECT_NE(first, second);
    EXPECT_EQ(WithoutTime(first), WithoutTime(second));
    EXPECT_NE(second.find("<Time value=\"6/1/2024 1:00:00 PM\" />"), std::string::npos);
}

TEST_F(SceneTownTest, AStartThatAddsSceneryStillOpensOnTheTown) {
    ASSERT_TRUE(StartTown({true}));
    const std::size_t before = Of(10).size();
    // One start in twenty adds a piece; look for a seed whose start does.
    bool added = false;
    for (unsigned seed = 1; seed <= 200 && !added; ++seed) {
        Restart();
        Random::InitState(seed);
        ASSERT_TRUE(StartTown({true}));
        added = Of(10).size() > before;
    }
    ASSERT_TRUE(added);
    GameObject* root = GameObject::Find("CameraRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->transform().position(), Vec3(0)) << "the view is not moved onto the piece";
}

TEST_F(SceneTownTest, LoadRestoresValuesAndTheTimeThatPassed) {
    WriteFile(ConfigPath(), SmallTown());
    now_ = DateTime{2024, 6, 1, 13, 0, 0};
    ASSERT_TRUE(StartTown());
    EXPECT_EQ(SceneTown::ExpTotal, 160);
    EXPECT_EQ(SceneTown::Level, 3);  // 150 … 299
    EXPECT_EQ(SceneTown::Exp.Target(), 10);
    EXPECT_EQ(SceneTown::Gem.Target(), 321);
    EXPECT_EQ(SceneTown::Gold.Target(), 5000);
    EXPECT_EQ(SceneTown::Gold.Max(), 7000);
    EXPECT_EQ(SceneTown::Elixir.Target(), 800);
    EXPECT_EQ(SceneTown::Elixir.Max(), 1000);
    EXPECT_EQ(SceneTown::Shield.Target(), 3725);
    EXPECT_EQ(SceneTown::emtiyaz.Target(), 40);
    ASSERT_EQ(Of(5).size(), 1u);
    EXPECT_EQ(Of(5)[0]->tilePos, Vec2(2, 3));
    EXPECT_EQ(Of(8)[0]->GetUnitCount(0), 3);
    EXPECT_EQ(Of(8)[0]->GetUnitCount(9), 2);
    // The hour the game was closed is the next game step's catch-up (consumed by the clock's
    // frame after the load, the frame that ran the start).
    EXPECT_GE(BETime::deltaTime, 3600.0f);
}

TEST_F(SceneTownTest, AnUnfinishedBattleAndTheWarCostApplyOnce) {
    WriteFile(ConfigPath(), SmallTown());
    prefs::gameKilled.Set("7/-300/150/2,1,0,0,0,0,0,0,0,3");
    prefs::mineswar.Set(50);
    PlayerPrefs::Save();
    ASSERT_TRUE(StartTown());
    EXPECT_EQ(SceneTown::Gold.Target(), 4650);
    EXPECT_EQ(SceneTown::Elixir.Target(), 950);
    EXPECT_EQ(SceneTown::emtiyaz.Target(), 47);
    EXPECT_FALSE(prefs::gameKilled.Has());
    EXPECT_FALSE(prefs::mineswar.Has());
    // Losses come off the camp: 3 − 2 spearmen, 1 − 1 slinger, and 2 colossi against 3 lost.
    Building* camp = Of(8)[0];
    EXPECT_EQ(camp->GetUnitCount(0), 1);
    EXPECT_EQ(camp->GetUnitCount(1), 0);
    EXPECT_EQ(camp->GetUnitCount(9), 0);
    ASSERT_TRUE(SceneTown::casualtis);
    EXPECT_EQ((*SceneTown::casualtis)[9], 1);  // left for a further camp

    Step(0.5f, 3);  // saved a second after loading, with the keys gone
    Restart();
    ASSERT_TRUE(StartTown());
    EXPECT_EQ(SceneTown::Gold.Target(), 4650);
    EXPECT_EQ(SceneTown::emtiyaz.Target(), 47);
    EXPECT_EQ(Of(8)[0]->GetUnitCount(0), 1);
}

TEST_F(SceneTownTest, ABattleRecordStaysUntilTheTownHoldingItIsWritten) {
    WriteFile(ConfigPath(), SmallTown());
    prefs::gameKilled.Set("7/-300/150//42@1000");
    PlayerPrefs::Save();
    ASSERT_TRUE(StartTown());
    EXPECT_EQ(SceneTown::Gold.Target(), 4700);
    // Killed before the town was written: the record is still there and the file unchanged,
    // so the next start applies the result once more to the old town, not twice.
    Restart();
    ASSERT_TRUE(StartTown());
    EXPECT_EQ(SceneTown::Gold.Target(), 4700);
    EXPECT_TRUE(prefs::gameKilled.Has());
    Step(0.5f, 3);  // the town is written a second after loading; only then the record goes
    EXPECT_FALSE(prefs::gameKilled.Has());
    EXPECT_NE(ReadFile(ConfigPath()).find("<BattleResult value=\"42@1000\""), std::string::npos);
    // Were the record left behind by a kill after the write, the mark would keep it out.
    prefs::gameKilled.Set("7/-300/150//42@1000");
    PlayerPrefs::Save();
    Restart();
    ASSERT_TRUE(StartTown());
    EXPECT_EQ(SceneTown::Gold.Target(), 4700);
    EXPECT_EQ(SceneTown::emtiyaz.Target(), 47);
}

TEST_F(SceneTownTest, AHandOverThatDoesNotReadIsDropped) {
    WriteFile(ConfigPath(), SmallTown());
    prefs::gameKilled.Set("7/oops/150/");
    ASSERT_TRUE(StartTown());
    EXPECT_EQ(SceneTown::Gold.Target(), 5000);
    EXPECT_EQ(SceneTown::emtiyaz.Target(), 40);
    EXPECT_FALSE(prefs::gameKilled.Has());
}

TEST_F(SceneTownTest, SaveWritesBuildingsAsTheFileFormGivesThem) {
    WriteFile(ConfigPath(), SmallTown());
    ASSERT_TRUE(StartTown());
    BEGround& g = Ground();
    // A scenery piece being removed, a level-0 building under construction, and a purchase
    // that was never placed.
    Building* rock = g.BuildingAdd(10, 2, g.TilePosToWorldPos({6, 20}, {2, 2}));
    rock->InRemove = true;
    rock->RemoveTimeLeft = 12.5f;
    rock->stufChild = 17;
    Building* site = g.BuildingAdd(11, 0, g.TilePosToWorldPos({26, 4}, {3, 3}));
    site->InUpgrade = true;
    site->UpgradeTimeLeft = 29.25f;
    Building* bought = g.BuildingAdd(12, 0);
    Building* yard = g.BuildingAdd(7, 1, g.TilePosToWorldPos({8, 26}, {3, 3}));
    ASSERT_TRUE(yard->UnitGenAdd(2, 3));
    yard->queUnitGen.front().timeLeft = 4.5f;
    ASSERT_TRUE(rock->Landed && site->Landed && yard->Landed && !bought->OnceLanded);
    Town().SaveNow();

    const std::string file = ReadFile(ConfigPath());
    EXPECT_NE(
        file.find(
            R"(<Building Type="10" Level="2" TilePosX="6" TilePosY="20" InUpgrade="True" UpgradeCompleted="False" UpgradeTimeLeft="12.5" Production="0" stufChild="17" />)"),
        std::string::npos)
        << file;
    EXPECT_NE(
        file.find(
            R"(<Building Type="11" Level="0" TilePosX="26" TilePosY="4" InUpgrade="True" UpgradeCompleted="False" UpgradeTimeLeft="29.25" Production="0" />)"),
        std::string::npos);
    EXPECT_EQ(file.find("Type=\"12\""), std::string::npos);
    EXPECT_NE(file.find(R"(<Unit value="3,1,0,0,0,0,0,0,0,2" />)"), std::string::npos);
    EXPECT_NE(file.find(R"(<GenQue unitID="2" Count="3" timeLeft="4.5" />)"), std::string::npos);
    const char* order[] = {"<ConfigVersion", "<Time",   "<ExpTotal", "<Gem",     "<Gold",
                           "<Elixir",        "<Shield", "<emtiyaz",  "<Building"};
    std::size_t at = 0;
    for (const char* element : order) {
        std::size_t next = file.find(element);
        ASSERT_NE(next, std::string::npos) << element;
        EXPECT_GE(next, at) << element;
        at = next;
    }

    // Read back: the removal state and variant come back on the scenery piece.
    Restart();
    ASSERT_TRUE(StartTown());
    Building* back = nullptr;
    for (Building* b : Of(10))
        if (b->tilePos == Vec2(6, 20)) back = b;
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->InRemove);
    EXPECT_NEAR(back->RemoveTimeLeft, 12.5f, 0.05f);  // less the first frame, timers run
    EXPECT_EQ(back->stufChild, 17);
    EXPECT_FALSE(back->InUpgrade);
    ASSERT_EQ(Of(7).size(), 1u);
    ASSERT_EQ(Of(7)[0]->queUnitGen.size(), 1u);
    EXPECT_EQ(Of(7)[0]->queUnitGen.front().Count, 3);
    EXPECT_NEAR(Of(7)[0]->queUnitGen.front().timeLeft, 4.5f, 0.05f);
    EXPECT_EQ(Of(11)[0]->Level, 0);
    EXPECT_TRUE(Of(11)[0]->InUpgrade);
}

TEST_F(SceneTownTest, SavingWhileLoadingWritesNothing) {
    WriteFile(ConfigPath(), SmallTown());
    ASSERT_TRUE(StartTown());
    Town().SaveNow();
    const std::string before = ReadFile(ConfigPath());
    Town().InLoading = true;
    SceneTown::Gem.ChangeTo(7);
    Town().SaveNow();
    EXPECT_EQ(ReadFile(ConfigPath()), before);
}

TEST_F(SceneTownTest, ExperienceRaisesTheLevelAndSaves) {
    ASSERT_TRUE(StartTown());
    Town().GainExp(50);
    Step();  // the save runs at the end of the frame
    EXPECT_EQ(SceneTown::Level, 2);
    EXPECT_EQ(SceneTown::Exp.Target(), 0);
    EXPECT_EQ(SceneTown::Exp.Max(), 100);
    EXPECT_NE(ReadFile(ConfigPath()).find("<ExpTotal value=\"50\" />"), std::string::npos);
    // Past the end of the experience table the level holds instead of reading outside it.
    SceneTown::ExpTotal = 2000000;
    Town().UpdateExp();
    EXPECT_EQ(SceneTown::Level, 229);
}

TEST_F(SceneTownTest, PackedTownReadsBackWhenTheSwitchIsOn) {
    WriteFile(ConfigPath(), SmallTown());
    town_ = BuildTownScene({false});
    town_->UseEncryption = true;
    Step();
    Town().SaveNow();
    const std::string packed = ReadFile(ConfigPath());
    EXPECT_EQ(packed.find("<Gold"), std::string::npos);  // escaped inside the one text
    EXPECT_NE(packed.find("&lt;Gold value=\"5000\""), std::string::npos);

    Restart();
    town_ = BuildTownScene({false});
    town_->UseEncryption = true;
    Step();
    EXPECT_EQ(SceneTown::Gold.Target(), 5000);
    EXPECT_EQ(Of(5).size(), 1u);
}

// --- a town file that does not read ------------------------------------------------------

struct Damage {
    const char* what;
    std::string (*make)(const std::string& good);
};

const Damage kDamages[] = {
    {"cut short", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"another root",
     [](const std::string& good) { return std::regex_replace(good, std::regex("Map>"), "Town>"); }},
    {"no town hall",
     [](const std::string& good) {
         return std::regex_replace(good, std::regex("<Building Type=\"0\"[^>]*/>"), "");
     }},
    {"an empty map", [](const std::string&) { return std::string("<Map/>"); }},
};

TEST_F(SceneTownTest, ADamagedFileIsKeptAsideAndTheBackupLoads) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        WriteFile(ConfigPath(), SmallTown("2000"));
        ASSERT_TRUE(StartTown());
        SceneTown::Gold.ChangeTo(3000);
        Town().SaveNow();  // the 2000 town is the backup now
        const std::string good = ReadFile(ConfigPath());
        const std::string damaged = d.make(good);
        WriteFile(ConfigPath(), damaged);

        Restart();
        ASSERT_TRUE(StartTown());
        EXPECT_FALSE(Town().bFirstRun);
        EXPECT_EQ(SceneTown::Gold.Target(), 2000);
        EXPECT_EQ(Of(5).size(), 1u);
        EXPECT_NE(Town().loadNotice.find("last good copy"), std::string::npos);
        EXPECT_EQ(ReadFile(Doc("Config.damaged.xml")), damaged);
        // Saving goes on: a second later the town is written again and reads.
        Step(0.5f, 3);
        Restart();
        ASSERT_TRUE(StartTown());
        EXPECT_TRUE(Town().loadNotice.empty());
        EXPECT_EQ(SceneTown::Gold.Target(), 2000);

        Restart();
        std::filesystem::remove_all(docs_);
        Files::SetDocumentsFolder(docs_);
    }
}

TEST_F(SceneTownTest, WithoutAGoodCopyANewTownStartsAndTheDamagedFilesAreKept) {
    WriteFile(ConfigPath(), "<Map><Gold value=\"12\"></Map>");
    WriteFile(Doc("Config.backup.xml"), "not a town");
    WriteFile(Doc("Config.damaged.xml"), "an older damaged file");
    ASSERT_TRUE(StartTown());
    EXPECT_TRUE(Town().bFirstRun);
    EXPECT_EQ(Of(0).size(), 1u);
    EXPECT_NE(Town().loadNotice.find("new town"), std::string::npos);
    EXPECT_EQ(ReadFile(Doc("Config.damaged.xml")), "an older damaged file");
    EXPECT_EQ(ReadFile(Doc("Config.damaged-2.xml")), "<Map><Gold value=\"12\"></Map>");
    EXPECT_EQ(ReadFile(Doc("Config.damaged-3.xml")), "not a town");
    // The new town is saved and reads back.
    Restart();
    ASSERT_TRUE(StartTown());
    EXPECT_FALSE(Town().bFirstRun);
    EXPECT_EQ(Of(10).size(), 15u);
}

TEST_F(SceneTownTest, ACrashBetweenTheRenamesLeavesTheBackupToLoad) {
    WriteFile(ConfigPath(), SmallTown());
    ASSERT_TRUE(StartTown());
    Town().SaveNow();
    Restart();
    std::filesystem::rename(ConfigPath(), Doc("Config.backup.xml"));
    ASSERT_TRUE(StartTown());
    EXPECT_FALSE(Town().bFirstRun);
    EXPECT_EQ(SceneTown::Gold.Target(), 5000);
}

}  // namespace
