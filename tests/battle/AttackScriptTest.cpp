// An attack as a player makes it, only by taps: from a town with troops in its camp, the battle
// button twice, the clouds, troops dropped on the field, the retreat pressed twice, the result,
// back home; the medals and the war cost are then in the town and in Config.xml, and the troops
// that lived are back in the camp. The pictures of every step are kept in artefacts/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "battle/BattleReplay.h"
#include "definitions/PrefKeys.h"
#include "grid/BEGround.h"
#include "online/OnlineSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/host/AppHost.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/UtcClock.h"
#include "platform/ui/Text.h"
#include "support/ScriptRun.h"
#include "support/TempFolder.h"
#include "town/Building.h"
#include "town/SceneTown.h"

using namespace hw;

namespace {

class AttackScript : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        std::filesystem::create_directories("artefacts");
        UtcClock::SetSource([] { return DateTime{2024, 6, 1, 12, 0, 0}; });
        OnlineSettings::Set(OnlineSettings{});
        data_ = temp_.path() + "/data";
        std::filesystem::create_directories(data_);
        WriteTown("6,0,0,0,0,0,0,0,0,0");
    }
    // The player's town (tests/battle/data/AttackTown.xml), its one camp holding `troops`
    // (counts by troop type).
    void WriteTown(const std::string& troops) {
        std::ifstream in(std::string(HW_TEST_DATA) + "/AttackTown.xml");
        std::string town((std::istreambuf_iterator<char>(in)), {});
        const std::string six = "6,0,0,0,0,0,0,0,0,0";
        town.replace(town.find(six), six.size(), troops);
        std::ofstream(data_ + "/Config.xml") << town;
    }
    void TearDown() override {
        UtcClock::SetSource(nullptr);
        OnlineSettings::Forget();
    }

    void Play(const std::string& lines, const std::function<void()>& look) {
        const std::string script = temp_.path() + "/attack.txt";
        std::ofstream(script) << lines;
        PlayFile(script, look);
    }
    void PlayFile(const std::string& script, const std::function<void()>& look) {
        Files::SetDocumentsFolder(data_);
        SceneTown::ResetStatics();
        Random::InitState(7);
        test::PlayScript(script, data_, look);
    }

    // What the player finds at home after the attack.
    struct Home {
        double gold = 0, medals = 0;
        int troops = 0;
    };
    Home Look() {
        Home h;
        h.gold = SceneTown::Gold.Target();
        h.medals = SceneTown::emtiyaz.Target();
        if (BEGround* g = BEGround::instance)
            for (Building* b : g->AllBuildings())
                if (b->Type == Building::kArmyCamp) h.troops += b->GetUnitCount(0);
        return h;
    }
    std::string TownFile() {
        std::ifstream in(data_ + "/Config.xml");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    test::TempFolder temp_{"attack"};
    std::string data_;
};

}  // namespace

TEST_F(AttackScript, AnAttackFromTheTownComesBackWithItsResult) {
    double gold = 0, medals = 0;
    int troops = 0;
    Play(R"(wait 30
shot artefacts/attack-01-town.png
tap 115 652                  # Attack: shows the price
wait 40                      # the price stays in view a moment before a second tap counts
tap 115 652                  # Attack
wait 240                     # through the clouds into the battle
shot artefacts/attack-02-opponent.png
tap 60 360                   # drop a troop at the field's edge
wait 10
tap 60 380
wait 10
tap 60 400
wait 30
shot artefacts/attack-03-troops.png
tap 126 568                  # End battle: asks
wait 10
tap 126 568                  # ends it
wait 120
shot artefacts/attack-04-result.png
tap 750 543                  # Return home
wait 240
shot artefacts/attack-05-home.png
)",
         [&] {
             const Home h = Look();
             gold = h.gold;
             medals = h.medals;
             troops = h.troops;
         });
    // Town hall 2: a stake of 12 lost with nothing destroyed, and the war cost of 50 paid.
    EXPECT_EQ(medals, 40 - 12);
    EXPECT_EQ(gold, 900 - 50);
    EXPECT_EQ(troops, 6) << "troops that lived go back to the camp";
    const std::string file = TownFile();
    EXPECT_NE(file.find("<emtiyaz value=\"28\""), std::string::npos) << file;
    EXPECT_NE(file.find("<Gold value=\"850\""), std::string::npos) << file;
}

// A player of this game, which has no tutorial (nothing stored about one), wins an attack:
// the result shows the Gem bonus, and the next start of the town pays it.
TEST_F(AttackScript, AWonBattlesGemBonusIsShownAndPaidIntoTheTown) {
    Files::SetDocumentsFolder(data_);
    PlayerPrefs::DeleteKey("tutfinished");
    PlayerPrefs::Save();
    WriteTown("0,0,0,0,0,0,0,0,20,0");  // twenty drakes
    std::vector<std::string> rewards;
    Play(R"(wait 30
tap 115 652                  # Attack: shows the price
wait 40
tap 115 652                  # Attack
wait 240                     # through the clouds into the battle
shot artefacts/gems-01-loot-on-offer.png
down 60 360                  # hold at the field's edge: the drakes drop one after another
wait 400
up
wait 850                     # they raze the town; the result comes up
shot artefacts/gems-02-result.png
)",
         [&] {
             GameObject* root = GameObject::Find("UIDialogBattleResult");
             GameObject* list = root ? root->FindChild("Dialog/Reward") : nullptr;
             ASSERT_NE(list, nullptr);
             for (int i = 0; i < list->childCount(); ++i)
                 if (GameObject* t = list->child(i)->FindChild("Text"))
                     rewards.push_back(t->GetComponent<Text>()->text());
         });
    // 500 Gold and 500 Elixir taken, the stake won and a bonus of 2 Gems.
    EXPECT_EQ(rewards, (std::vector<std::string>{"500", "500", "+12", "+2"}));
    std::string shown;
    double gems = 0;
    Play(R"(wait 120                     # the payout 0.4 s after the town is live
shot artefacts/gems-03-home.png
)",
         [&] {
             gems = SceneTown::Gem.Target();
             if (GameObject* go = GameObject::Find("PanelOverlay/LabelGem/Text"))
                 shown = go->GetComponent<Text>()->text();
         });
    EXPECT_EQ(gems, 302);
    EXPECT_EQ(shown, "302");
    std::ifstream in(data_ + "/Config.xml");
    const std::string file((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(file.find("<Gem value=\"302\""), std::string::npos) << file;
    Files::SetDocumentsFolder(data_);
    EXPECT_EQ(prefs::AddGem.Get(-1), 0) << "the bonus is paid out once";
}

// Ended while the troops and the missiles are still at work: the field fights on a moment, but
// the loot counters stop where the result counts, so the player reads one figure in both.
TEST_F(AttackScript, TheLootCountersStopWhereTheResultCounts) {
    std::vector<std::string> counters, result;
    Play(R"(wait 30
tap 115 652                  # Attack: shows the price
wait 40
tap 115 652                  # Attack
wait 240                     # through the clouds into the battle
tap 60 360                   # drop troops at the field's edge
wait 10
tap 60 380
wait 10
tap 60 400
wait 30
tap 1110 550                 # the multi-missile
wait 10
tap 640 300                  # on the town
wait 240
tap 126 568                  # End battle: asks
wait 10
tap 126 568                  # ends it
wait 180                     # the result is up; the field has fought on behind it
shot artefacts/attack-06-counters-at-the-end.png
)",
         [&] {
             for (const char* p :
                  {"PanelOverlay/LootGained/LabelGold", "PanelOverlay/LootGained/LabelElixir"}) {
                 GameObject* go = GameObject::Find(p);
                 counters.push_back(go ? go->GetComponent<Text>()->text() : "");
             }
             GameObject* root = GameObject::Find("UIDialogBattleResult");
             GameObject* list = root ? root->FindChild("Dialog/Reward") : nullptr;
             ASSERT_NE(list, nullptr);
             for (int i = 0; i < 2 && i < list->childCount(); ++i)
                 result.push_back(list->child(i)->FindChild("Text")->GetComponent<Text>()->text());
         });
    EXPECT_EQ(counters, result);
    EXPECT_NE(result, (std::vector<std::string>{"0", "0"})) << "the missiles took loot";
}

// The same attack, then the result's Replay: the battle plays again in the battle scene, the
// result shows again, and home is exactly as after the attack alone.
TEST_F(AttackScript, WatchingTheReplayLeavesTheTownAsTheAttackLeftIt) {
    Home home;
    std::vector<std::string> kept;
    PlayFile(std::string(HW_TEST_DATA) + "/AttackAndReplay.txt", [&] {
        home = Look();
        kept = Files::List(data_ + "/Replays", "*.xml");
    });
    ASSERT_EQ(kept.size(), 1u) << "the attack is kept, watching it is not";
    std::string error;
    auto replay = BattleReplay::Read(kept[0], error);
    ASSERT_TRUE(replay) << error;
    EXPECT_GE(replay->inputs.size(), 6u) << "three drops, the missile and the retreat";
    const BattleOutcome& o = *replay->outcome;
    EXPECT_GT(o.gold + o.elixir, 0) << "the missiles hit the storages";
    // The battle's loot and medals once, the war cost once: nothing again for the replay.
    EXPECT_EQ(home.medals, 40 - 12);
    EXPECT_EQ(o.medals, -12);
    EXPECT_EQ(home.gold, 900 - 50 + o.gold);
    const std::string file = TownFile();
    EXPECT_NE(file.find("<Gold value=\"" + std::to_string(850 + o.gold) + "\""), std::string::npos)
        << file;
    EXPECT_NE(file.find("<Elixir value=\"" + std::to_string(700 + o.elixir) + "\""),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("<emtiyaz value=\"28\""), std::string::npos) << file;
    EXPECT_NE(file.find("<Unit value=\"" + std::to_string(home.troops) + ","), std::string::npos)
        << "the camp holds the troops that lived, once: " << file;
}
