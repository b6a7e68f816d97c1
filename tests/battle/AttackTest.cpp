// An attack on a generated town: the army from the camps, the war cost, dropping troops by tap
// and by holding (not in the first seconds, not in a building's zone), retreat, the end and
// what it writes into the town.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/BattleButton.h"
#include "definitions/TBDatabase.h"
#include "opponents/VorganAttackSkip.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace hw;
using hw::test::BattleTest;

namespace {

class AttackTest : public BattleTest {
  protected:
    void WritePlayerTown() { BattleTest::WritePlayerTown(2, "3,0,1", "2,5"); }
    SceneBattle* StartAttack(std::uint64_t seed = 11, bool display = false) {
        WritePlayerTown();
        prefs::aitype.Set(1);
        prefs::townlevel.Set(2);
        prefs::maxcapacity.Set(5000);
        prefs::warcost.Set(50);
        prefs::towngold.Set(900);
        BattleSceneOptions o;
        o.display = display;
        o.seed = seed;
        battle_ = BuildBattleScene(o);
        EXPECT_NE(battle_, nullptr);
        Step(0.02f);
        return battle_;
    }
    int Dropped() { return BEUnitManager::instance->GetLiveUnitCount(); }
    const Vec3 open{-22, 0, -22};  // well outside the town
};

}  // namespace

TEST_F(AttackTest, TheArmyComesFromTheCampsAndTheWarCostIsCharged) {
    SceneBattle* b = StartAttack();
    ASSERT_GE(b->Units.size(), 3u);
    EXPECT_EQ(b->Units[0]->Count, 5);
    EXPECT_EQ(b->Units[1]->Count, 5);
    EXPECT_EQ(b->Units[2]->Count, 1);
    EXPECT_EQ(b->Units[3]->Count, 0);
    EXPECT_EQ(b->UnitSelected, 0);
    EXPECT_FLOAT_EQ(prefs::mineswar.Get(), 50);
    EXPECT_FALSE(b->isattacker);
    EXPECT_GT(b->firstBuildingCount, 3);
    int halls = 0;
    for (auto& r : Ground().Buildings[0])
        if (r) {
            ++halls;
            EXPECT_EQ(r->Level, 2);
        }
    EXPECT_EQ(halls, 1);
    // The next opponent: refused once the charges pass the Gold the attack began with.
    prefs::mineswar.Set(900);
    EXPECT_FALSE(b->cucHaveGold());
}

TEST_F(AttackTest, TheLootOnOfferIsListedUntilTheBattleStarts) {
    SceneBattle* b = StartAttack(11, true);
    ASSERT_TRUE(b->goReward);
    EXPECT_TRUE(b->goReward->activeInHierarchy());
    EXPECT_FALSE(b->goLootAvailable->activeInHierarchy());
    const double offer[2] = {b->Gold.Target(), b->Elixir.Target()};
    EXPECT_GT(offer[0], 0) << "a generated town has loot";
    EXPECT_GT(offer[1], 0);
    GameObject* list = b->trRootRewardList.get();
    ASSERT_EQ(list->childCount(), 2);
    for (int kind = 0; kind < 2; ++kind) {
        GameObject* entry = list->child(kind);
        EXPECT_EQ(entry->FindChild("Icon")->GetComponent<Image>()->sprite(),
                  TBDatabase::GetPayDefIcon(kind));
        EXPECT_EQ(
            entry->FindChild("Text")->GetComponent<Text>()->text(),
            TBDatabase::GetPayDef(kind)->textColor + culture::Thousands(offer[kind]) + "</color>");
    }
    // Town hall 2: a stake of 12 medals.
    for (auto [child, text] : {std::pair{"win", "+12"}, std::pair{"lost", "-12"}})
        EXPECT_EQ(b->cupfab->FindChild(child)->GetComponent<Text>()->text(), text);
    Steps(100);
    Tap(open);
    ASSERT_TRUE(b->InGame);
    EXPECT_FALSE(b->goReward->activeInHierarchy());
    EXPECT_TRUE(b->goLootAvailable->activeInHierarchy());
}

// An item's button shows the energy its next use costs, marked as energy, so the price rising
// after a use does not read as more items.
TEST_F(AttackTest, AnItemButtonShowsItsNextPriceInEnergy) {
    SceneBattle* b = StartAttack(11, true);
    Steps(100);
    Tap(open);
    ASSERT_TRUE(b->InGame);
    ASSERT_FALSE(b->Items.empty());
    BattleItem& bomb = *b->Items[0];
    const std::string mark = BattleItem::kEnergyMark;
    EXPECT_EQ(bomb.Info->text(), mark + "6");
    ASSERT_TRUE(bomb.Use());
    EXPECT_EQ(bomb.Info->text(), mark + "10");
    EXPECT_EQ(b->textEnergy->text().find(mark), 0u) << "the energy counter has the same mark";
}

// The next opponent's price is paid in Gold and says so, as every price does, with the icon
// after the amount.
TEST_F(AttackTest, TheNextOpponentsPriceShowsItsCurrency) {
    SceneBattle* b = StartAttack(11, true);
    ASSERT_TRUE(b->nextGameButton && b->nextWarCost);
    EXPECT_EQ(b->nextWarCost->text(), "-50");
    GameObject* icon = b->nextGameButton->FindChild("PriceIcon");
    ASSERT_NE(icon, nullptr);
    const Image* image = icon->GetComponent<Image>();
    ASSERT_TRUE(image && image->sprite());
    EXPECT_EQ(image->sprite(), TBDatabase::GetPayDefIcon(0));
    EXPECT_TRUE(icon->activeInHierarchy());
    const RectTransform* price = b->nextWarCost->gameObject()->GetComponent<RectTransform>();
    const RectTransform* mark = icon->GetComponent<RectTransform>();
    EXPECT_LT(price->anchoredPosition().x, mark->anchoredPosition().x) << "amount, then Gold";
}

TEST_F(AttackTest, TroopsDropAfterTheFirstSecondsOutsideTheBuildingsZones) {
    SceneBattle* b = StartAttack();
    Tap(open);
    EXPECT_EQ(Dropped(), 0) << "the first two seconds drop nothing";
    EXPECT_FALSE(b->InGame);
    Steps(100);
    Tap(Vec3(0, 0, 0));  // on the town hall
    EXPECT_EQ(Dropped(), 0);
    EXPECT_FALSE(b->InGame);
    Tap(open);
    EXPECT_EQ(Dropped(), 1);
    EXPECT_TRUE(b->InGame);
    EXPECT_EQ(b->Units[0]->Count, 4);
    // Holding drops one every 0.25 s where the finger is, and stops on release.
    b->OnTouchDown(Down(open));
    b->OnLongPress(Down(open));
    Steps(50);
    const int held = Dropped();
    EXPECT_EQ(held, 1 + 4);  // the first at once, then 0.25, 0.5, 0.75 (type 0 ran out)
    EXPECT_EQ(b->UnitSelected, 1) << "the next type with troops is selected";
    b->OnTouchUp(Down(open));
    Steps(50);
    EXPECT_EQ(Dropped(), held);
    // The last troops: nothing stays selected.
    b->OnLongPress(Down(open));
    Steps(50 * 2);
    b->OnTouchUp(Down(open));
    Steps(1);
    EXPECT_EQ(b->TroopsLeft(), 0);
    EXPECT_EQ(b->UnitSelected, -1);
}

TEST_F(AttackTest, AHoldLetGoBeforeItsFirstStepStopsAllTheSame) {
    SceneBattle* b = StartAttack();
    Steps(100);
    Tap(open);
    ASSERT_EQ(Dropped(), 1);
    // A fast display: the press and the release come in frames between two battle steps.
    b->OnTouchDown(Down(open));
    b->OnLongPress(Down(open));
    b->OnTouchUp(Down(open));
    Steps(50);
    EXPECT_FALSE(b->CommitEnabled);
    EXPECT_LE(Dropped(), 2) << "the hold ended with the finger";
}

TEST_F(AttackTest, RetreatEndsTheBattleOnceAndTheTownGetsTheResult) {
    SceneBattle* b = StartAttack();
    Steps(100);
    Tap(open);
    Tap(open);
    ASSERT_TRUE(b->InGame);
    b->OnButtonRetreat();
    Steps(1);
    EXPECT_FALSE(b->GameEnd) << "the first press only asks";
    b->OnButtonRetreat();
    Steps(1);
    ASSERT_TRUE(b->GameEnd);
    EXPECT_EQ(b->handOver, BattleHandOver::WriteBack::Written);
    EXPECT_FALSE(prefs::gameKilled.Has());
    // Nothing destroyed: no stars, the stake of town hall 2 lost, the troops alive return.
    EXPECT_EQ(b->snapshot.stars, 0);
    EXPECT_FALSE(b->snapshot.win);
    EXPECT_EQ(b->snapshot.medals, -12);
    const std::string file = ReadFile(ConfigPath());
    EXPECT_NE(file.find("<emtiyaz value=\"28\""), std::string::npos) << file;
    // Dropping and items are refused once it has ended.
    const int alive = Dropped();
    b->OnButtonUnit(0);
    Tap(open);
    EXPECT_EQ(Dropped(), alive);
    b->OnButtonItem(0);
    Tap(open);
    EXPECT_EQ(b->Energy, 30);
}

TEST_F(AttackTest, TheSkipIsOfferedOnlyWhileAnAnnouncedRaidRunsAndGainsNothing) {
    WriteTown({{0, 1, 14, 14}, {5, 1, 2, 2}}, 1000, 0);
    prefs::vorgan_attack.Set(1);
    SceneBattle* b = StartRaid(5, 3);
    auto* skip = GameObject::Find("VorganAttackSkip")->GetComponent<VorganAttackSkip>();
    EXPECT_FALSE(skip->offered()) << "not before the raid runs";
    skip->EndAttack();
    Steps(1);
    EXPECT_FALSE(b->GameEnd);
    Steps(50 * 4);
    ASSERT_TRUE(b->InGame);
    EXPECT_TRUE(skip->offered());
    skip->EndAttack();
    Steps(1);
    ASSERT_TRUE(b->GameEnd);
    EXPECT_TRUE(b->snapshot.skipped);
    EXPECT_EQ(b->snapshot.percent, 70);
    EXPECT_LE(b->snapshot.medals, 0);
    EXPECT_EQ(b->snapshot.gold, -prefs::vorgan_attack_Gold.Get());
    Fresh();
    // An attack never offers it.
    prefs::vorgan_attack.Set(0);
    StartAttack();
    Steps(150);
    Tap(open);
    EXPECT_FALSE(GameObject::Find("VorganAttackSkip")->GetComponent<VorganAttackSkip>()->offered());
}
