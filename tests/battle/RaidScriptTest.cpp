// A raid on the player's own town as the player watches it, by taps at screen points: the
// counters name what is at stake in the player's language and carry the currencies' icons, the
// player has nothing to drop or fire on the own town, and once the raid runs no button ends it
// early (two taps where the way out stood before the start change nothing). Pictures of it are
// kept in artefacts/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "battle/SceneBattle.h"
#include "definitions/PrefKeys.h"
#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/ScriptRun.h"
#include "support/TempFolder.h"
#include "town/SceneTown.h"

using namespace hw;

namespace {

std::string TextAt(const char* path) {
    GameObject* go = GameObject::Find(path);
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    return t ? t->text() : "<" + std::string(path) + " missing>";
}

// The raid on tests/battle/data/RaidTown.xml (town hall 3), started in the battle scene.
class RaidScript : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        std::filesystem::create_directories("artefacts");
        data_ = temp_.path() + "/data";
        std::filesystem::create_directories(data_);
        std::filesystem::copy_file(std::string(HW_TEST_DATA) + "/RaidTown.xml",
                                   data_ + "/Config.xml");
    }
    // `announced`: the raid came on its timer with its warning, so it may be skipped.
    void Play(const std::string& lines, const std::function<void()>& look, bool announced) {
        Files::SetDocumentsFolder(data_);
        prefs::aitype.Set(0);
        prefs::townlevel.Set(3);
        prefs::vorgan_attack.Set(announced ? 1 : 0);
        PlayerPrefs::Save();
        SceneTown::ResetStatics();
        Random::InitState(7);
        const std::string script = temp_.path() + "/raid.txt";
        std::ofstream(script) << lines;
        test::PlayScript(script, data_, look, "Battle");
    }
    test::TempFolder temp_{"raidscript"};
    std::string data_;
};

// Skipped once it runs, the result shown.
const char* const kSkipped = R"(wait 600                     # the raid has run a few seconds
tap 1153 568                 # Skip the raid
wait 120
)";

}  // namespace

TEST_F(RaidScript, ThePlayerWatchesTheRaidWithItsStakesNamedAndNothingToEndItWith) {
    const std::string lines = R"(wait 10
shot artefacts/raid-01-approach.png
wait 300                     # the raid has begun
tap 640 648                  # where the way out stood before the start
wait 5
tap 640 648
wait 60
shot artefacts/raid-02-running.png
)";
    std::string info, left, taken;
    bool ended = true, leave = true, items = true, energy = true, icons = false;
    Play(
        lines,
        [&] {
            SceneBattle* b = SceneBattle::instance;
            ASSERT_NE(b, nullptr);
            ended = b->GameEnd;
            EXPECT_TRUE(b->InGame);
            info = TextAt("PanelOverlay/Clock/Info");
            left = TextAt("PanelOverlay/LootAvailable/Caption");
            taken = TextAt("PanelOverlay/LootGained/Caption");
            ASSERT_TRUE(b->goButtonRetreat && b->trRootButtonItem && b->textEnergy);
            leave = b->goButtonRetreat->activeInHierarchy();
            items = b->trRootButtonItem->activeInHierarchy();
            energy = b->textEnergy->gameObject()->activeInHierarchy();
            icons = true;
            for (const char* p :
                 {"PanelOverlay/LootAvailable/IconGold", "PanelOverlay/LootAvailable/IconElixir",
                  "PanelOverlay/LootGained/IconGold", "PanelOverlay/LootGained/IconElixir"}) {
                GameObject* go = GameObject::Find(p);
                Image* image = go ? go->GetComponent<Image>() : nullptr;
                icons = icons && image && image->sprite() && go->activeInHierarchy();
            }
        },
        false);
    EXPECT_FALSE(ended) << "two taps in a running raid ended it";
    EXPECT_FALSE(leave) << "the way out is gone once the raid runs";
    EXPECT_FALSE(items) << "no missiles for the player's own town";
    EXPECT_FALSE(energy);
    EXPECT_TRUE(icons) << "every loot counter row shows its currency";
    EXPECT_EQ(left, Localisation::GetString("battle_loot_left"));
    EXPECT_EQ(taken, Localisation::GetString("battle_loot_taken"));
    EXPECT_EQ(info, Localisation::GetString("battle_end_time"));
    for (const std::string& s : {left, taken})
        EXPECT_TRUE(!s.empty() && s[0] != '^') << "a text id without a text: " << s;
}

// The raid skipped: where an attack lists the troops lost the result says why the whole loot
// on offer is gone, without the attack's "troops lost" caption over it; the counters behind it
// show the loss the result shows, not what the raiders had taken until the skip.
TEST_F(RaidScript, ASkippedRaidsResultSpeaksOfTheTownNotOfLostTroops) {
    bool shown = false, caption = true;
    int stars = -1, slots = 0;
    std::string line, lostGold, lostElixir, takenGold, takenElixir, leftGold, leftElixir, clock;
    Play(
        std::string(kSkipped) + "shot artefacts/raid-03-skipped-result.png\n",
        [&] {
            GameObject* dialog = GameObject::Find("UIDialogBattleResult");
            ASSERT_NE(dialog, nullptr);
            shown = dialog->activeInHierarchy();
            // A defeat earns no star; the three places still stand, dim.
            auto shownIn = [](GameObject* row) {
                int n = 0;
                for (int i = 0; i < row->childCount(); ++i) n += row->child(i)->activeInHierarchy();
                return n;
            };
            stars = shownIn(dialog->FindChild("Dialog/Stars"));
            slots = shownIn(dialog->FindChild("Dialog/StarsSlots"));
            caption = dialog->FindChild("Dialog/CasualtiesCaption")->activeInHierarchy();
            line = dialog->FindChild("Dialog/NoCasualties")->GetComponent<Text>()->text();
            lostGold = dialog->FindChild("Dialog/Reward/Entry0/Text")->GetComponent<Text>()->text();
            lostElixir =
                dialog->FindChild("Dialog/Reward/Entry1/Text")->GetComponent<Text>()->text();
            takenGold = TextAt("PanelOverlay/LootGained/LabelGold");
            takenElixir = TextAt("PanelOverlay/LootGained/LabelElixir");
            leftGold = TextAt("PanelOverlay/LootAvailable/LabelGold");
            leftElixir = TextAt("PanelOverlay/LootAvailable/LabelElixir");
            clock = TextAt("PanelOverlay/Clock/Time") + TextAt("PanelOverlay/Clock/Info");
        },
        true);
    EXPECT_EQ(lostGold, "-4,000") << "the test town's whole Gold on offer";
    EXPECT_EQ(lostElixir, "-3,000");
    EXPECT_EQ("-" + takenGold, lostGold) << "the counter disagrees with the result";
    EXPECT_EQ("-" + takenElixir, lostElixir);
    EXPECT_EQ(leftGold, "0");
    EXPECT_EQ(leftElixir, "0");
    EXPECT_EQ(clock, "") << "no clock without its caption behind the result";
    EXPECT_TRUE(shown) << "the skip leads to the result";
    EXPECT_EQ(stars, 0);
    EXPECT_EQ(slots, 3);
    EXPECT_FALSE(caption) << "a raid costs no troops; its caption would stand over the damage";
    EXPECT_EQ(line, Localisation::GetString("battle_result_skipped"))
        << "the skip's fixed loss is explained";
}

// The raid watched again from its result: the clock names the replay and, while the raid runs
// in it, the way out stays on screen (a phone has no back key to leave by).
TEST_F(RaidScript, ARaidsReplayCanBeLeftWhileItRuns) {
    bool running = false, leave = false;
    std::string info, label;
    Play(
        std::string(kSkipped) + R"(tap 530 543                  # Replay
wait 420                     # through the clouds; the raid runs again
shot artefacts/raid-04-replay-running.png
)",
        [&] {
            SceneBattle* b = SceneBattle::instance;
            ASSERT_NE(b, nullptr);
            running = b->replaying() && b->InGame && !b->GameEnd;
            ASSERT_TRUE(b->goButtonRetreat);
            leave = b->goButtonRetreat->activeInHierarchy();
            info = TextAt("PanelOverlay/Clock/Info");
            label = b->textButtonRetreat ? b->textButtonRetreat->text() : "";
        },
        true);
    EXPECT_TRUE(running) << "the replay's raid runs";
    EXPECT_TRUE(leave) << "a running replay has its way out";
    EXPECT_EQ(label, Localisation::GetString("battle_replay_leave"));
    EXPECT_EQ(info, Localisation::GetString("battle_replay_raid"));
}

// The battle opened on a data folder that holds no town yet (`hearthwall --scene Battle` on a
// fresh folder): there is nothing to raid, so the game goes to the town, which makes the first
// one, rather than leaving the player to watch raiders on an empty field.
TEST_F(RaidScript, ARaidWithNoTownToRaidGoesToTheTown) {
    std::filesystem::remove(data_ + "/Config.xml");
    bool town = false, battle = true;
    Play(R"(wait 200
shot artefacts/raid-05-no-town.png
)",
         [&] {
             town = SceneTown::instance != nullptr;
             battle = SceneBattle::instance != nullptr;
         },
         false);
    EXPECT_TRUE(town) << "the first start's town";
    EXPECT_FALSE(battle);
    EXPECT_TRUE(std::filesystem::exists(data_ + "/Config.xml")) << "the new town is kept";
}

// The skipped raid's result in the Persian game: the captions and the loot row start from the
// right, where a right-to-left reader starts; in English from the left.
TEST_F(RaidScript, TheResultReadsFromTheRightInPersian) {
    for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::Persian}) {
        const bool persian = language == SystemLanguage::Persian;
        SCOPED_TRACE(persian ? "Persian" : "English");
        Localisation::SetDeviceLanguage(language);
        Localisation::ForgetTable();
        float dialogMid = 0, caption = 0, gold = 0, elixir = 0;
        TextAnchor counterCaption = TextAnchor::MiddleCenter;
        Play(
            std::string(kSkipped) + (persian ? "shot artefacts/raid-06-result-persian.png\n" : ""),
            [&] {
                auto mid = [](GameObject* go) {
                    const UiRect r = go->GetComponent<RectTransform>()->GetScreenRect();
                    return r.x + r.width / 2;
                };
                GameObject* dialog = GameObject::Find("UIDialogBattleResult");
                ASSERT_NE(dialog, nullptr);
                dialogMid = mid(dialog->FindChild("Dialog"));
                caption = mid(dialog->FindChild("Dialog/RewardCaption"));
                gold = mid(dialog->FindChild("Dialog/Reward/Entry0"));
                elixir = mid(dialog->FindChild("Dialog/Reward/Entry1"));
                GameObject* counter = GameObject::Find("PanelOverlay/LootGained");
                ASSERT_NE(counter, nullptr);
                counterCaption = counter->FindChild("Caption")->GetComponent<Text>()->alignment;
            },
            true);
        EXPECT_EQ(caption > dialogMid, persian);
        EXPECT_EQ(gold > elixir, persian) << "the first entry stands where reading starts";
        EXPECT_EQ(counterCaption, persian ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft);
    }
    Localisation::SetDeviceLanguage(std::nullopt);
    Localisation::ForgetTable();
}
