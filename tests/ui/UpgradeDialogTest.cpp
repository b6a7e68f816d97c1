// The information and upgrade dialogs and the troop panel: which rows they show, the town-hall
// note, what OK and the instant upgrade do, and the troop's housing space.
#include <gtest/gtest.h>

#include "TownUiFixture.h"
#include "definitions/ArmyType.h"
#include "definitions/BuildingType.h"
#include "ui/UIDialogInfo.h"
#include "ui/UIDialogTraining.h"
#include "ui/UIDialogUnitInfo.h"
#include "ui/UIDialogUpgradeAsk.h"
#include "ui/UIInfoRow.h"

using namespace hw;

namespace {

// Checks the dialogs by opening them on a small town and reading their widgets directly. A test
// starts a town with StartWith, opens a dialog through its static Show, and steps a few frames
// before looking at rows, notes or prices. Buttons are pressed by calling their handlers, with the
// player's balance set through SceneTown beforehand; results show up in the building, the alert
// text or the captured questions.
class UpgradeDialogTest : public test::TownUiTest {
  protected:
    // The first level of `type` that needs a town hall above the fixture's level 3.
    static int LevelNeedingHall4(int type) {
        BuildingType* bt = TBDatabase::GetBuildingType(type);
        // Levels count from 1, and the search starts at 2 so that the level before the result is
        // still a valid one to give a building. The caller must rule out the -1 returned when no
        // level qualifies.
        for (int l = 2; l <= static_cast<int>(bt->Defs.size()); ++l)
            if (bt->GetDefine(l)->TownHallLevelRequired > 3) return l;
        return -1;
    }
    // Dereferences the instance unchecked, so call it only after UIDialogUpgradeAsk::Show.
    UIDialogUpgradeAsk& Ask() { return *UIDialogUpgradeAsk::instance; }
};

TEST_F(UpgradeDialogTest, RowsByTypeWithTowersListingDamageOrHitPointsFirst) {
    using K = BDInfo;
    // For type 11 the flag only swaps the first two rows; None fills the unused third place.
    EXPECT_EQ(ui::InfoRowKinds(11, false), (std::array{K::DamagePerSecond, K::HitPoint, K::None}));
    EXPECT_EQ(ui::InfoRowKinds(11, true), (std::array{K::HitPoint, K::DamagePerSecond, K::None}));
    EXPECT_EQ(ui::InfoRowKinds(3, true), (std::array{K::Capacity, K::ProductionRate, K::HitPoint}));
    EXPECT_EQ(ui::InfoRowKinds(10, false), std::nullopt);

    ASSERT_TRUE(StartWith(B(1, 1, 24, 24)));
    UIDialogInfo::Show(Of(1)[0]);
    Step(0.1f, 3);
    auto& rows = UIDialogInfo::instance->progresses;
    EXPECT_TRUE(rows[0].gameObject->activeSelf());
    EXPECT_FALSE(rows[1].gameObject->activeSelf());
    EXPECT_FALSE(rows[2].gameObject->activeSelf());
    EXPECT_EQ(UIDialogInfo::instance->textInfo->text(), Localisation::GetString("building_desc_1"));
}

TEST_F(UpgradeDialogTest, ANextLevelAboveTheHallShowsOnlyTheNoteAndOkExplains) {
    const int level = 3;  // a quarry whose next level may need a higher hall
    ASSERT_TRUE(StartWith(B(1, 1, 24, 24) + B(3, level, 4, 4)));
    const int next = LevelNeedingHall4(3);
    ASSERT_GT(next, 1);
    Building* quarry = At(3, {4, 4});
    // Puts the quarry just below the level found: if that were 5, it becomes level 4 and defNext
    // describes level 5.
    quarry->Init(3, next - 1);
    UIDialogUpgradeAsk::Show(quarry);
    Step(0.1f, 3);
    EXPECT_TRUE(Ask().goNote->activeSelf());
    EXPECT_FALSE(Ask().goNormal->activeSelf());
    EXPECT_EQ(Ask().NoteInfo->text(),
              Localisation::GetStringWithValues("upgrade_requires",
                                                quarry->defNext->TownHallLevelRequired));
    // Affordable: the note as an alert. Unaffordable: the Gem offer (tested first).
    SceneTown::Elixir.MaxSet(1e7);
    SceneTown::Elixir.ChangeTo(1e7);
    Step();
    Ask().OnButtonOk();
    EXPECT_EQ(AlertText(), "please upgrade headquarter first");
    EXPECT_FALSE(quarry->InUpgrade);
    SceneTown::Elixir.ChangeTo(0);
    Step();
    Ask().OnButtonOk();
    // Exactly one question also shows that the affordable press before it asked nothing.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, Localisation::GetString("gem_resource_title"));
}

TEST_F(UpgradeDialogTest, InstantUpgradeNeedsTheGemsAndTakesOnePress) {
    ASSERT_TRUE(StartWith(B(1, 1, 24, 24) + B(3, 1, 4, 4)));
    Building* quarry = At(3, {4, 4});
    UIDialogUpgradeAsk::Show(quarry);
    Step(0.1f, 3);
    // Read before upgrading, since the price belongs to the current next level.
    const int gems = Ask().GemCount;
    EXPECT_EQ(gems,
              TBDatabase::GetGemBySec(quarry->defNext->BuildTime) +
                  TBDatabase::GetGemByRes(static_cast<float>(quarry->defNext->BuildPrice[1])));
    SceneTown::Gem.ChangeTo(gems - 1);
    Ask().OnButtonInstant();
    EXPECT_EQ(quarry->Level, 1);
    EXPECT_TRUE(Ask().isShowing());
    // Twice the price leaves enough for a second charge: at a price of 10, 20 gems must end at 10,
    // not 0, and the level at 2, not 3.
    SceneTown::Gem.ChangeTo(gems * 2);
    Ask().OnButtonInstant();
    Ask().OnButtonInstant();
    EXPECT_EQ(quarry->Level, 2);
    EXPECT_EQ(Gem(), gems);
    EXPECT_EQ(AlertText(), Localisation::GetString("upgrade_complete"));
}

TEST_F(UpgradeDialogTest, TroopPanelShowsTheHousingSpace) {
    ASSERT_TRUE(StartWith(B(7, 1, 4, 20)));
    UIDialogTraining::Show(At(7, {4, 20}));
    Step(0.1f, 3);
    const int type = 4;
    ArmyType* at = TBDatabase::GetArmyType(type);
    // If the two numbers were equal, a panel printing the wrong one would still pass.
    ASSERT_NE(at->HousingSpace, at->BarrackLevelRequired) << "pick a troop where the two differ";
    UIDialogUnitInfo::Show(type);
    UIDialogUnitInfo& panel = *UIDialogUnitInfo::instance;
    EXPECT_TRUE(panel.gameObject()->activeSelf());
    EXPECT_EQ(panel.textHousingSpace->text(), Localisation::GetString("unit_housing_space") + ": " +
                                                  std::to_string(at->HousingSpace));
    EXPECT_EQ(ui::RectOf(panel.gameObject())->anchoredPosition(), Vec2(0, 0));
    panel.OnButtonBack();
    // Going back is checked by position, 720 units down, and without a Step, so the move has to
    // happen within the call.
    EXPECT_EQ(ui::RectOf(panel.gameObject())->anchoredPosition(), Vec2(0, -720));
}

}  // namespace
