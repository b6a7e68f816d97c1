// Turrets choosing, turning and firing; the shots of every kind hitting and splashing.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/BETurret.h"
#include "battle/BEWeapon.h"
#include "battle/myBullet.h"
#include "platform/core/BEObjectPool.h"
#include "platform/core/Resources.h"

using namespace hw;
using hw::test::BattleTest;

namespace {
// Troop types on this line go to `Drop` and building types on the next go to `Place`; the two
// number ranges are separate.
constexpr int kSpearman = 0, kGlider = 6;
constexpr int kCannon = 11, kArrowTower = 12;
}  // namespace

class DefenceTest : public BattleTest {
  protected:
    BETurret* Turret(Building* b) { return b->goCenter->GetComponent<BETurret>(); }
    Vec3 Eye(BETurret* t) { return t->Head->transform().position(); }
    // A troop at `distance` from the turret's eye along the ground, turned by `deg`.
    BEUnit* Near(BETurret* t, int troop, float distance, float deg, float health) {
        // `deg` runs from +x towards +z, in radians for `cos` and `sin`. The troop is put at y = 0
        // whatever the height of the eye, so `distance` is measured along the ground only.
        const float a = deg * math::kPi / 180;
        const Vec3 e = Eye(t);
        // Passing false skips the wait for landing. That wait runs battle steps, in which the
        // turret could already choose a target and the troops could move off their measured
        // distances.
        BEUnit* u =
            Drop(troop, Vec3(e.x + distance * std::cos(a), 0, e.z + distance * std::sin(a)), false);
        u->Health->health = health;
        return u;
    }
};

TEST_F(DefenceTest, TurretsChooseByTheirTargetOrder) {
    struct Case {
        const char* what;
        int tower;
        TargetOrder order;
        // Troops are created in this order, so for equal candidates the lower index is the one
        // found first.
        struct Unit {
            int troop;
            float distance, health;
        } units[3];
        // Index into `units` of the troop the turret must pick, or -1 for none. With Weakest and
        // healths 50, 20, 20 it is 1: the two 20s tie and the earlier one wins.
        int expected;
    } cases[] = {
        {"first in: the nearest",
         kArrowTower,
         TargetOrder::FirstIn,
         {{kSpearman, 5, 40}, {kSpearman, 3, 40}, {kSpearman, 4, 40}},
         1},
        {"first in: a tie keeps the one found first",
         kArrowTower,
         TargetOrder::FirstIn,
         {{kSpearman, 4, 40}, {kSpearman, 4, 40}, {kSpearman, 6, 40}},
         0},
        {"weakest: the first of two equal",
         kArrowTower,
         TargetOrder::Weakest,
         {{kSpearman, 3, 50}, {kSpearman, 4, 20}, {kSpearman, 5, 20}},
         1},
        {"strongest",
         kArrowTower,
         TargetOrder::Strongest,
         {{kSpearman, 3, 50}, {kSpearman, 4, 80}, {kSpearman, 5, 60}},
         1},
        {"ground turret ignores a nearer flyer",
         kCannon,
         TargetOrder::FirstIn,
         {{kGlider, 2, 40}, {kSpearman, 5, 40}, {kSpearman, 7, 40}},
         1},
        {"both: the nearer of a flyer and a walker",
         kArrowTower,
         TargetOrder::FirstIn,
         {{kSpearman, 5, 40}, {kGlider, 3, 40}, {kSpearman, 8, 40}},
         1},
        {"out of range: nobody",
         kArrowTower,
         TargetOrder::FirstIn,
         {{kSpearman, 14, 40}, {kSpearman, 15, 40}, {kSpearman, 16, 40}},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartEmptyField();
        BETurret* t = Turret(Place(c.tower, 1, 14, 14));
        // Set after `Place`, which prepares the building, and before the first turret step, so the
        // choice is made under the order being tested.
        t->Order = c.order;
        std::vector<BEUnit*> units;
        float deg = 0;
        for (const auto& u : c.units) {
            units.push_back(Near(t, u.troop, u.distance, deg, u.health));
            // The three troops stand at 0, 120 and 240 degrees round the head, each at its own
            // distance.
            deg += 120;  // apart, so none hides another
        }
        // Only the turret is stepped, not the whole battle, so the choice is made on exactly the
        // distances and healths from the table.
        t->Step(0.02f);
        GameObject* want =
            c.expected < 0 ? nullptr : units[static_cast<std::size_t>(c.expected)]->gameObject();
        EXPECT_EQ(t->goTarget.get(), want);
        // Each case needs a new engine, otherwise the turret and troops of the last one would join
        // the next. Pointers taken before this call must not be used after it.
        Fresh();
    }
}

TEST_F(DefenceTest, TheHeadTurnsBeforeTheWeaponsFireAndAnEscapeStopsThem) {
    StartEmptyField();
    BETurret* t = Turret(Place(kArrowTower, 1, 14, 14));
    BEWeapon* w = t->Weapon.front().get();
    // Behind the head: it must turn about 180° at 10 rad/s.
    const Vec3 back = -t->Head->transform().forward();
    const Vec3 e = Eye(t);
    BEUnit* u = Drop(kSpearman, Vec3(e.x + back.x * 6, 0, e.z + back.z * 6), false);
    // One step is enough to choose a target but not to face it, so the turret has its target while
    // the weapon still has none.
    t->Step(0.02f);
    EXPECT_EQ(t->goTarget.get(), u->gameObject());
    EXPECT_EQ(w->goTarget.get(), nullptr) << "still turning";
    // Half a turn is about 3.14 rad, which at 10 rad/s takes about 0.31 s, or 16 steps. With the
    // step above, 21 steps (0.42 s) leave some margin.
    for (int i = 0; i < 20; ++i) t->Step(0.02f);
    EXPECT_EQ(w->goTarget.get(), u->gameObject()) << "facing it now";
    // Out of reach on the ground plane: dropped the same step.
    u->transform().setPosition(Vec3(e.x + back.x * 11, 0, e.z + back.z * 11));
    // The troop went from 6 to 11 units away in the same direction, so the head has no turning to
    // do and distance alone makes the turret let go. The weapon's target has to be cleared in this
    // same step too.
    t->Step(0.02f);
    EXPECT_EQ(t->goTarget.get(), nullptr);
    EXPECT_EQ(w->goTarget.get(), nullptr);
}

TEST_F(DefenceTest, AWeaponFiresOncePerWindowAfterItsCountdown) {
    StartEmptyField();
    GameObject* go = GameObject::Create("Gun");
    BEWeapon* w = go->AddComponent<BEWeapon>();
    w->bulletPrefab = "Prefabs/Battle/Shots/Arrow";
    w->frequency = 1;
    w->waitToFire = w->firstWaitTofire = 0.5f;
    BEUnit* u = Drop(kSpearman, Vec3(5, 0, 0), false);
    w->goTarget = u->gameObject();
    std::vector<int> firedAt;
    // 150 steps cover three windows and stop short of a fourth, which would open at step 154.
    for (int i = 1; i <= 150; ++i) {
        const int before = w->shotsFired;
        w->Step(0.02f);
        if (w->shotsFired != before) firedAt.push_back(i);
    }
    // Windows open at steps 1, 52 and 103 (0.02, 1.04, 2.06 s); each shot leaves after 25
    // steps (0.5 s) of counting down in its window.
    ASSERT_EQ(firedAt.size(), 3u);
    // The step that opens a window also counts down, so the shot comes 24 steps after it: 1 + 24 =
    // 25, 52 + 24 = 76, 103 + 24 = 127.
    EXPECT_EQ(firedAt[0], 25);
    EXPECT_EQ(firedAt[1], 76);
    EXPECT_EQ(firedAt[2], 127);
}

TEST_F(DefenceTest, ShotsOfEveryKindHitAndSplash) {
    struct Case {
        const char* shot;
        bool splashes;
        int stepsToHit;  // at most
    } cases[] = {
        {"Cannonball", true, 40}, {"Arrow", false, 30}, {"Stone", false, 40},
        {"Bolt", false, 30},      {"Bomb", true, 80},   {"Fireball", true, 60},
        {"Beam", false, 1},       {"Strike", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        StartEmptyField();
        BEUnit* a = Drop(kSpearman, Vec3(4, 0, 0), false);
        BEUnit* b = Drop(kSpearman, Vec3(4, 0, 0.45f), false);  // beside the target
        BEUnit* far = Drop(kSpearman, Vec3(4, 0, 3.5f), false);
        // Health far above the damage keeps all three alive, and one hit reads as exactly 1000 -
        // 30 = 970. A second hit would show as 940.
        for (BEUnit* u : {a, b, far}) u->Health->health = u->Health->maxHealth = 1000;
        GameObject* gun = GameObject::Create("Gun");
        // The gun stands slightly above the ground and faces +x, straight at `a`; `b` and `far`
        // are off to the side along z, so only a splash should reach `b`, and nothing should reach
        // `far`.
        gun->transform().setPosition(Vec3(0, 0.3f, 0));
        gun->transform().setRotation(math::LookRotation(Vec3(1, 0, 0)));
        BEWeapon* w = gun->AddComponent<BEWeapon>();
        w->bulletPrefab = std::string("Prefabs/Battle/Shots/") + c.shot;
        w->damage = 30;
        w->frequency = 100;
        w->goTarget = a->gameObject();
        w->Step(0.02f);  // fires at once: the countdown is 0
        ASSERT_EQ(w->shotsFired, 1);
        // `Steps` runs the weapon as well. Without a target it fires no further shot, so the
        // healths below show the work of a single one.
        w->goTarget.reset();
        // The limit is in steps of 0.02 s: 40 steps give a Cannonball 0.8 s to arrive, while Beam
        // and Strike must hit within one.
        Steps(c.stepsToHit);
        EXPECT_FLOAT_EQ(a->Health->health, 970);
        EXPECT_FLOAT_EQ(b->Health->health, c.splashes ? 970 : 1000);
        EXPECT_FLOAT_EQ(far->Health->health, 1000);
        Fresh();
    }
}

TEST_F(DefenceTest, AShotAtATroopThatFellInFlightDealsNoDamage) {
    StartEmptyField();
    BEUnit* a = Drop(kSpearman, Vec3(8, 0, 0), false);
    // Close beside the target, so an arrow that went on to hurt a neighbour would show in this
    // troop's health.
    BEUnit* b = Drop(kSpearman, Vec3(8, 0, 0.3f), false);
    GameObject* gun = GameObject::Create("Gun");
    gun->transform().setRotation(math::LookRotation(Vec3(1, 0, 0)));
    BEWeapon* w = gun->AddComponent<BEWeapon>();
    w->bulletPrefab = "Prefabs/Battle/Shots/Arrow";
    w->goTarget = a->gameObject();
    w->Step(0.02f);
    w->goTarget.reset();
    // The kill comes straight after the shot with no battle step between, so the arrow still has
    // nearly the whole 8 units to fly.
    a->Health->OnDamage(1e6f, Vec3(0, 0, 1));
    const float hb = b->Health->health;
    Steps(60);
    EXPECT_FLOAT_EQ(b->Health->health, hb);
    // An arrow still out would leave the idle count one short, so this also proves that a shot
    // whose target is gone ends and is returned.
    EXPECT_EQ(BEObjectPool::Get().IdleCount(Resources::Load("Prefabs/Battle/Shots/Arrow")), 24)
        << "the spent arrow is back in the pool";
}

TEST_F(DefenceTest, AFlameBurnsOnceASecondAndEndsWithItsTargetOrWhenTheWeaponTurns) {
    // Pass 0 kills the target and pass 1 gives the weapon a new one on the opposite side. Both
    // start from the same burning flame.
    for (int ending = 0; ending < 2; ++ending) {
        SCOPED_TRACE(ending == 0 ? "target dies" : "weapon turns");
        StartEmptyField();
        BEUnit* a = Drop(kSpearman, Vec3(3, 0, 0), false);
        BEUnit* other = Drop(kSpearman, Vec3(-3, 0, 0), false);
        a->Health->health = a->Health->maxHealth = 1000;
        GameObject* gun = GameObject::Create("Bowl");
        gun->transform().setRotation(math::LookRotation(Vec3(1, 0, 0)));
        BEWeapon* w = gun->AddComponent<BEWeapon>();
        w->bulletPrefab = "Prefabs/Battle/Shots/Flame";
        w->damage = 10;
        w->frequency = 50;
        w->goTarget = a->gameObject();
        // Whole battle steps are used here, not `w->Step`, because the flame has to advance along
        // with the weapon.
        Steps(1);
        // Kept so that the same flame can be checked at the end, whatever the weapon's own handle
        // refers to by then.
        myBullet* flame = w->flame.get();
        ASSERT_NE(flame, nullptr);
        // With the first step this makes 50 steps, 1.00 s, and no burn yet. Two more bring the
        // first burn (990), and another 50, at 2.04 s, the second (980).
        Steps(49);
        EXPECT_FLOAT_EQ(a->Health->health, 1000) << "first burn after a second";
        Steps(2);
        EXPECT_FLOAT_EQ(a->Health->health, 990);
        Steps(50);
        EXPECT_FLOAT_EQ(a->Health->health, 980);
        EXPECT_EQ(w->shotsFired, 1) << "one flame per weapon, not one per window";
        if (ending == 0)
            a->Health->OnDamage(1e6f, Vec3(0, 0, 1));
        else
            w->goTarget = other->gameObject();
        // Two steps give the change time to reach the flame, which must end rather than swing
        // round to the new target.
        Steps(2);
        EXPECT_TRUE(flame->isEnded);
        Fresh();
    }
}
