// What a press, tap, long press and drag do to buildings, and the attack's checks and hand-over.
#include <gtest/gtest.h>

#include "TownUiFixture.h"
#include "camera/BECameraRTS.h"
#include "definitions/PrefKeys.h"

using namespace hw;

namespace {

class TownInteractionTest : public test::TownUiTest {
  protected:
    // A ray straight down onto a point of the ground.
    static Ray Down(Vec3 at) { return {at + Vec3(0, 30, 0), {0, -1, 0}}; }
    static Ray On(Building* b) { return Down(b->transform().position()); }
    void Tap(Ray r) {
        Town().OnTouchDown(r);
        Town().OnTouchUp(r);
        Town().OnTouch(r);
    }
    void Drag(Ray from, Ray to) {
        Town().OnTouchDown(from);
        Town().OnDragStart(from);
        Town().OnDrag(to);
        Town().OnTouchUp(to);
        Town().OnDragEnd(to);
    }
    Building* Selected() { return BEGround::buildingSelected.get(); }
};

TEST_F(TownInteractionTest, WarCostByTownHallLevel) {
    ASSERT_TRUE(StartWith(""));
    const std::pair<int, int> cases[] = {{1, 20},  {2, 50},  {3, 100}, {4, 150},
                                         {5, 300}, {6, 500}, {7, 500}, {10, 500}};
    for (auto [level, cost] : cases) EXPECT_EQ(SceneTown::WarCost(level), cost) << level;
}

TEST_F(TownInteractionTest, TapSelectsLongPressKeepsAndReadyWorkIsTakenFirst) {
    ASSERT_TRUE(StartWith(B(3, 1, 4, 4) + B(7, 1, 4, 20)));
    Building* quarry = At(3, {4, 4});
    Building* yard = At(7, {4, 20});
    Tap(On(yard));
    EXPECT_EQ(Selected(), yard);
    Tap(On(yard));  // again: unselected
    EXPECT_EQ(Selected(), nullptr);

    // A long press selects; releasing without moving keeps it selected.
    Town().OnTouchDown(On(yard));
    Town().OnLongPress(On(yard));
    EXPECT_EQ(Selected(), yard);
    Town().OnTouchUp(On(yard));
    Town().OnTouch(On(yard));
    EXPECT_EQ(Selected(), yard);
    Tap(Down(Vec3(14, 0, -14)));  // empty ground lets it go
    EXPECT_EQ(Selected(), nullptr);

    // A producer showing its collect icon is collected, not selected.
    quarry->Production = 100;
    quarry->Collectable = true;
    const double gold = Gold();
    Tap(On(quarry));
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_GT(Gold(), gold);
    // A finished upgrade not yet applied is applied by the tap.
    quarry->InUpgrade = true;
    quarry->UpgradeCompleted = true;
    Tap(On(quarry));
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(quarry->Level, 2);
}

TEST_F(TownInteractionTest, OnlyADragFromTheSelectedBuildingMovesIt) {
    ASSERT_TRUE(StartWith(B(7, 1, 4, 20)));
    Building* yard = At(7, {4, 20});
    Tap(On(yard));
    ASSERT_EQ(Selected(), yard);
    // From empty ground: the camera pans, the building stays.
    Drag(Down(Vec3(12, 0, -12)), Down(Vec3(10, 0, -10)));
    EXPECT_EQ(yard->tilePos, Vec2(4, 20));
    ASSERT_NE(BECameraRTS::instance, nullptr);
    EXPECT_TRUE(BECameraRTS::instance->camPanningUse);
    // From the building onto a free spot: it moves and lands there.
    const Vec3 spot = Ground().TilePosToWorldPos({10, 4}, yard->tileSize);
    Town().OnTouchDown(On(yard));
    Town().OnDragStart(On(yard));
    EXPECT_FALSE(BECameraRTS::instance->camPanningUse);
    Town().OnDrag(Down(spot));
    Town().OnTouchUp(Down(spot));
    Town().OnDragEnd(Down(spot));
    EXPECT_EQ(yard->tilePos, Vec2(10, 4));
    EXPECT_TRUE(yard->Landed);
    EXPECT_TRUE(BECameraRTS::instance->camPanningUse);
    // Onto the town hall: it stays lifted until landed through the ground.
    const Vec3 hall = Of(0)[0]->transform().position();
    Drag(On(yard), Down(hall));
    EXPECT_FALSE(yard->Landed);
    EXPECT_FALSE(yard->Landable);
}

TEST_F(TownInteractionTest, AttackNeedsTroopsAndTheWarCostInGold) {
    ASSERT_TRUE(StartWith(B(8, 1, 20, 20, "", "<Unit value=\"0,0,0,0,0,0,0,0,0,0\" />"), 0, "80"));
    // Town hall level 3 (the fixture's).
    Town().cucWarCost();
    EXPECT_FLOAT_EQ(prefs::warcost.Get(), 100);
    EXPECT_EQ(prefs::towngold.Get(), 80);
    Town().OnButtonAttack(1);
    EXPECT_EQ(AlertText(), Localisation::GetString("alarm_need_more_army"));
    EXPECT_FALSE(prefs::aitype.Has());

    At(8, {20, 20})->Units[0] = 5;
    Step();
    Town().OnButtonAttack(1);
    ASSERT_EQ(asked.size(), 1u) << "the Gem offer for the missing Gold";
    EXPECT_EQ(asked[0].title, Localisation::GetString("gem_resource_title"));
    EXPECT_FALSE(prefs::aitype.Has());

    SceneTown::Gold.ChangeTo(500);
    Town().OnButtonAttack(1);
    EXPECT_EQ(prefs::aitype.Get(), 1);
    EXPECT_EQ(prefs::townlevel.Get(), 3);
    EXPECT_EQ(prefs::maxcapacity.Get(),
              static_cast<int>((static_cast<long>(SceneTown::Gold.Max()) +
                                static_cast<long>(SceneTown::Elixir.Max())) /
                               2));
    EXPECT_EQ(Gold(), 500) << "the war cost is taken when the town loads after the battle";
}

TEST_F(TownInteractionTest, ADoubleTapOnAttackOnlyShowsTheWarCost) {
    ASSERT_TRUE(StartWith(B(8, 1, 20, 20, "", "<Unit value=\"5,0,0,0,0,0,0,0,0,0\" />"), 0, "800"));
    Step();
    GameObject* button = GameObject::Find("ButtonAttack");
    ASSERT_NE(button, nullptr);
    Text* label = button->FindChild("Text")->GetComponent<Text>();
    TapOn(label);
    TapOn(label);
    EXPECT_FALSE(prefs::aitype.Has()) << "the second tap of a double tap starts nothing";
    EXPECT_EQ(label->text(), Localisation::GetStringWithValues("button_attack_confirm", "100"));
    Step(0.1f, 4);  // the price has been in view a moment
    TapOn(label);
    EXPECT_EQ(prefs::aitype.Get(), 1);
}

TEST_F(TownInteractionTest, TheTutorialsAttackStepStartsWithoutTroops) {
    ASSERT_TRUE(StartWith(""));
    prefs::tutfinished.Set(3);
    Town().OnButtonAttack(1);
    EXPECT_EQ(prefs::aitype.Get(), 1);
}

}  // namespace
