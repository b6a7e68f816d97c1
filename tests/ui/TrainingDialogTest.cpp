// The training dialog: cards two rows column by column, queueing by press (paid) and by hold
// (faster and faster), entries taken back with their refund, the queue closing its gaps, and the
// instant finish, which charges nothing while the camps lack room.
#include <gtest/gtest.h>

#include "TownUiFixture.h"
#include "definitions/ArmyType.h"
#include "platform/ui/Image.h"
#include "ui/UIDialogTraining.h"
#include "ui/UIDialogUnitInfo.h"
#include "ui/UITrainingItems.h"

using namespace hw;

namespace {

class TrainingDialogTest : public test::TownUiTest {
  protected:
    // A level-1 Training Yard and an Army Camp of 20 places with `troops` Spearmen in it.
    void StartYard(const std::string& troops = "0,0,0,0,0,0,0,0,0,0",
                   const std::string& elixir = "2000") {
        ASSERT_TRUE(
            StartWith(B(7, 1, 4, 20) + B(8, 1, 20, 20, "", "<Unit value=\"" + troops + "\" />"), 0,
                      "2000", elixir));
        yard = At(7, {4, 20});
        Step();
        UIDialogTraining::Show(yard);
        Step(0.1f, 3);
        dialog = UIDialogTraining::instance;
    }
    UIUnitItem* Card(int unitID) {
        return dialog->rtUnitList->gameObject()->child(unitID)->GetComponent<UIUnitItem>();
    }
    void Press(int unitID) {
        Card(unitID)->OnPointerDown({});
        Card(unitID)->OnPointerUp({});
    }
    int Queued(int unitID) {
        for (GenQueItem& e : yard->queUnitGen)
            if (e.unitID == unitID) return e.Count;
        return 0;
    }
    Building* yard = nullptr;
    UIDialogTraining* dialog = nullptr;
};

TEST_F(TrainingDialogTest, CardsFillTwoRowsColumnByColumn) {
    StartYard();
    const Vec2 places[] = {{0, 0}, {0, -160}, {160, 0}, {160, -160}, {320, 0}, {320, -160}};
    for (int u = 0; u < 6; ++u) EXPECT_EQ(UIDialogTraining::CardPlace(u), places[u]);
    const int types = TBDatabase::GetArmyTypeCount();
    ASSERT_EQ(static_cast<int>(dialog->countItems.size()), types);
    EXPECT_FLOAT_EQ(dialog->rtUnitList->sizeDelta.x, 160.0f * static_cast<float>((types + 1) / 2));
    // A troop the yard is too low for is tinted and refused with the level it needs.
    const int locked = 2;  // needs a level-2 yard
    ASSERT_GT(TBDatabase::GetArmyType(locked)->BarrackLevelRequired, 1);
    EXPECT_EQ(Card(locked)->UnitIcon->color, Color(0, 1, 1, 1));
    Press(locked);
    EXPECT_EQ(Queued(locked), 0);
    EXPECT_EQ(AlertText(), Localisation::GetStringWithValues(
                               "alarm_need_higher_warfactory",
                               TBDatabase::GetArmyType(locked)->BarrackLevelRequired));
    // The alert sits clear of the Gem-finish button and goes with the dialog.
    const UiRect said = ui::RectOf(alert::instance->gameObject())->GetScreenRect();
    const UiRect instant = ui::RectOf(dialog->GemCount->gameObject()->parent())->GetScreenRect();
    EXPECT_TRUE(said.y >= instant.max().y || said.max().y <= instant.y);
    dialog->_Hide();
    Step();
    EXPECT_EQ(AlertText(), "");
}

// Every card names its troop in the player's language, inside the card.
TEST_F(TrainingDialogTest, EachCardNamesItsTroop) {
    StartYard();
    for (int u = 0; u < TBDatabase::GetArmyTypeCount(); ++u) {
        const Text* name = Card(u)->UnitName.get();
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), Localisation::GetString(TBDatabase::GetArmyType(u)->Name));
        EXPECT_FALSE(name->text().empty());
        const TextLayout layout = name->LayoutFor(0, 1, name->minFontSize);
        EXPECT_LE(layout.width, ui::RectOf(name->gameObject())->size().x) << name->text();
    }
}

// A troop's information panel covers the cards: their names, prices and icons do not read
// through its description.
TEST_F(TrainingDialogTest, TheTroopPanelCoversTheCardsBeneathIt) {
    StartYard();
    dialog->UnitInfo(0);
    Step(0.1f, 3);
    ASSERT_TRUE(dialog->scriptUnitInfo);
    GameObject* panel = dialog->scriptUnitInfo->gameObject();
    ASSERT_TRUE(panel->activeInHierarchy());
    EXPECT_GE(panel->GetComponent<Image>()->color.a, ui::theme::kDialogPanel.a);
}

// One press of the back key closes one layer: the troop's panel, then the dialog.
TEST_F(TrainingDialogTest, TheBackKeyClosesTheTroopPanelBeforeTheDialog) {
    StartYard();
    dialog->UnitInfo(0);
    Step(0.1f, 3);
    GameObject* panel = dialog->scriptUnitInfo->gameObject();
    ASSERT_TRUE(panel->activeInHierarchy());
    inject::Back();
    Step(0.1f, 3);
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_TRUE(dialog->isShowing());
    inject::Back();
    Step(0.1f, 3);
    EXPECT_FALSE(dialog->isShowing());
}

TEST_F(TrainingDialogTest, PressingQueuesAndPaysAndASecondOfATypeAddsNoEntry) {
    StartYard();
    const int cost = TBDatabase::GetArmyDef(0, 1)->TrainingCost;
    Press(0);
    Press(0);
    Press(1);
    Step();
    EXPECT_EQ(Queued(0), 2);
    EXPECT_EQ(Queued(1), 1);
    EXPECT_EQ(Elixir(), 2000 - 2 * cost - TBDatabase::GetArmyDef(1, 1)->TrainingCost);
    ASSERT_EQ(dialog->queItems.size(), 2u);
    // Right to left from the queue's right edge, inside the queue panel.
    UIUnitQueItem* first = dialog->queItems[0].get();
    EXPECT_EQ(ui::RectOf(first->gameObject())->anchoredPosition(), UIDialogTraining::QueuePlace(0));
    EXPECT_EQ(ui::RectOf(dialog->queItems[1]->gameObject())->anchoredPosition(),
              UIDialogTraining::QueuePlace(1));
    const UiRect queue = ui::RectOf(dialog->rtUnitQueList->gameObject()->parent())->GetScreenRect();
    const Vec2 c = ui::RectOf(first->gameObject())->GetScreenRect().center();
    EXPECT_TRUE(c.x > queue.x && c.x < queue.x + queue.width && c.y > queue.y &&
                c.y < queue.y + queue.height)
        << "the entry shows inside the queue";
    EXPECT_EQ(first->Count->text(), "2x");
}

TEST_F(TrainingDialogTest, TakingOneBackRefundsAndAUsedUpEntryGivesNothing) {
    StartYard();
    const int cost = TBDatabase::GetArmyDef(0, 1)->TrainingCost;
    Press(0);
    Press(1);
    Step();
    UIUnitQueItem* spearmen = dialog->queItems[0].get();
    UIUnitQueItem* slingers = dialog->queItems[1].get();
    const double before = Elixir();
    spearmen->OnButtonClicked();
    EXPECT_EQ(Elixir(), before + cost);
    EXPECT_EQ(Queued(0), 0);
    // A second tap before the entry has gone: nothing taken, nothing refunded.
    spearmen->OnButtonClicked();
    EXPECT_EQ(Elixir(), before + cost);
    EXPECT_EQ(Queued(0), 0);
    Step();
    // The used-up entry goes and the next one closes the gap.
    ASSERT_EQ(dialog->queItems.size(), 1u);
    EXPECT_EQ(dialog->queItems[0].get(), slingers);
    EXPECT_EQ(ui::RectOf(slingers->gameObject())->anchoredPosition(),
              UIDialogTraining::QueuePlace(0));
}

TEST_F(TrainingDialogTest, HoldingRepeatsFasterAndFasterUntilTheElixirRunsOut) {
    const int cost = 25;  // a Spearman
    StartYard("0,0,0,0,0,0,0,0,0,0", std::to_string(cost * 6 + 10));
    ASSERT_EQ(TBDatabase::GetArmyDef(0, 1)->TrainingCost, cost);
    UIUnitItem* card = Card(0);
    card->OnPointerDown({});
    std::vector<int> added;  // frame of each troop added while held
    for (int frame = 0; frame < 600 && card->mouseDown; ++frame) {
        const int before = Queued(0);
        Step(1.0f / 60);
        if (Queued(0) > before) added.push_back(frame);
    }
    EXPECT_EQ(Queued(0), 6) << "one at the press and five while held";
    ASSERT_EQ(added.size(), 5u);
    for (std::size_t i = 2; i < added.size(); ++i)
        EXPECT_LE(added[i] - added[i - 1], added[i - 1] - added[i - 2]) << "each repeat sooner";
    // Out of Elixir the Gem offer comes once and the repeat stops.
    EXPECT_FALSE(card->mouseDown);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, Localisation::GetString("gem_resource_title"));
    card->OnPointerUp({});
}

TEST_F(TrainingDialogTest, InstantFinishTrainsEverythingOrChargesNothingWithoutRoom) {
    StartYard("18,0,0,0,0,0,0,0,0,0");  // 2 of 20 places left
    Press(0);
    Press(0);
    Step();
    const int gems = TBDatabase::GetGemBySec(static_cast<int>(yard->UnitGenTimeLeftTotal()));
    const double before = Gem();
    dialog->OnButtonInstant();
    EXPECT_EQ(Gem(), before - gems);
    EXPECT_TRUE(yard->queUnitGen.empty());
    EXPECT_EQ(At(8, {20, 20})->GetUnitCount(0), 20);

    // Now the camp is full: queueing is refused, and a queue left over cannot be finished.
    UIDialogTraining::Show(yard);
    Step(0.1f, 3);
    Press(0);
    EXPECT_EQ(Queued(0), 0);
    EXPECT_EQ(AlertText(), Localisation::GetString("alarm_need_army_camp"));
    yard->UnitGenAdd(0, 3);  // queued before the camp filled up
    UIDialogTraining::Show(yard);
    Step();
    const double gemsNow = Gem();
    dialog->OnButtonInstant();
    EXPECT_EQ(Gem(), gemsNow);
    EXPECT_EQ(Queued(0), 3);
    EXPECT_EQ(AlertText(), Localisation::GetString("alarm_full_army_camp"));
    // The entries wait with the on-hold text and no progress.
    Step();
    ASSERT_FALSE(dialog->queItems.empty());
    EXPECT_EQ(dialog->queItems.back()->TimeLeft->text(), Localisation::GetString("train_on_hold"));
    EXPECT_FALSE(dialog->queItems.back()->goProgress->activeSelf());
}

}  // namespace
