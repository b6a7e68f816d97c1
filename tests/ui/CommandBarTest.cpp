// The command bar: which buttons a building's state shows, their prices and colours, where they
// sit, and what each command does (the instant finish paid once, a worker for every job the bar
// starts, purchases paid on OK, walls proposed in a line).
#include <gtest/gtest.h>

#include "TownUiFixture.h"
#include "definitions/BuildingType.h"
#include "grid/BEWorkerManager.h"
#include "ui/UIDialogUpgradeAsk.h"

using namespace hw;

namespace {

using CT = CommandType;

// Loads small towns from building strings, sends commands to the bar and reads back the buttons,
// currencies, workers and selection they leave behind. Command lists can be read straight from a
// building, while tests of the bar itself select a building first and let a frame run before they
// look at its buttons. The bar, the currencies and the selected building are shared static state,
// so each test starts its own town before touching them. Clicks are sent by command type instead
// of screen position, and several tests click twice without a frame between to check what a
// command does immediately.
class CommandBarTest : public test::TownUiTest {
  protected:
    static std::vector<CT> Types(const Building& b) {
        std::vector<CT> out;
        for (const CommandSpec& s : UICommand::Commands(b)) out.push_back(s.ct);
        return out;
    }
    // Returns a pointer into specs, or null if the command is not offered. The vector must outlive
    // the pointer, which is why callers keep the command list in a named variable instead of
    // passing a temporary.
    static const CommandSpec* Find(const std::vector<CommandSpec>& specs, CT ct) {
        for (const CommandSpec& s : specs)
            if (s.ct == ct) return &s;
        return nullptr;
    }
    // The frame after the selection gives the bar a chance to update before a test reads its
    // buttons or labels.
    void Select(Building* b) {
        Ground().BuildingSelect(b);
        Step();
    }
    // Matches on the worker's assigned building and skips empty slots. Null means that nobody was
    // sent to b.
    BEWorker* WorkerOf(Building* b) {
        for (auto& w : Workers().Workers)
            if (w && w->WorkBuilding.get() == b) return w.get();
        return nullptr;
    }
};

TEST_F(CommandBarTest, ButtonsFollowTheBuildingsState) {
    ASSERT_TRUE(StartWith(B(3, 1, 4, 4) + B(7, 1, 10, 4) + B(10, 1, 20, 4)));
    Building* quarry = At(3, {4, 4});
    Building* yard = At(7, {10, 4});
    Building* scenery = At(10, {20, 4});
    struct Case {
        const char* what;
        Building* b;
        std::function<void(Building&)> set;
        std::vector<CT> expected;
    };
    // The number of level definitions serves as the top level: a quarry at that level has no
    // Upgrade button left.
    const int quarryTop = static_cast<int>(quarry->bt->Defs.size());
    // Each entry sets the state fields directly, so no job, timer or payment is involved. The
    // expected order matters as well, because the vectors are compared element by element and
    // other tests find buttons by index.
    const Case cases[] = {
        {"a purchase being placed",
         quarry,
         [](Building& b) { b.OnceLanded = false; },
         {CT::Create, CT::CreateCancel}},
        {"a finished producer", quarry, [](Building&) {}, {CT::Info, CT::Upgrade}},
        {"a producer being upgraded",
         quarry,
         [](Building& b) { b.InUpgrade = true; },
         {CT::Info, CT::UpgradeCancel, CT::UpgradeFinish}},
        {"a construction at level 0",
         quarry,
         [](Building& b) {
             // Level 0 together with a running upgrade means a first construction. Unlike the
             // upgrade of a standing quarry, it offers no Info.
             b.Init(3, 0);
             b.InUpgrade = true;
         },
         {CT::UpgradeCancel, CT::UpgradeFinish}},
        {"a producer at its top level",
         quarry,
         [&](Building& b) { b.Init(3, quarryTop); },
         {CT::Info}},
        {"a barracks", yard, [](Building&) {}, {CT::Info, CT::Upgrade, CT::Training}},
        {"a barracks under construction",
         yard,
         [](Building& b) {
             b.Init(7, 0);
             b.InUpgrade = true;
         },
         {CT::UpgradeCancel, CT::UpgradeFinish}},
        {"scenery", scenery, [](Building&) {}, {CT::Remove}},
        {"scenery being removed",
         scenery,
         [](Building& b) { b.InRemove = true; },
         {CT::RemoveCancel, CT::RemoveFinish}},
        {"scenery whose removal is complete",
         scenery,
         [](Building& b) {
             // With both flags set the list is empty, so a removal that has already completed can
             // be neither cancelled nor paid for.
             b.InRemove = true;
             b.RemoveCompleted = true;
         },
         {}},
    };
    for (const Case& c : cases) {
        // Each case starts from the building as loaded.
        const int type = c.b->Type, level = c.b->Level;
        // Type and level are saved before this call because some setters run Init with another
        // level.
        c.set(*c.b);
        EXPECT_EQ(Types(*c.b), c.expected) << c.what;
        c.b->OnceLanded = true;
        // The same building serves several cases, so every flag a setter may have touched goes
        // back to its idle value. Without this, the unfinished purchase of the first case would
        // leak into the finished producer that follows.
        c.b->InUpgrade = c.b->UpgradeCompleted = c.b->InRemove = c.b->RemoveCompleted = false;
        // Init runs only when the level or type really changed, for example to bring the quarry
        // back from 0 to 1.
        if (c.b->Type != type || c.b->Level != level) c.b->Init(type, level);
    }
}

TEST_F(CommandBarTest, PricesShowInTheirCurrencyAndTheTrainButtonHasNone) {
    ASSERT_TRUE(StartWith(B(3, 1, 4, 4) + B(7, 1, 10, 4) + B(10, 2, 20, 4)));
    auto quarry = UICommand::Commands(*At(3, {4, 4}));
    EXPECT_EQ(*Find(quarry, CT::Upgrade),
              (CommandSpec{"UpArrow", "upgrade", 1, 300, CT::Upgrade}));  // level 2: 300 Elixir
    auto yard = UICommand::Commands(*At(7, {10, 4}));
    const CommandSpec* train = Find(yard, CT::Training);
    // Stops the test here if the button is missing, since the next line dereferences the pointer.
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(train->price, 0);
    auto rock = UICommand::Commands(*At(10, {20, 4}));
    EXPECT_EQ(*Find(rock, CT::Remove),
              (CommandSpec{"Multiplication", "button_remove", 1, 250, CT::Remove}));

    // The bar built for the barracks: no price text or icon on Train.
    Select(At(7, {10, 4}));
    ASSERT_EQ(UICommand::instance->Buttons.size(), 3u);
    // Train is the third button of a barracks, after Info and Upgrade, hence index 2.
    const CommandButton& t = UICommand::instance->Buttons[2];
    EXPECT_EQ(t.Price->text(), "");
    EXPECT_FALSE(t.PriceIcon->gameObject()->activeSelf());
    EXPECT_EQ(UICommand::instance->Info->text(), "Training Yard Level 1");
}

TEST_F(CommandBarTest, PriceTurnsRedWhileTheCurrencyIsShort) {
    // The last argument is the Elixir: 299 is one short of the 300 the upgrade costs.
    ASSERT_TRUE(StartWith(B(3, 1, 4, 4), 0, "2000", "299"));
    Select(At(3, {4, 4}));
    const CommandButton& up = UICommand::instance->Buttons[1];
    ASSERT_EQ(up.ct, CT::Upgrade);
    EXPECT_EQ(up.Price->text(), "300");
    EXPECT_EQ(up.Price->color, ui::theme::kUnaffordable);
    // Side by side: the icon never covers the last digit.
    EXPECT_LE(ui::RectOf(up.Price->gameObject())->GetScreenRect().max().x,
              ui::RectOf(up.PriceIcon->gameObject())->GetScreenRect().x);
    // Exactly the price is enough, so 300 must count as affordable. The frame that follows lets
    // the bar refresh the colour without a new selection.
    SceneTown::Elixir.ChangeTo(300);
    Step();
    EXPECT_EQ(up.Price->color, ui::theme::kText);
}

TEST_F(CommandBarTest, ButtonsPopUpLeftToRightAtTheirPlaces) {
    ASSERT_TRUE(StartWith(B(7, 1, 10, 4)));
    // Three buttons stand 120 apart around the centre: the first one step to the left at -120, the
    // third one step to the right at 120.
    EXPECT_FLOAT_EQ(UICommand::ButtonX(0, 3), -120);
    EXPECT_FLOAT_EQ(UICommand::ButtonX(2, 3), 120);
    Select(At(7, {10, 4}));
    ASSERT_TRUE(UICommand::Visible);
    // Reads a button's height within the bar. Buttons wait at -180 and settle at 0.
    auto y = [](int i) {
        return UICommand::instance->Buttons[static_cast<std::size_t>(i)]
            .go->transform()
            .localPosition()
            .y;
    };
    Step(0.15f);  // the first has arrived half way, the third has not started
    EXPECT_GT(y(0), -180);
    EXPECT_FLOAT_EQ(y(2), -180);
    // Another 0.4 s is enough for the delayed third button to arrive too.
    Step(0.1f, 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(y(i), 0);
        EXPECT_FLOAT_EQ(UICommand::instance->Buttons[static_cast<std::size_t>(i)]
                            .go->transform()
                            .localPosition()
                            .x,
                        UICommand::ButtonX(i, 3));
    }
    // Unselecting slides the bar out.
    Ground().BuildingLandUnselect();
    // Twenty frames are a third of a second, by which time the bar must rest at its hidden height
    // of -250.
    Step(1.0f / 60, 20);
    EXPECT_FALSE(UICommand::Visible);
    EXPECT_FLOAT_EQ(ui::RectOf(UICommand::instance->gameObject())->anchoredPosition().y, -250);
}

TEST_F(CommandBarTest, InstantFinishChargesOnceAndOnlyForARunningJob) {
    ASSERT_TRUE(StartWith(B(3, 1, 4, 4)));
    Building* quarry = At(3, {4, 4});
    ASSERT_TRUE(quarry->Upgrade());
    Select(quarry);
    // The price is read before the click, while the job still runs, so it can be compared with
    // what was charged.
    const int gems = quarry->GetUpgradeFinishGemCount();
    ASSERT_GT(gems, 0);
    const double before = Gem();
    UICommand::instance->ButtonClicked(CT::UpgradeFinish);
    // No frame runs between the clicks, so the level has not been checked as raised yet and the
    // job's own state has to stop the second charge.
    UICommand::instance->ButtonClicked(CT::UpgradeFinish);  // a quick second tap
    EXPECT_EQ(Gem(), before - gems);
    Step();
    EXPECT_EQ(quarry->Level, 2);

    // Too few Gems: nothing happens and the bar stays.
    ASSERT_TRUE(quarry->Upgrade());
    Select(quarry);
    // The price was above zero for the first upgrade; with an empty purse the running one must
    // neither finish nor close the bar.
    SceneTown::Gem.ChangeTo(0);
    UICommand::instance->ButtonClicked(CT::UpgradeFinish);
    EXPECT_TRUE(quarry->InUpgrading());
    EXPECT_TRUE(UICommand::Visible);
}

TEST_F(CommandBarTest, RemovalFinishedNowChargesNothingOnceTheSceneryIsGone) {
    ASSERT_TRUE(StartWith(B(1, 1, 24, 24) + B(10, 1, 20, 4)));
    Step();
    Building* rock = At(10, {20, 4});
    Select(rock);
    UICommand::instance->ButtonClicked(CT::Remove);
    ASSERT_TRUE(rock->InRemove);
    EXPECT_NE(WorkerOf(rock), nullptr) << "the removal got a builder";
    Select(rock);
    const double before = Gem();
    // Must be read before the finish is clicked, as the price belongs to the removal still in
    // progress.
    const int gems = rock->GetRemoveFinishGemCount();
    UICommand::instance->ButtonClicked(CT::RemoveFinish);
    const double after = Gem();  // the find may add a few Gems
    UICommand::instance->ButtonClicked(CT::RemoveFinish);
    // Equality rules out both a second charge and a second find.
    EXPECT_EQ(Gem(), after);
    // The find is allowed to return up to 4 Gems. With 100 Gems and a price of 5, anything up to
    // 99 passes.
    EXPECT_LE(after, before - gems + 4);
    Step();
    EXPECT_TRUE(Of(10).empty());
}

TEST_F(CommandBarTest, UpgradeWithEveryBuilderBusyOffersTheCheapestWorkInstead) {
    // One hut gives one builder, so the quarry's upgrade is enough to leave none free for the
    // barracks.
    ASSERT_TRUE(StartWith(B(1, 1, 24, 24) + B(3, 1, 4, 4) + B(7, 1, 10, 4)));
    Step();
    Select(At(3, {4, 4}));
    UICommand::instance->ButtonClicked(CT::Upgrade);
    // The command only opens the question; the upgrade starts with the dialog's OK.
    ASSERT_TRUE(UIDialogUpgradeAsk::instance->isShowing());
    UIDialogUpgradeAsk::instance->OnButtonOk();
    Building* quarry = At(3, {4, 4});
    ASSERT_TRUE(quarry->InUpgrading());
    EXPECT_NE(WorkerOf(quarry), nullptr) << "the upgrade from the dialog got a builder";
    Step(0.3f, 2);

    Select(At(7, {10, 4}));
    UICommand::instance->ButtonClicked(CT::Upgrade);
    EXPECT_FALSE(UIDialogUpgradeAsk::instance->isShowing());
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().title, Localisation::GetString("build_nodrone_title"));
    // The quarry is the only running job and therefore the cheapest. Its price is computed here
    // with no frame since the click, so the remaining time is the same as in the offer.
    EXPECT_EQ(asked.back().buttons, std::to_string(quarry->GetUpgradeFinishGemCount()));
}

TEST_F(CommandBarTest, OkPaysForAPurchaseAndABuilderHutBringsOneWorker) {
    ASSERT_TRUE(StartWith(B(1, 1, 24, 24)));
    Step();
    const int workers = static_cast<int>(Workers().Workers.size());
    const double gems = Gem();
    // A building added this way has not landed yet, so it counts as a purchase and nothing has
    // been paid.
    Building* hut = Ground().BuildingAdd(1, 1);
    hut->Move(24, 24);  // on the other hut: cannot stand there
    Ground().BuildingSelect(hut);
    Step();
    UICommand::instance->ButtonClicked(CT::Create);
    EXPECT_EQ(static_cast<int>(Workers().Workers.size()), workers);
    EXPECT_EQ(Gem(), gems);
    hut->Move(4, 24);
    UICommand::instance->ButtonClicked(CT::Create);
    // The worker is there as soon as the command returns, without waiting for a frame.
    EXPECT_EQ(static_cast<int>(Workers().Workers.size()), workers + 1);
    // The second hut costs what the shop showed for one hut: 250 Gems.
    EXPECT_EQ(Gem(), gems - 250);
    EXPECT_TRUE(hut->OnceLanded);
}

TEST_F(CommandBarTest, HutPriceComesFromTheHutCountAlone) {
    ASSERT_TRUE(StartWith(""));
    const int database = TBDatabase::GetBuildingDef(1, 1)->BuildPrice[2];
    // Each pair is the number of other huts and the expected Gems. At 0 and at 4 the definition's
    // own price applies. The repeated 3 after 4 shows that an earlier call leaves no trace in a
    // later one.
    const std::pair<int, int> cases[] = {{0, database}, {1, 250},      {2, 1000},
                                         {3, 2000},     {4, database}, {3, 2000}};
    for (auto [others, gems] : cases)
        EXPECT_EQ(ui::PurchaseDef(1, others).BuildPrice[2], gems) << others;
    EXPECT_EQ(TBDatabase::GetBuildingDef(1, 1)->BuildPrice[2], database)
        << "the definition is left alone";
}

TEST_F(CommandBarTest, AWallIsProposedOppositeItsNeighbour) {
    ASSERT_TRUE(StartWith(B(2, 1, 10, 9) + B(2, 1, 20, 20)));
    struct Case {
        Vec2 at, expected;
    };
    // A neighbour at y - 1 sends the next wall to y + 1; a lone wall goes to x - 1.
    Building* probe = Ground().BuildingAdd(2, 1);
    // The next tile mirrors the neighbour: from (10, 10) with a wall at (10, 9) the line goes on
    // to (10, 11). At (5, 5) nothing adjoins, so the default (4, 5) is used.
    for (const Case& c : {Case{{10, 10}, {10, 11}}, Case{{5, 5}, {4, 5}}}) {
        probe->Move(static_cast<int>(c.at.x), static_cast<int>(c.at.y));
        EXPECT_EQ(UICommand::NextWallTile(*probe), c.expected);
    }
    Ground().BuildingSelect(probe);
    probe->Move(10, 10);
    Step();
    const double gold = Gold();
    UICommand::instance->ButtonClicked(CT::Create);
    EXPECT_EQ(Gold(), gold - 50);
    // Paying for one wall leaves the next proposal selected, which is how a player places a line
    // without returning to the shop.
    Building* next = BEGround::buildingSelected.get();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Type, 2);
    EXPECT_EQ(next->tilePos, Vec2(10, 11));
    // The proposal is still unpaid: only the first wall's 50 Gold has gone.
    EXPECT_FALSE(next->OnceLanded);

    // No proposal the player cannot pay for.
    Step();
    // Cancels the proposal, so the next part begins without a pending wall.
    UICommand::instance->ButtonClicked(CT::CreateCancel);
    Step();
    // 60 Gold pays for one wall at 50 and leaves 10, too little for another.
    SceneTown::Gold.ChangeTo(60);
    Building* last = Ground().BuildingAdd(2, 1);
    Ground().BuildingSelect(last);
    last->Move(25, 5);
    Step();
    // Makes sure the selection survived the frame; otherwise the null check at the end could pass
    // for the wrong reason.
    ASSERT_EQ(BEGround::buildingSelected.get(), last);
    UICommand::instance->ButtonClicked(CT::Create);
    EXPECT_TRUE(last->OnceLanded);
    EXPECT_EQ(Gold(), 10);
    EXPECT_EQ(BEGround::buildingSelected.get(), nullptr);
}

}  // namespace
