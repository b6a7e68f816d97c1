// Damage, loot in proportion, shields, death, ruins and the wall joints.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BattleFixture.h"
#include "battle/BattleCamera.h"
#include "platform/render/WorldBar.h"

using namespace hw;
using hw::test::BattleTest;

// Every test starts an empty field, places buildings or a troop and calls OnDamage directly, so
// the size and moment of each hit are set by the test and not by a fight. Health, shield and loot
// are read straight after the call. Ruins, the count of standing buildings and the wall joints are
// read only after the engine has stepped. Loot moves between the counters of the fixture's shared
// battle_.
class HealthTest : public BattleTest {};

namespace {
constexpr int kVault = 5, kWall = 2;
}

TEST_F(HealthTest, DamageToAStorageHandsOverLootInProportionAndTheLastHitLeavesRuins) {
    StartEmptyField();
    Building* vault = Place(kVault, 1, 14, 14);
    BEHealth* h = HealthOf(vault);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(vault->goCenter->tag(), "Building");
    battle_->InGame = true;
    battle_->Gold.MaxSet(1e8);
    battle_->Gold.ChangeTo(1000);
    battle_->PlunderGold.ChangeTo(0);
    // Health starts below the maximum to show which of the two the share is measured by: 40 / 100
    // of 500 is 200 Gold, while 40 / 60 would give 333.
    vault->Capacity[0] = 500;
    h->maxHealth = 100;
    h->health = 60;
    h->OnDamage(40, Vec3(0, 0, 1));  // 40 of 100: 200 Gold
    EXPECT_NEAR(battle_->Gold.Target(), 800, 1e-3);
    EXPECT_NEAR(battle_->PlunderGold.Target(), 200, 1e-3);
    battlecamera::ResetCount();
    h->OnDamage(30, Vec3(0, 0, 1));  // 20 left of 100: only 100 Gold more, and it falls
    // Counting the full 30 would add 150 and bring the total to 350, more than the health that was
    // left is worth.
    EXPECT_NEAR(battle_->PlunderGold.Target(), 300, 1e-3);
    EXPECT_TRUE(h->dead);
    EXPECT_FLOAT_EQ(h->health, 0);
    EXPECT_FLOAT_EQ(battlecamera::LastMagnitude(), 0.4f);
    h->OnDamage(30, Vec3(0, 0, 1));  // the dead take nothing
    EXPECT_NEAR(battle_->PlunderGold.Target(), 300, 1e-3);
    Steps(1);
    EXPECT_FALSE(vault->goCenter);
    EXPECT_TRUE(vault->goRuins->activeSelf());
    EXPECT_TRUE(battle_->Buildings.empty()) << "no longer counted as standing";
    EXPECT_FLOAT_EQ(battle_->Destruction(), 1);
    EXPECT_TRUE(battle_->GameEnd) << "the last counted building ends the battle";
}

TEST_F(HealthTest, BadHitsAreIgnoredAndABuildingWithoutMaximumGivesNoLoot) {
    StartEmptyField();
    Building* vault = Place(kVault, 1, 14, 14);
    BEHealth* h = HealthOf(vault);
    battle_->Gold.MaxSet(1e8);
    battle_->Gold.ChangeTo(1000);
    vault->Capacity[0] = 500;
    const float full = h->health;
    // NaN fails every ordered comparison, so a plain "damage <= 0" check would let it through and
    // health would stay NaN from then on. Subtracting -5 would heal.
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity(), 0.0f, -5.0f})
        h->OnDamage(bad, Vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(h->health, full);
    EXPECT_NEAR(battle_->Gold.Target(), 1000, 1e-6);
    // With no maximum the share would be 10 / 0, which is infinite and would spoil both counters.
    // Health must still fall.
    h->maxHealth = 0;
    h->OnDamage(10, Vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(h->health, full - 10);
    EXPECT_NEAR(battle_->Gold.Target(), 1000, 1e-6) << "an unknown share moves nothing";
    EXPECT_TRUE(std::isfinite(battle_->PlunderGold.Target()));
}

TEST_F(HealthTest, AShieldTakesTheWholeHitBeforeHealthDoes) {
    StartEmptyField();
    BEUnit* u = Drop(0, Vec3(0), false);
    BEHealth* h = u->Health.get();
    // The hit of 80 exceeds the shield by 30, and that rest is dropped, not passed on to health.
    h->maxShield = h->shield = 50;
    const float full = h->health;
    h->OnDamage(80, Vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(h->shield, 0);
    EXPECT_FLOAT_EQ(h->health, full);
    h->OnDamage(10, Vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(h->health, full - 10);
}

TEST_F(HealthTest, ATroopsBarShowsForTenSecondsAfterItsLastHit) {
    StartEmptyField();
    BEUnit* u = Drop(0, Vec3(0), true);
    BEHealth* h = u->Health.get();
    ASSERT_TRUE(h->UIHealth);
    EXPECT_FALSE(h->UIHealth->gameObject()->activeSelf());
    h->OnDamage(5, Vec3(0, 0, 1));
    // Nine seconds, then eleven after the hit: the checks lie on both sides of the limit and do
    // not depend on the exact frame it falls in.
    Step(1.0f, 9);
    EXPECT_TRUE(h->UIHealth->gameObject()->activeSelf());
    EXPECT_LT(h->UIHealth->fill, 1);
    Step(1.0f, 2);
    EXPECT_FALSE(h->UIHealth->gameObject()->activeSelf());
}

TEST_F(HealthTest, AFallenWallLetsItsNeighboursDropTheirJointsTowardIt) {
    StartEmptyField();
    // A plus of walls around (10, 10); the one below has fallen already.
    Building* centre = Place(kWall, 1, 10, 10);
    // A joint belongs to the wall on the lower side: this one at x 9 reaches toward x 10, and the
    // one at z 9 toward z 10.
    Building* left = Place(kWall, 1, 9, 10);
    Building* below = Place(kWall, 1, 10, 9);
    Place(kWall, 1, 11, 10);
    Steps(1);
    ASSERT_TRUE(left->goXInc && left->goXInc->activeSelf()) << "joined toward the centre";
    ASSERT_TRUE(below->goZInc && below->goZInc->activeSelf());
    EXPECT_EQ(centre->goCenter->layer(), battletown::kWallLayer);
    HealthOf(centre)->OnDamage(1e6f, Vec3(0, 0, 1));
    Steps(1);
    EXPECT_FALSE(left->goXInc->activeSelf());
    EXPECT_FALSE(below->goZInc->activeSelf());
    // The centre's own joint, toward the wall at x 11, goes with it.
    EXPECT_FALSE(centre->goXInc);
    EXPECT_TRUE(centre->goRuins->activeSelf());
}
