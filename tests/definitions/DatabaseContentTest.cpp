// The game's own Database.xml: what the rest of the game relies on by number.
#include <gtest/gtest.h>

#include <set>

#include "GameDataFixture.h"
#include "definitions/TBDatabase.h"
#include "platform/core/Log.h"

using namespace hw;

namespace {

// Loads the database anew for each test. If the load fails, the ASSERT in SetUp makes gtest skip
// the test body, so the tests use db_ without a null check.
class DatabaseContentTest : public test::GameDataTest {
  protected:
    void SetUp() override {
        GameDataTest::SetUp();
        // The capture has to be in place before the load, because it is the load's own log lines
        // that are searched: every line containing "has ID" becomes a failure that shows its text.
        LogCapture log;
        db_ = TBDatabase::CreateInScene();
        ASSERT_NE(db_, nullptr) << (TBDatabase::instance ? TBDatabase::instance->loadError() : "");
        for (const LogLine& l : log.lines())
            if (l.text.find("has ID") != std::string::npos) ADD_FAILURE() << l.text;
    }
    TBDatabase* db_ = nullptr;
};

}  // namespace

TEST_F(DatabaseContentTest, TypesSitAtTheirNumbers) {
    // An ASSERT, because the lookups below index up to 13 and a shorter list would be read past
    // its end.
    ASSERT_EQ(db_->Buildings.size(), 14u);
    for (std::size_t i = 0; i < db_->Buildings.size(); ++i) EXPECT_EQ(db_->Buildings[i].ID, int(i));
    ASSERT_GE(db_->Armies.size(), 10u);
    ASSERT_LE(db_->Armies.size(), 16u);  // the unit count keys go up to 15
    for (std::size_t i = 0; i < db_->Armies.size(); ++i) EXPECT_EQ(db_->Armies[i].ID, int(i));

    // Looks up by position, not by ID; the loop above has just checked that the two are the same.
    auto type = [&](int t) -> const BuildingType& { return db_->Buildings[std::size_t(t)]; };
    EXPECT_EQ(type(2).Category, TargetType::Wall);
    EXPECT_EQ(type(2).TileX * type(2).TileZ, 1);
    EXPECT_EQ(type(8).Name, "Army Camp");
    EXPECT_EQ(type(10).Category, TargetType::Deco);
    EXPECT_EQ(type(10).Defs.size(), 8u);
    for (int t : {11, 12, 13}) EXPECT_EQ(type(t).Category, TargetType::Tower) << t;
    // Leaves out the wall, the scenery and the three towers; the nine other types must not count
    // as towers.
    for (int t = 0; t < 14; ++t) {
        if (t != 2 && t != 10 && !(t >= 11 && t <= 13)) {
            EXPECT_NE(type(t).Category, TargetType::Tower) << t;
        }
    }
    EXPECT_EQ(type(3).Defs[0].eProductionType, PayType::Gold);
    EXPECT_EQ(type(4).Defs[0].eProductionType, PayType::Elixir);
    // Slot 0 of Capacity is Gold and slot 1 Elixir, so type 5 stores the one and type 6 the other.
    EXPECT_GT(type(5).Defs[0].Capacity[0], 0);
    EXPECT_GT(type(6).Defs[0].Capacity[1], 0);
    // Barracks train, army camps hold.
    for (const BuildingDef& d : type(7).Defs) EXPECT_GT(d.TrainingQueueMax, 0);
    for (const BuildingDef& d : type(8).Defs) EXPECT_GT(d.TroopCapacity, 0);
    // The shop reprices extra builder huts in Gems, and huts arrive built.
    EXPECT_EQ(type(1).Defs[0].GetPriceType(), int(PayType::Gem));
    EXPECT_EQ(type(1).Defs[0].BuildTime, 0);
}

TEST_F(DatabaseContentTest, EveryTypeHasSixTownHallLevelsAndSoundLevels) {
    EXPECT_EQ(db_->Buildings[0].Defs.size(), 6u);
    for (const BuildingType& t : db_->Buildings) {
        SCOPED_TRACE(t.Name);
        // One entry per town hall level. The counts may stay equal but never fall, so a higher
        // town hall can't leave a town with more buildings than it may have.
        EXPECT_EQ(t.MaxCount.size(), 6u);
        for (std::size_t i = 1; i < t.MaxCount.size(); ++i)
            EXPECT_GE(t.MaxCount[i], t.MaxCount[i - 1]);
        ASSERT_FALSE(t.Defs.empty());
        EXPECT_LE(t.TileX, 4);  // opponent towns are laid out five tiles apart
        EXPECT_LE(t.TileZ, 4);
        for (std::size_t n = 0; n < t.Defs.size(); ++n) {
            const BuildingDef& d = t.Defs[n];
            EXPECT_GT(d.HitPoint, 0);
            EXPECT_GE(d.TownHallLevelRequired, 1);
            EXPECT_LE(d.TownHallLevelRequired, 6);
            if (n > 0) {
                // Required town hall levels must not fall from one building level to the next, or
                // a later level would be open before an earlier one.
                EXPECT_GE(d.TownHallLevelRequired, t.Defs[n - 1].TownHallLevelRequired);
            }
            // Adds up comparisons, each 0 or 1, to count the currencies in the price. One currency
            // or none is allowed; a price of {0, 500, 0} counts as 1.
            int nonZero = (d.BuildPrice[0] != 0) + (d.BuildPrice[1] != 0) + (d.BuildPrice[2] != 0);
            EXPECT_LE(nonZero, 1);
            EXPECT_EQ(d.Capacity[2], 0);
        }
    }
    // Scenery is removed for a price and takes time.
    for (const BuildingDef& d : db_->Buildings[10].Defs) {
        EXPECT_GT(d.BuildPrice[0] + d.BuildPrice[1], 0);
        EXPECT_GT(d.BuildTime, 0);
    }
}

TEST_F(DatabaseContentTest, AFullTownHallSixTownHoldsMillionsAndCanPayItsPrices) {
    // Storage each currency reaches with every storage at the top level its town hall allows.
    auto storage = [&](int townHall, int currency) {
        // Sums over the building types: number allowed times capacity at the highest permitted
        // level. The town hall counts once, at the level asked for. For town hall 6 the number
        // comes from MaxCount[5], as the list starts at level 1.
        long total = 0;
        for (const BuildingType& t : db_->Buildings) {
            int count = t.ID == 0 ? 1 : t.MaxCount[std::size_t(townHall - 1)];
            const BuildingDef* d =
                t.ID == 0 ? t.GetDefine(townHall) : t.GetDefine(t.GetMaxLevleByTownLevel(townHall));
            // A type with no level open at this town hall adds nothing.
            if (!d || d->TownHallLevelRequired > townHall) continue;
            // What a producer holds of the currency it makes is not counted as storage.
            if (d->eProductionType == static_cast<PayType>(currency)) continue;
            total += long(count) * d->Capacity[std::size_t(currency)];
        }
        return total;
    };
    // Currency 0 is Gold and 1 Elixir. The price check below covers the same two; the third has no
    // storage, as its capacity is 0 everywhere.
    EXPECT_GE(storage(6, 0), 2000000);
    EXPECT_GE(storage(6, 1), 2000000);
    // Every price is payable from the storage of the town hall level it needs.
    for (const BuildingType& t : db_->Buildings)
        for (const BuildingDef& d : t.Defs)
            for (int c = 0; c < 2; ++c)
                EXPECT_LE(d.BuildPrice[std::size_t(c)], storage(d.TownHallLevelRequired, c))
                    << t.Name;
    // A new town (1000 Gold, 1000 Elixir) is full but not over: the town hall holds both.
    EXPECT_EQ(db_->Buildings[0].Defs[0].Capacity[0], 1000);
    EXPECT_EQ(db_->Buildings[0].Defs[0].Capacity[1], 1000);
}

TEST_F(DatabaseContentTest, TroopsCanBeTrainedHousedAndNamed) {
    const BuildingType& barracks = db_->Buildings[7];
    const BuildingType& camp = db_->Buildings[8];
    std::set<std::string> names;
    for (const ArmyType& a : db_->Armies) {
        SCOPED_TRACE(a.Name);
        // insert reports false for a name already in the set, so a duplicate fails at its second
        // troop.
        EXPECT_TRUE(names.insert(a.Name).second);
        EXPECT_GE(a.BarrackLevelRequired, 1);
        // An ASSERT, because the next check uses this level as an index: level 1 is Defs[0], and a
        // level beyond the last would read outside the list.
        ASSERT_LE(a.BarrackLevelRequired, int(barracks.Defs.size()));
        // The barracks level that unlocks a troop must have a queue with room for at least one of
        // it; otherwise it would be unlocked but impossible to train. The camp check does the same
        // for housing, at the camp's top level.
        EXPECT_GE(barracks.Defs[std::size_t(a.BarrackLevelRequired - 1)].TrainingQueueMax,
                  a.HousingSpace);
        EXPECT_GE(camp.GetDefLast()->TroopCapacity, a.HousingSpace);
        EXPECT_GT(a.TrainingTime, 0);
        EXPECT_GT(a.MoveSpeed, 0);
        EXPECT_GT(a.AttackRange, 0);
        EXPECT_GE(a.Defs.size(), 2u);
        for (const ArmyDef& d : a.Defs) {
            EXPECT_GT(d.HitPoint, 0);
            EXPECT_GT(d.TrainingCost, 0);
        }
        EXPECT_EQ(a.Desc.find('^'), std::string::npos);  // its description text exists
    }
}
