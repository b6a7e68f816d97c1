// Upgrade and removal jobs: payment, timers on the game clock, completion with experience and
// capacity, a closed game's catch-up, cancelling with integer half refunds, the finds of
// removals and the Gem prices of finishing now.
#include <gtest/gtest.h>

#include <cmath>

#include "JobsFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/DrawList.h"
#include "platform/render/TextLabel3D.h"
#include "town/JobLabel.h"

using namespace hw;

namespace {

// Runs upgrade and removal jobs from payment to completion or cancellation and checks the
// currencies, the building, its label and the saved town. Upgrade and Remove pay and start a
// timer, Step runs it down on the game clock, and the end of the job raises the level or takes the
// building away with a find. The helpers read the job's state from the building's label, as a
// player would see it. Effects such as saving or an object's disappearance are checked after a
// further Step, because they are not complete when the call returns.
class UpgradeTest : public test::JobsTest {
  protected:
    // Null for a building without a label, a case the other helpers pass on as their own fallback.
    static GameObject* ProgressGroup(Building* b) {
        return b->uiInfo ? b->uiInfo->FindChild("Progress") : nullptr;
    }
    // An empty string stands for a missing time line, so it cannot be told apart from a line with
    // empty text.
    static std::string TimeText(Building* b) {
        GameObject* t = ProgressGroup(b) ? ProgressGroup(b)->FindChild("Time") : nullptr;
        return t ? t->GetComponent<TextLabel3D>()->text : "";
    }
    // -1 lies outside the 0 to 1 range of a fill, so a missing bar fails the comparisons instead
    // of passing for an empty one.
    static float Bar(Building* b) {
        GameObject* t = ProgressGroup(b) ? ProgressGroup(b)->FindChild("Bar") : nullptr;
        return t ? t->GetComponent<LabelPanel3D>()->fill : -1;
    }
    // Null counts as not shown, so EXPECT_FALSE(Shown(...)) passes both for a hidden object and
    // for one that does not exist.
    static bool Shown(GameObject* go) { return go && go->activeSelf(); }
};

// The job's lines of a building's label, its time and its bar, stand clear of the name and
// level lines above them as they are drawn (texts measured at their sizes).
TEST_F(UpgradeTest, TheLabelsLinesStandApart) {
    ASSERT_TRUE(StartWith(B(3, 1, 20, 8)));
    Building* quarry = At(3, {20, 8});
    ASSERT_TRUE(quarry->Upgrade());
    Step();
    struct Line {
        float top, bottom;
    };
    // Filled from top to bottom, since the loop below compares each entry with the one before it.
    std::vector<Line> lines;
    // A failed ASSERT inside the lambda leaves the lambda, not the test; the lines after the call
    // still run.
    auto text = [&](GameObject* go) {
        ASSERT_NE(go, nullptr);
        const TextLabel3D* t = go->GetComponent<TextLabel3D>();
        // An empty text is measured as "Ag", so that the line still has a height to compare.
        const float h = TextMetrics::Get().Measure(t->text.empty() ? "Ag" : t->text, t->fontSize).y;
        // The offset marks the line's centre and y grows downwards, so the top edge is the smaller
        // number.
        lines.push_back({t->screenOffset.y - h / 2, t->screenOffset.y + h / 2});
    };
    GameObject* info = quarry->uiInfo->FindChild("Info");
    ASSERT_NE(info, nullptr);
    text(info->FindChild("Name"));
    text(info->FindChild("Level"));
    text(ProgressGroup(quarry)->FindChild("Time"));
    const LabelPanel3D* bar = ProgressGroup(quarry)->FindChild("Bar")->GetComponent<LabelPanel3D>();
    lines.push_back({bar->screenOffset.y - bar->size.y / 2, bar->screenOffset.y + bar->size.y / 2});
    // Starts at 2, which compares the time with the level line and the bar with the time; the gap
    // between name and level is not tested.
    for (std::size_t i = 2; i < lines.size(); ++i)
        EXPECT_GE(lines[i].top - lines[i - 1].bottom, 2.0f)
            << "line " << i << " touches the one above";
}

TEST_F(UpgradeTest, AnUpgradePaysRunsOnTheGameClockAndEndsAtTheNextLevel) {
    ASSERT_TRUE(StartWith(B(3, 1, 20, 8)));
    Building* quarry = At(3, {20, 8});
    ASSERT_TRUE(quarry->Upgrade());
    EXPECT_DOUBLE_EQ(SceneTown::Elixir.Target(), 2000 - 300);
    EXPECT_TRUE(quarry->InUpgrade);
    EXPECT_TRUE(quarry->IsWorking());
    EXPECT_FLOAT_EQ(quarry->UpgradeTimeLeft, 60);
    // A second call during the job must be refused before it pays, hence the stock still at 1700
    // afterwards.
    EXPECT_FALSE(quarry->Upgrade()) << "already running";
    EXPECT_DOUBLE_EQ(SceneTown::Elixir.Target(), 1700);
    EXPECT_TRUE(Shown(ProgressGroup(quarry)));
    // Sixty seconds read as one minute, and the text keeps the blank that follows the unit.
    EXPECT_EQ(TimeText(quarry), "1M ");
    EXPECT_FLOAT_EQ(Bar(quarry), 0);

    // Half of the 60 s: the bar shows the elapsed share, not the share left.
    Step(1.0f, 30);
    EXPECT_EQ(TimeText(quarry), "30S");
    EXPECT_NEAR(Bar(quarry), 0.5f, 0.02f);
    EXPECT_TRUE(Shown(quarry->construction));
    // The reward comes from the definition of level 2, the level being reached, not from the one
    // being left.
    const int exp = TBDatabase::GetBuildingDef(3, 2)->RewardExp;
    // 61 s in all, one step beyond the timer's end.
    Step(1.0f, 31);
    EXPECT_EQ(quarry->Level, 2);
    EXPECT_FALSE(quarry->InUpgrade || quarry->UpgradeCompleted);
    EXPECT_EQ(SceneTown::ExpTotal, exp);
    EXPECT_FALSE(Shown(ProgressGroup(quarry)));
    Step();
    EXPECT_FALSE(Shown(quarry->construction));
    EXPECT_NE(
        ReadFile(ConfigPath()).find(R"(<Building Type="3" Level="2" TilePosX="20" TilePosY="8")"),
        std::string::npos);
}

TEST_F(UpgradeTest, AShortCurrencyStopsTheUpgradeWithAMessage) {
    // 299 is one Elixir short of the price of 300, which tests the exact limit together with the
    // change to 300 below.
    ASSERT_TRUE(StartWith(B(3, 1, 20, 8), 0, "2000", "299"));
    Building* quarry = At(3, {20, 8});
    EXPECT_FALSE(quarry->IsUpgradeEnable());
    EXPECT_FALSE(quarry->Upgrade());
    ASSERT_EQ(messages.size(), 1u);
    // The fixture's hook joins title and text with a colon, so the part before it is the dialog's
    // title.
    EXPECT_EQ(messages[0], "not enough resources: there is not enough Elixir");
    EXPECT_FALSE(quarry->InUpgrade);
    EXPECT_DOUBLE_EQ(SceneTown::Elixir.Target(), 299);
    SceneTown::Elixir.ChangeTo(300);
    EXPECT_TRUE(quarry->IsUpgradeEnable());
    // The top level has nothing to upgrade to.
    Building* lodge = Place(1, 1, {4, 4});
    EXPECT_FALSE(lodge->IsUpgradeEnable());
    EXPECT_FALSE(lodge->Upgrade());
}

TEST_F(UpgradeTest, AnUpgradeThatTakesNoTimeEndsWithinTheCallAndSaves) {
    ASSERT_TRUE(StartWith(B(3, 1, 20, 8)));
    Building* quarry = At(3, {20, 8});
    // The building keeps a total of its own beside the definition's build time, and both are set
    // to zero here.
    quarry->defNext->BuildTime = 0;
    quarry->UpgradeTimeTotal = 0;
    ASSERT_TRUE(quarry->Upgrade());
    // No Step lies between the call and this check: the level must have risen inside Upgrade
    // itself.
    EXPECT_EQ(quarry->Level, 2);
    EXPECT_FALSE(quarry->InUpgrade);
    Step();  // the save runs at the end of the frame
    EXPECT_NE(ReadFile(ConfigPath()).find(R"(Type="3" Level="2")"), std::string::npos);
}

TEST_F(UpgradeTest, AfterTheGameWasClosedTheUpgradeEndsInTheFirstFrameWithItsEffects) {
    // A Gold vault going from 1500 to 3000 capacity, 100 s left, closed for an hour.
    ASSERT_TRUE(StartWith(
        B(5, 1, 20, 8,
          R"(InUpgrade="True" UpgradeCompleted="False" UpgradeTimeLeft="100" Production="0")"),
        3600, "4000"));
    Building* vault = At(5, {20, 8});
    ASSERT_TRUE(vault);
    EXPECT_EQ(vault->Level, 2);
    EXPECT_FALSE(vault->InUpgrade);
    EXPECT_EQ(SceneTown::ExpTotal, TBDatabase::GetBuildingDef(5, 2)->RewardExp);
    // 5000 from the hall and 3000 from the vault at its new level; a total still using the old
    // level would give 6500.
    EXPECT_DOUBLE_EQ(SceneTown::Gold.Max(), 5000 + 3000);
    // The price was paid when the job began, so the catch-up must leave the loaded 4000 untouched.
    EXPECT_DOUBLE_EQ(SceneTown::Gold.Target(), 4000);
}

TEST_F(UpgradeTest, CancellingRefundsHalfOfThePriceTruncated) {
    ASSERT_TRUE(StartWith(B(3, 1, 20, 8)));
    Building* quarry = At(3, {20, 8});
    // The price is given as Gold, Elixir, Gem. Odd amounts make the truncation visible: 1001 / 2
    // gives 500 and 3 / 2 gives 1.
    quarry->defNext->BuildPrice = {1001, 0, 3};
    ASSERT_TRUE(quarry->Upgrade());
    EXPECT_DOUBLE_EQ(SceneTown::Gold.Target(), 999);
    EXPECT_DOUBLE_EQ(SceneTown::Gem.Target(), 497);
    quarry->UpgradeCancel();
    EXPECT_DOUBLE_EQ(SceneTown::Gold.Target(), 999 + 500);
    EXPECT_DOUBLE_EQ(SceneTown::Gem.Target(), 497 + 1);
    EXPECT_EQ(quarry->Level, 1);
    EXPECT_FALSE(quarry->InUpgrade);
    EXPECT_FALSE(Shown(ProgressGroup(quarry)));

    // The first construction of a bought building: half its level-1 price back, building gone.
    BEGround& g = Ground();
    // Level 0 is a building not yet constructed, so its defNext is level 1 and cancelling leaves
    // nothing to fall back to.
    Building* site = g.BuildingAdd(4, 0, g.TilePosToWorldPos({4, 20}, {3, 3}));
    EXPECT_EQ(site->PayforBuild(site->defNext), -1);  // what the shop's Create pays
    ASSERT_TRUE(site->Upgrade());
    // The 150 Gold goes once: PayforBuild and the Upgrade that follows must not both charge it.
    EXPECT_DOUBLE_EQ(SceneTown::Gold.Target(), 1499 - 150);
    site->UpgradeCancel();
    EXPECT_DOUBLE_EQ(SceneTown::Gold.Target(), 1499 - 150 + 75);
    // The cancelled building leaves the town's list with the next step, so the list is read after
    // it.
    Step();
    EXPECT_TRUE(Of(4).empty());
}

TEST_F(UpgradeTest, FinishingNowCostsGemsByTheSecondsLeft) {
    ASSERT_TRUE(StartWith(B(3, 1, 20, 8) + B(10, 1, 26, 26)));
    Building* quarry = At(3, {20, 8});
    Building* rock = At(10, {26, 26});
    EXPECT_EQ(quarry->GetUpgradeFinishGemCount(), 0) << "nothing running";
    // The flags and times are set directly, without payment or steps, to test the price alone.
    quarry->InUpgrade = true;
    struct Case {
        // The price does not grow in proportion to time: a day costs ten times as much as an hour,
        // though it is 24 times as long. Anything left, even half a second, costs at least one
        // Gem.
        float left;
        int gems;
    } cases[] = {{0.5f, 1}, {59.9f, 1}, {3600, 50}, {86400, 500}};
    for (const Case& c : cases) {
        quarry->UpgradeTimeLeft = c.left;
        EXPECT_EQ(quarry->GetUpgradeFinishGemCount(), c.gems) << c.left;
        EXPECT_EQ(quarry->GetAllFinishGemCount(), c.gems) << c.left;
    }
    // UpgradeTimeLeft still holds 86400 from the last case, so the zero price comes from the flag
    // and not from the time.
    quarry->UpgradeCompleted = true;
    EXPECT_EQ(quarry->GetUpgradeFinishGemCount(), 0) << "finished";
    rock->InRemove = true;
    rock->RemoveTimeLeft = 3600;
    EXPECT_EQ(rock->GetAllFinishGemCount(), 50);  // scenery: the removal's price
    // A tap on a finished upgrade ends it.
    EXPECT_TRUE(quarry->HasCompletedWork());
    EXPECT_EQ(quarry->Level, 2);
    // The first tap used up the finished upgrade and the quarry has nothing to collect, so a
    // second one finds no work.
    EXPECT_FALSE(quarry->HasCompletedWork());
}

TEST_F(UpgradeTest, ARemovalPaysRunsAndEndsWithOneFind) {
    ASSERT_TRUE(StartWith(B(10, 3, 26, 26) + B(10, 2, 4, 26), 0, "2000", "600"));
    Building* rock = At(10, {26, 26});  // 500 Elixir, 20 s
    ASSERT_TRUE(rock->Remove());
    EXPECT_DOUBLE_EQ(SceneTown::Elixir.Target(), 100);
    // The refused second call must not pay either; the 350 after cancelling, 100 + 250, would be
    // wrong if it had.
    EXPECT_FALSE(rock->Remove());
    EXPECT_EQ(TimeText(rock), "20S");
    // Cancelled: half back.
    rock->RemoveCancel();
    EXPECT_DOUBLE_EQ(SceneTown::Elixir.Target(), 350);
    EXPECT_FALSE(rock->InRemove);

    // Short of Elixir: the Gem offer for what the removal costs.
    Building* bush = At(10, {4, 26});  // 250 Elixir
    // One Elixir short of the 250 needed.
    SceneTown::Elixir.ChangeTo(249);
    EXPECT_FALSE(bush->Remove());
    ASSERT_EQ(gemOffers.size(), 1u);
    // The offer names pay type 1 and the full 250, not the single Elixir that is missing.
    EXPECT_EQ(gemOffers[0], std::make_pair(1, 250));

    SceneTown::Elixir.ChangeTo(600);
    ASSERT_TRUE(rock->Remove());
    // 15 of the 20 seconds; the two steps below make 25 and end the job.
    Step(5.0f, 3);
    EXPECT_TRUE(At(10, {26, 26})) << "still running";
    EXPECT_TRUE(alerts.empty());
    Step(5.0f, 2);
    EXPECT_FALSE(At(10, {26, 26}));
    EXPECT_EQ(alerts.size(), 1u);
    // The building's 2 by 2 tiles must be free again, and the saved town must no longer list it.
    EXPECT_TRUE(Ground().IsVacant({26, 26}, {2, 2}));
    EXPECT_EQ(ReadFile(ConfigPath()).find(R"(TilePosX="26" TilePosY="26")"), std::string::npos);
}

TEST_F(UpgradeTest, FindsAreAboutHalfGemsAndAQuarterEachElixirAndGold) {
    ASSERT_TRUE(StartWith(""));
    // A fixed seed makes the 400 draws the same in each run, so the shares below cannot fail by
    // chance.
    Random::InitState(2024);
    // 400 finds of at most 999 stay far below 1e8, so none is capped and each difference is the
    // whole find.
    SceneTown::Gold.MaxSet(1e8);
    SceneTown::Elixir.MaxSet(1e8);
    int gems = 0, elixir = 0, gold = 0;
    const int n = 400;
    BEGround& g = Ground();
    for (int i = 0; i < n; ++i) {
        Building* rock = g.BuildingAdd(10, 1, g.TilePosToWorldPos({26, 26}, {2, 2}));
        const double before[3] = {SceneTown::Gold.Target(), SceneTown::Elixir.Target(),
                                  SceneTown::Gem.Target()};
        // Marks the job as done without paying or waiting, so that RemoveEnd can be called at
        // once.
        rock->RemoveCompleted = true;
        rock->RemoveEnd();
        const double got[3] = {SceneTown::Gold.Target() - before[0],
                               SceneTown::Elixir.Target() - before[1],
                               SceneTown::Gem.Target() - before[2]};
        // Each comparison counts as 0 or 1, so the sum is the number of currencies that grew.
        int kinds = (got[0] > 0) + (got[1] > 0) + (got[2] > 0);
        ASSERT_EQ(kinds, 1) << i;
        if (got[2] > 0) {
            ++gems;
            EXPECT_TRUE(got[2] >= 1 && got[2] <= 4) << got[2];
        } else {
            int amount = static_cast<int>(got[0] > 0 ? got[0] : got[1]);
            ++(got[0] > 0 ? gold : elixir);
            EXPECT_TRUE(amount >= 10 && amount <= 999) << amount;
        }
        // Lets the removed rock leave the ground before the next round places one on the same
        // tiles.
        Step();
    }
    EXPECT_EQ(static_cast<int>(alerts.size()), n);
    // With 400 draws the standard deviation is about 0.025 for the half and 0.022 for a quarter,
    // so the tolerances are nearly three times that.
    EXPECT_NEAR(gems / double(n), 0.5, 0.07);
    EXPECT_NEAR(elixir / double(n), 0.25, 0.06);
    EXPECT_NEAR(gold / double(n), 0.25, 0.06);
    EXPECT_TRUE(Of(10).empty());
}

TEST_F(UpgradeTest, AFindIntoFullStorageIsCappedAndTheRestLost) {
    ASSERT_TRUE(StartWith(""));
    BEGround& g = Ground();
    // A seed whose first draw makes the find Gold.
    std::uint32_t seed = 1;
    // Tries seeds in order; the assertion bounds the search, so it ends with a failure if none
    // below 100 fits.
    for (;; ++seed) {
        ASSERT_LT(seed, 100u);
        Random::InitState(seed);
        if (100 * Random::value() > 75) break;
    }
    Building* rock = g.BuildingAdd(10, 1, g.TilePosToWorldPos({26, 26}, {2, 2}));
    SceneTown::Gold.ChangeTo(SceneTown::Gold.Max());
    // The search has already used this seed's first draw, so the generator is set back for
    // RemoveEnd to draw the same value.
    Random::InitState(seed);
    rock->RemoveEnd();
    // With the stock already at its maximum, any amount found is too much; the message must still
    // name Gold.
    EXPECT_DOUBLE_EQ(SceneTown::Gold.Target(), SceneTown::Gold.Max());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("Gold"), std::string::npos) << alerts[0];
}

}  // namespace
