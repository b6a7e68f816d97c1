// Production and collection: filling over game time up to the producer's own capacity (also
// for the time the game was closed), the collect icon, collection as far as storage allows
// with the full-storage block, the rising pop-up, and the information rows.
#include <gtest/gtest.h>

#include "JobsFixture.h"
#include "definitions/ProgressInfo.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextLabel3D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "town/JobLabel.h"
#include "town/UICollect.h"

using namespace hw;

namespace {

// Drives one Gold quarry through game time and taps, then reads back its stock, its icon and the
// town's currencies. StartWithQuarry writes and loads the town, Step moves the game clock, and
// Collect or a tap through HasCompletedWork moves Production into SceneTown::Gold. The icon and
// pop-up are looked up in the live scene at the moment of asking, so an expectation about them
// holds for the last step taken. Several tests set Production directly to reach a state without
// waiting for it.
class ProductionTest : public test::JobsTest {
  protected:
    // A Gold quarry of level 1 (200 per hour, holds 500) at tile (20, 8).
    Building* StartWithQuarry(std::int64_t secondsAgo = 0) {
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions work only in functions
        // returning void and this one returns the building.
        EXPECT_TRUE(StartWith(B(3, 1, 20, 8), secondsAgo));
        return At(3, {20, 8});
    }
    // Needs a building whose uiInfo already exists; the pointer is followed without a check.
    static GameObject* CollectGroup(Building* b) { return b->uiInfo->FindChild("Collect"); }
    // A missing group counts as hidden, so a false result does not prove that the group exists.
    static bool IconShown(Building* b) {
        GameObject* g = CollectGroup(b);
        return g && g->activeSelf();
    }
    // Looks the pop-up up by object name on each call and gives null once it has left the scene,
    // which is how the tests see its end.
    static UICollect* Popup() {
        GameObject* go = GameObject::Find("UICollect");
        return go ? go->GetComponent<UICollect>() : nullptr;
    }
};

TEST_F(ProductionTest, AProducerFillsShowsItsIconFromTenUnitsAndStopsAtItsCapacity) {
    Building* quarry = StartWithQuarry();
    // 170 s at 200 per hour gives 9.44 units, just under the ten that make the quarry collectable.
    Step(1.0f, 170);
    EXPECT_NEAR(quarry->Production, 170 * 200 / 3600.0f, 0.01f);
    EXPECT_FALSE(quarry->Collectable);
    EXPECT_FALSE(IconShown(quarry));
    // 181 s in all gives 10.06 units, so the threshold is crossed within these steps.
    Step(1.0f, 11);
    EXPECT_TRUE(quarry->Collectable);
    EXPECT_TRUE(IconShown(quarry));
    GameObject* dialog = CollectGroup(quarry)->FindChild("Dialog");
    EXPECT_EQ(dialog->GetComponent<LabelPanel3D>()->icon, SpriteAtlas::Get("Gold"));
    // Three hours would add 600 units in a single step, more than the 500 the quarry holds, so the
    // result must be exactly the capacity.
    Step(3 * 3600.0f);
    EXPECT_FLOAT_EQ(quarry->Production, 500);
    // An upgrading producer does not produce.
    quarry->Production = 0;
    ASSERT_TRUE(quarry->Upgrade());
    // Ten seconds would otherwise yield about 0.56 units, enough for the comparison with zero to
    // notice.
    Step(10.0f);
    EXPECT_FLOAT_EQ(quarry->Production, 0);
}

TEST_F(ProductionTest, TheTimeTheGameWasClosedFillsUpToTheCapacity) {
    // Two days at 200 per hour would be 9600 units; the catch-up is held to the same 500 as
    // running play.
    Building* quarry = StartWithQuarry(2 * 86400);
    EXPECT_FLOAT_EQ(quarry->Production, 500);
    EXPECT_TRUE(quarry->Collectable);
}

TEST_F(ProductionTest, CollectingMovesWhatFitsIntoTheStockAndShowsThePopup) {
    Building* quarry = StartWithQuarry();
    BENumber& gold = SceneTown::Gold;
    // The level-3 hall stores 5000 by itself, so the maximum is raised first to leave room for
    // 10000 and the collected amount.
    gold.MaxSet(20000);
    gold.ChangeTo(10000);
    quarry->Production = 735.6f;
    // Set by hand because no step runs between filling the quarry and the tap, and so nothing else
    // would update the flag.
    quarry->Collectable = true;
    EXPECT_TRUE(quarry->HasCompletedWork());  // a tap collects
    // The stock takes the fraction too, 10000 + 735.6, while the pop-up's text drops it and shows
    // 735.
    EXPECT_NEAR(gold.Target(), 10735.6, 1e-3);
    EXPECT_FLOAT_EQ(quarry->Production, 0);
    EXPECT_FALSE(quarry->Collectable);
    UICollect* popup = Popup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->text, "<color=lime>735</color>");
    EXPECT_EQ(popup->Name->text, "735");
    // The pop-up rises for a second and fades over its last third.
    const float y0 = popup->transform().position().y;
    Step(0.25f, 2);
    // The collection was saved at the end of its frame.
    EXPECT_NE(ReadFile(ConfigPath()).find(R"(<Gold value="10735.)"), std::string::npos);
    // Half a second has passed and the fade starts at two thirds of a second, so the pop-up is
    // still opaque. It has climbed 1.5, a rate of 3 units per second.
    EXPECT_FLOAT_EQ(popup->opacity(), 1);
    EXPECT_NEAR(popup->transform().position().y - y0, 1.5f, 1e-3f);
    Step(1.0f / 3.0f);
    // At 0.833 s a sixth of a second is left of the fading third, which makes the opacity one
    // half. The text's alpha has to follow the same value.
    EXPECT_NEAR(popup->opacity(), 0.5f, 0.01f);
    EXPECT_NEAR(popup->Name->color().a, 0.5f, 0.01f);
    // This brings the age to 1.033 s, past the one-second life, so the object must be gone.
    Step(0.2f);
    EXPECT_FALSE(Popup());

    // Only 200 fit: the rest stays, less its fraction.
    gold.ChangeTo(19800);
    quarry->Production = 735.6f;
    quarry->Collect();
    EXPECT_DOUBLE_EQ(gold.Target(), 20000);
    // 735.6 less the 200 that fitted leaves 535.6, stored as 535.
    EXPECT_FLOAT_EQ(quarry->Production, 535);
}

TEST_F(ProductionTest, WithFullStorageNothingMovesAndTheIconComesBackAfterFiveSeconds) {
    Building* quarry = StartWithQuarry();
    SceneTown::Gold.ChangeTo(SceneTown::Gold.Max());
    const double full = SceneTown::Gold.Target();
    quarry->Production = 100;
    Step();
    ASSERT_TRUE(IconShown(quarry));
    // The bubble is red while the storage is full.
    Color tint = CollectGroup(quarry)->FindChild("Dialog")->GetComponent<LabelPanel3D>()->color();
    EXPECT_LT(tint.g, 0.5f);
    // Read after the step, since the quarry went on producing during it and may hold slightly more
    // than 100.
    const float waiting = quarry->Production;
    quarry->Collect();
    EXPECT_EQ(alerts, std::vector<std::string>{Localisation::GetString("alarm_storage_full")})
        << "the tap that takes nothing says why";
    EXPECT_DOUBLE_EQ(SceneTown::Gold.Target(), full);
    EXPECT_FLOAT_EQ(quarry->Production, waiting);
    EXPECT_FALSE(quarry->Collectable);
    // Clearing this flag starts the block: the quarry keeps its 100 units, yet does not offer them
    // until the flag returns.
    EXPECT_FALSE(quarry->itscancollect);
    EXPECT_FALSE(Popup());
    Step(0.1f, 4);
    EXPECT_FALSE(IconShown(quarry));
    // Nine half seconds after the first 0.4 s make 4.9 s, just short of the five-second block.
    Step(0.5f, 9);
    EXPECT_FALSE(IconShown(quarry));
    EXPECT_FALSE(quarry->itscancollect);
    // Now 5.9 s have passed. Stopping well on either side of five seconds keeps rounding in the
    // summed steps from deciding the result.
    Step(0.5f, 2);
    EXPECT_TRUE(quarry->itscancollect);
    EXPECT_TRUE(quarry->Collectable);
    EXPECT_TRUE(IconShown(quarry));
}

TEST_F(ProductionTest, InformationRowsShowTheBuildingsValues) {
    ASSERT_TRUE(StartWith(B(3, 1, 20, 8) + B(6, 1, 4, 4) + B(7, 1, 4, 20) +
                          B(8, 1, 20, 20, "", R"(<Unit value="3,0,0,0,0,0,0,0,0,0" />)")));
    Building* quarry = At(3, {20, 8});
    Building* cistern = At(6, {4, 4});
    quarry->Production = 250;
    ASSERT_TRUE(At(7, {4, 20})->UnitGenAdd(4, 1));  // two places of housing

    // A bare row built by hand stands in the scene, so the fill methods can be checked without
    // opening a dialog.
    GameObject* row = GameObject::Create("Row");
    ProgressInfo info;
    info.imageIcon = GameObject::Create("Icon", row)->AddComponent<Image>();
    info.textInfo = GameObject::Create("Text", row)->AddComponent<Text>();
    info.imageMiddle = GameObject::Create("Middle", row)->AddComponent<Image>();
    info.imageFront = GameObject::Create("Front", row)->AddComponent<Image>();

    // `back` is the middle bar, which shows the value after the upgrade, and `front` the bar for
    // the current value. Rows without a next level expect 0 for the middle bar.
    struct Case {
        Building* b;
        BDInfo kind;
        bool withNext;
        const char* icon;
        std::string text;
        float back, front;
    };
    // The cistern's share of the 2000 Elixir: 1500 of the 6500 the town stores.
    const float share = 2000 * 1500 / 6500.0f;
    // The cistern's 461.54 is rounded to 462 in the text, while its bar uses the unrounded share,
    // about 0.308. For the rate, 200 now and 400 after the upgrade fill 0.1 and 0.2 of the bars.
    const Case cases[] = {
        {cistern, BDInfo::StorageCapacity, false, "Elixir", "Storage : 462/1,500", 0, share / 1500},
        {quarry, BDInfo::Capacity, false, "Gold", "Capacity : 250/500", 0, 0.5f},
        {quarry, BDInfo::ProductionRate, true, "Gold", "Production : 200+200 per hour", 0.2f, 0.1f},
        {quarry, BDInfo::HitPoint, true, "Heart", "Hitpoints : 400+40", 440 / 680.0f, 400 / 680.0f},
        {At(8, {20, 20}), BDInfo::TroopCapacity, false, "People", "Troops : 3/20", 0, 0.15f},
        {At(7, {4, 20}), BDInfo::TrainingCapacity, false, "People", "Training queue : 2/20", 0,
         0.1f},
    };
    // One row serves all cases in turn, so each call must overwrite the icon, text and both bars
    // left by the previous one.
    for (const Case& c : cases) {
        if (c.withNext)
            c.b->UIFillProgressWithNext(info, c.kind);
        else
            c.b->UIFillProgress(info, c.kind);
        EXPECT_EQ(info.textInfo->text(), c.text);
        EXPECT_EQ(info.imageIcon->sprite(), SpriteAtlas::Get(c.icon)) << c.text;
        EXPECT_NEAR(info.imageMiddle->fillAmount(), c.back, 1e-4f) << c.text;
        EXPECT_NEAR(info.imageFront->fillAmount(), c.front, 1e-4f) << c.text;
    }
    // A kind the building has nothing for leaves the row as it was.
    At(7, {4, 20})->UIFillProgress(info, BDInfo::StorageCapacity);
    quarry->UIFillProgress(info, static_cast<BDInfo>(42));
    // The text is still that of the last case in the table, which shows that neither call touched
    // the row.
    EXPECT_EQ(info.textInfo->text(), "Training queue : 2/20");
}

}  // namespace
