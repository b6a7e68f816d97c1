// Troops on a small field: which building they choose, walls and buildings in their way, the
// drop-in.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/BattleCamera.h"

using namespace hw;
using hw::test::BattleTest;

// Adds nothing to BattleTest; it exists because gtest names and groups TEST_F cases by their
// fixture class.
class UnitTest : public BattleTest {};

namespace {
// Troop types by their template's preference.
constexpr int kSpearman = 0;  // no preference
constexpr int kRaider = 2;    // resources
constexpr int kBrute = 3;     // defences
constexpr int kGlider = 6;    // defences, flies
}  // namespace

// The search runs right after the drop with no step in between, so only the choice itself is
// tested. The troop stands 5 units from the hall's centre while the vault and the cannon lie in
// far corners: a preference has to outweigh distance for either of them to win.
TEST_F(UnitTest, TargetChoiceByPreferenceThenDistance) {
    struct Case {
        const char* what;
        int troop;
        bool withResource, withTower;
        const char* expected;  // "hall", "vault", "cannon"
    } cases[] = {
        {"resource lover goes past the hall to the vault", kRaider, true, true, "vault"},
        {"defence lover goes to the cannon", kBrute, true, true, "cannon"},
        {"no resources: the nearest other building", kRaider, false, true, "hall"},
        {"no preference: the nearest", kSpearman, true, true, "hall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartEmptyField();
        Building* hall = Place(0, 1, 14, 14);
        Building* vault = c.withResource ? Place(5, 1, 2, 2) : nullptr;
        Building* cannon = c.withTower ? Place(11, 1, 27, 2) : nullptr;
        Place(2, 1, 20, 20);   // a wall is never chosen
        Place(10, 1, 20, 14);  // nor scenery
        BEUnit* u = Drop(c.troop, At(hall) + Vec3(0, 0, 5), false);
        GameObject* t = BEUnitManager::instance->TargetFind(u);
        const std::string name = c.expected;
        // Any name other than "hall" and "vault" stands for the cannon. A case must expect only a
        // building it places, because want is dereferenced below.
        Building* want = name == "hall" ? hall : name == "vault" ? vault : cannon;
        EXPECT_EQ(t, want->goCenter.get());
        Fresh();
    }
}

TEST_F(UnitTest, NearestSkipsFallenBuildingsAndOneItStandsOn) {
    StartEmptyField();
    Building* a = Place(0, 1, 4, 4);
    Building* b = Place(1, 1, 20, 20);
    Building* c = Place(1, 1, 26, 26);
    // Standing on a: the next in the list wins.
    EXPECT_EQ(BEUnitManager::FindNearest({a, b, c}, At(a)), b);
    // Damage far beyond any health here brings b down, and the single step lets the field deal
    // with the fall before the next search.
    HealthOf(b)->OnDamage(1e6f, Vec3(0, 0, 1));
    Steps(1);
    EXPECT_EQ(BEUnitManager::FindNearest({b, c}, At(b)), c);
    EXPECT_EQ(BEUnitManager::FindNearest({}, At(b)), nullptr);
}

// No step runs between the three searches, so whatever TargetFind works from has to be up to date
// within the frame. The last building stands 6 tiles from the hall's place along one axis, the far
// one 13 along both, so the new one must win as soon as it is placed.
TEST_F(UnitTest, ASearchSeesWhatFellOrWasBuiltEarlierInTheSameFrame) {
    StartEmptyField();
    Building* hall = Place(0, 1, 14, 14);
    Building* far = Place(1, 1, 27, 27);
    BEUnit* u = Drop(kSpearman, At(hall) + Vec3(0, 0, 4), false);
    BEUnitManager& units = *BEUnitManager::instance;
    EXPECT_EQ(units.TargetFind(u), hall->goCenter.get());
    HealthOf(hall)->OnDamage(1e6f, Vec3(0, 0, 1));  // no step between the searches
    EXPECT_EQ(units.TargetFind(u), far->goCenter.get());
    Building* near = Place(1, 1, 14, 20);
    EXPECT_EQ(units.TargetFind(u), near->goCenter.get());
}

TEST_F(UnitTest, AGroundTroopMeetsTheWallInItsWayAndAFlyerDoesNot) {
    // Both troops prefer defences and so want the same cannon; flying is the difference that
    // decides whether the wall matters.
    for (int troop : {kBrute, kGlider}) {
        SCOPED_TRACE(troop == kBrute ? "ground" : "air");
        StartEmptyField();
        Building* cannon = Place(11, 1, 20, 15);
        Building* wall = Place(2, 1, 12, 16);
        const Vec3 w = At(wall), t = At(cannon);
        // Unit direction from wall to cannon, with y left at 0 so that a height difference can't
        // tilt it. Stepping back along it puts the troop on the far side of the wall, with the
        // wall on its straight line to the cannon.
        const Vec3 n = glm::normalize(Vec3(t.x - w.x, 0, t.z - w.z));
        // The wall's near face 2 units ahead, inside the attack reach of 3.
        BEUnit* u = Drop(troop, w - n * 2.5f);
        ASSERT_TRUE(u && u->isunitReady);
        Steps(3);
        if (troop == kBrute) {
            EXPECT_EQ(u->goTarget.get(), wall->goCenter.get());
            EXPECT_TRUE(u->tarIsWall);
            Steps(3);
            EXPECT_EQ(u->currState, uState::attacking);
        } else {
            EXPECT_EQ(u->goTarget.get(), cannon->goCenter.get());
            EXPECT_FALSE(u->tarIsWall);
        }
        Fresh();
    }
}

TEST_F(UnitTest, ATroopThatRunsHeadOnIntoABuildingAttacksItInsteadOfStandingThere) {
    StartEmptyField();
    Building* vault = Place(5, 1, 24, 14);
    Building* hall = Place(0, 1, 14, 14);
    const Vec3 h = At(hall), v = At(vault);
    const Vec3 n = glm::normalize(Vec3(v.x - h.x, 0, v.z - h.z));
    // Behind the hall, on the line to the vault it prefers: its walk meets the hall squarely.
    BEUnit* u = Drop(kRaider, h - n * 6.0f);
    ASSERT_TRUE(u && u->isunitReady);
    // Long enough for the walk, the collision and some blows. The untouched vault at the end shows
    // that the raider did not reach its first choice.
    Steps(500);
    EXPECT_EQ(u->goTarget.get(), hall->goCenter.get());
    EXPECT_EQ(u->currState, uState::attacking);
    EXPECT_LT(HealthOf(hall)->health, HealthOf(hall)->maxHealth);
    EXPECT_EQ(HealthOf(vault)->health, HealthOf(vault)->maxHealth);
}

TEST_F(UnitTest, ATroopDropsInLandsOnceAndWalksToItsTarget) {
    StartEmptyField();
    Building* hall = Place(0, 1, 14, 14);
    // The shake count is shared state that outlives a single test, so it is cleared before the
    // drop; otherwise the count of 1 below could include earlier landings.
    battlecamera::ResetCount();
    // With false as the last argument the troop is still falling when Drop returns; the tests that
    // leave it out expect a troop that is ready at once.
    BEUnit* u = Drop(kSpearman, At(hall) + Vec3(0, 0, 10), false);
    Steps(2);
    EXPECT_FALSE(u->isunitReady);
    EXPECT_GT(u->transform().position().y, 5);
    Steps(20);
    EXPECT_TRUE(u->isunitReady);
    EXPECT_EQ(battlecamera::ShakeCount(), 1);
    EXPECT_FLOAT_EQ(battlecamera::LastMagnitude(), 0.1f);
    // Measured after landing, so the comparison sees the walk and not the fall. The 50 steps must
    // bring the troop more than 1 unit closer.
    const float before = glm::length(u->transform().position() - At(hall));
    Steps(50);
    const float after = glm::length(u->transform().position() - At(hall));
    EXPECT_LT(after, before - 1);
    // It stops within its reach and attacks; the hall loses health.
    Steps(200);
    EXPECT_EQ(u->currState, uState::attacking);
    EXPECT_LT(HealthOf(hall)->health, HealthOf(hall)->maxHealth);
}
