/*
 * Checks the building and troop records: values a level derives from its constructor arguments,
 * level choice by town hall, and prices tested against the player's amounts. The first groups
 * build records by hand and need no engine. The price group creates a database and points its
 * currencies at counters the fixture owns, so each check compares with known amounts.
 */
#include <gtest/gtest.h>

#include "GameDataFixture.h"
#include "definitions/BuildingType.h"
#include "definitions/TBDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "town/BENumber.h"

using namespace hw;

namespace {

// Fixes everything but the build time, production and required town hall, so a test states just
// what it depends on.
BuildingDef Level(int buildTime, const std::string& production, int townHall = 1) {
    return BuildingDef(100, "0,0,0", buildTime, townHall, "0,0,0", production, 16, 16);
}

}  // namespace

TEST(BuildingDefTest, DerivedValuesFollowBuildTimeAndProduction) {
    struct Case {
        int buildTime;
        const char* production;
        int rewardExp;
        PayType productionType;
        float rateElixir;
        float rate;
    };
    // The expected reward is the whole part of the square root of the build time: 86399 gives 293,
    // as 294 squared is 86436. With two producing entries the later one names the type, so
    // 100,200,0 is elixir. Rates are per second: 360 gold an hour is 0.1.
    const Case cases[] = {
        {0, "0,0,0", 0, PayType::None, 0, 0},
        {10, "0,500,0", 3, PayType::Elixir, 500.0f / 3600, 500.0f / 3600},
        {3600, "100,200,0", 60, PayType::Elixir, 200.0f / 3600, 200.0f / 3600},
        {86399, "360,0,0", 293, PayType::Gold, 0, 0.1f},
    };
    for (const Case& c : cases) {
        BuildingDef d = Level(c.buildTime, c.production);
        EXPECT_EQ(d.RewardExp, c.rewardExp) << c.buildTime;
        EXPECT_EQ(d.eProductionType, c.productionType) << c.production;
        EXPECT_FLOAT_EQ(d.ProductionRate[1], c.rateElixir) << c.production;
        EXPECT_FLOAT_EQ(d.GetProductionRate(), c.rate) << c.production;
    }
    EXPECT_EQ(Level(0, "0,0,0").GetProductionPerHour(), 0);
    EXPECT_EQ(Level(0, "100,200,0").GetProductionPerHour(), 200);
    EXPECT_NEAR(Level(0, "0,500,0").ProductionRate[1], 0.1388889f, 1e-7);
}

TEST(BuildingDefTest, FreshRecordDefaults) {
    BuildingDef d;
    EXPECT_EQ(d.eProductionType, PayType::None);
    EXPECT_EQ(d.TrainingQueueMax, 16);
    EXPECT_EQ(d.TroopCapacity, 16);
    EXPECT_EQ(d.BuildPrice, (std::array<int, 3>{0, 0, 0}));
    EXPECT_FALSE(d.HasCapacity());
}

TEST(BuildingDefTest, ParseStringToArrayNeedsThreeWholeNumbers) {
    std::array<int, 3> a{};
    // Spaces around a number and a surplus fourth entry are accepted; an empty entry, a fraction
    // or a number too big for int fails the whole call.
    EXPECT_TRUE(BuildingDef::ParseStringToArray(a, "1, 2 ,-3,99"));
    EXPECT_EQ(a, (std::array<int, 3>{1, 2, -3}));
    for (const char* bad : {"1,2", "", "1,,3", "1,2,x", "1.5,2,3", "1,2,99999999999"})
        EXPECT_FALSE(BuildingDef::ParseStringToArray(a, bad)) << bad;
}

TEST(BuildingDefTest, PriceTypeIsTheFirstNonZeroEntry) {
    // A free record also answers 0, the same as a gold price, so the result alone can't tell the
    // two apart.
    EXPECT_EQ(BuildingDef(1, "0,0,0", 0, 1, "0,0,0", "0,0,0", 0, 0).GetPriceType(), 0);
    EXPECT_EQ(BuildingDef(1, "0,5,7", 0, 1, "0,0,0", "0,0,0", 0, 0).GetPriceType(), 1);
    EXPECT_EQ(BuildingDef(1, "0,0,7", 0, 1, "0,0,0", "0,0,0", 0, 0).GetPriceType(), 2);
}

TEST(BuildingTypeTest, MoreBuildTownLevelAndMaxLevelByTownLevel) {
    // MaxCount holds one limit per town hall level, starting at level 1. The call finds the first
    // level whose limit exceeds the given count: for 1 that is the limit 2 in third place, so 3;
    // for 3 no limit is higher, so -1.
    BuildingType t(3, "Test", 3, 3, TargetType::Resource, "1,1,2,2,3", "", "");
    EXPECT_EQ(t.GetMoreBuildTownLevel(0), 1);
    EXPECT_EQ(t.GetMoreBuildTownLevel(1), 3);
    EXPECT_EQ(t.GetMoreBuildTownLevel(2), 5);
    EXPECT_EQ(t.GetMoreBuildTownLevel(3), -1);
    EXPECT_EQ(
        BuildingType(3, "T", 1, 1, TargetType::Building, "1,1,1", "", "").GetMoreBuildTownLevel(2),
        -1);

    for (int req : {1, 2, 4, 3}) t.Defs.push_back(Level(10, "0,0,0", req));
    EXPECT_EQ(t.GetMaxLevleByTownLevel(3), 4);  // the last qualifying level, not the first gap
    EXPECT_EQ(t.GetMaxLevleByTownLevel(1), 1);
    EXPECT_EQ(t.GetMaxLevleByTownLevel(0), 1);  // none qualifies
    EXPECT_EQ(t.GetMaxLevleByTownLevel(9), 4);

    // Levels count from 1 but Defs from 0, so level 4 is Defs[3].
    EXPECT_EQ(t.GetDefine(0), nullptr);
    EXPECT_EQ(t.GetDefine(5), nullptr);
    EXPECT_EQ(t.GetDefine(4), &t.Defs[3]);
    EXPECT_EQ(t.GetDefLast(), &t.Defs[3]);
}

class PriceCheckTest : public test::GameDataTest {
  protected:
    void SetUp() override {
        GameDataTest::SetUp();
        db_ = TBDatabase::CreateInScene();
        ASSERT_NE(db_, nullptr);
        // The currencies keep pointers to these counters, so they must be fixture members:
        // TearDown drops the engine while they still exist.
        db_->Pays[0].Number = &gold_;
        db_->Pays[1].Number = &elixir_;
        db_->Pays[2].Number = &gem_;
        text_ = GameObject::Create("Price")->AddComponent<Text>();
    }
    BENumber gold_{IncType::VALUE, 0, 100000, 500};
    BENumber elixir_{IncType::VALUE, 0, 100000, 40};
    BENumber gem_{IncType::VALUE, 0, 100000, 10};
    TBDatabase* db_ = nullptr;
    Text* text_ = nullptr;
};

TEST_F(PriceCheckTest, BuildingPriceIsCheckedAgainstTheTownsAmounts) {
    const Color red{1, 0, 0, 1};
    struct Case {
        const char* price;
        bool affordable;
        const char* shown;
    };
    const Case cases[] = {
        {"500,0,0", true, "500"},                                 // exactly the amount
        {"1500,0,0", false, "1,500"},                             // more than there is
        {"0,41,0", false, "41"},      {"100,0,20", false, "20"},  // the last non-zero entry decides
        {"1000,0,5", true, "5"},
    };
    for (const Case& c : cases) {
        BuildingDef d(1, c.price, 0, 1, "0,0,0", "0,0,0", 0, 0);
        // Cleared each round so that the previous price's text can't satisfy the check.
        text_->setText("");
        EXPECT_EQ(d.PriceInfoCheck(text_), c.affordable) << c.price;
        EXPECT_EQ(text_->text(), c.shown) << c.price;
        EXPECT_EQ(text_->color, c.affordable ? Color::White() : red) << c.price;
        EXPECT_EQ(d.PriceInfoCheck(nullptr), c.affordable) << c.price;
    }

    // A free record answers false and leaves the text alone, so callers have to treat free prices
    // separately.
    BuildingDef free(1, "0,0,0", 0, 1, "0,0,0", "0,0,0", 0, 0);
    text_->setText("untouched");
    EXPECT_FALSE(free.PriceInfoCheck(text_));
    EXPECT_EQ(text_->text(), "untouched");
}

TEST_F(PriceCheckTest, PriceInfoApplyShowsTheFirstNonZeroPrice) {
    Image* icon = GameObject::Create("Icon")->AddComponent<Image>();
    // Here the first non-zero entry wins: 12500 elixir is shown, though PriceInfoCheck would judge
    // this price by its 3 gems.
    BuildingDef(1, "0,12500,3", 0, 1, "0,0,0", "0,0,0", 0, 0).PriceInfoApply(icon, text_);
    EXPECT_EQ(text_->text(), "12,500");
    EXPECT_EQ(icon->sprite(), db_->Pays[1].Icon);
    text_->setText("untouched");
    BuildingDef(1, "0,0,0", 0, 1, "0,0,0", "0,0,0", 0, 0).PriceInfoApply(icon, text_);
    EXPECT_EQ(text_->text(), "untouched");
}

TEST_F(PriceCheckTest, TroopPriceIsCheckedAgainstElixir) {
    ArmyDef exact(0, 10, 40, 0, 0, 0);
    EXPECT_TRUE(exact.PriceInfoCheck(text_));
    EXPECT_EQ(text_->color, Color::White());
    ArmyDef dear(0, 10, 1041, 0, 0, 0);
    EXPECT_FALSE(dear.PriceInfoCheck(text_));
    EXPECT_EQ(text_->text(), "1,041");
    EXPECT_EQ(text_->color, Color(1, 0, 0, 1));
}

TEST_F(PriceCheckTest, ArmyLevelsOutsideTheRangeAreErrors) {
    ArmyType* t = TBDatabase::GetArmyType(0);
    ASSERT_NE(t, nullptr);
    // Capturing starts once the database is up, so the empty log below speaks for the valid lookup
    // alone.
    LogCapture log;
    EXPECT_NE(t->GetDefine(1), nullptr);
    EXPECT_EQ(log.lines().size(), 0u);
    EXPECT_EQ(t->GetDefine(0), nullptr);
    EXPECT_EQ(t->GetDefine(static_cast<int>(t->Defs.size()) + 1), nullptr);
    EXPECT_EQ(log.Count("no level"), 2);
}
