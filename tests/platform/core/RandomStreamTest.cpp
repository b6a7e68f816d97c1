/*
 * Checks three small helpers: a seeded random stream, a turn of a direction limited to a step, and
 * points fixed to a figure. Only the last needs an Engine, since it works on a game object. Random
 * output is held to exact values for a known seed and then to its range and spread, while the
 * geometry is compared within tolerances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MuzzlePoint.h"
#include "platform/core/RandomStream.h"
#include "platform/core/TurnTowards.h"

using namespace hw;

TEST(RandomStream, ASeedFixesEveryValueAndTheRangesHoldTheirEnds) {
    RandomStream a(42), b(42), c(43);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 8; ++i) first.push_back(a.NextBits());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b.NextBits(), first[static_cast<std::size_t>(i)]);
    EXPECT_NE(c.NextBits(), first[0]);
    // Pinned: the stream is our own, so these never change between machines or libraries.
    RandomStream pinned(1);
    EXPECT_EQ(pinned.NextBits(), 1695105466u);
    EXPECT_EQ(pinned.Range(0, 100), 33);

    RandomStream r(7);
    // One bucket for each of -2 to 2, reached by adding 2 to the value. The upper bound 3 is left
    // out, so 50000 draws over five values should give about 10000 each.
    int counts[5] = {0, 0, 0, 0, 0};
    float lo = 1, hi = 0;
    for (int i = 0; i < 50000; ++i) {
        int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        ++counts[v + 2];
        // The float overload may return either end, unlike the integer one, which stops short of
        // its upper bound.
        float f = r.Range(-0.8f, 0.0f);
        ASSERT_GE(f, -0.8f);
        ASSERT_LE(f, 0.0f);
        float u = r.value();
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    for (int n : counts) EXPECT_NEAR(n, 10000, 400);
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    // An empty or reversed integer range gives back its first argument.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(TurnTowards, TurnsByAtMostTheStepAndLandsOnTheTarget) {
    const Vec3 fwd(0, 0, 1), right(1, 0, 0);
    // The step is in radians but AngleBetween answers in degrees, so 0.5 is expected as about
    // 28.65.
    Vec3 d = math::TurnTowards(fwd, right, 0.5f);
    EXPECT_NEAR(math::AngleBetween(d, fwd), 0.5f * 180 / math::kPi, 1e-3);
    EXPECT_NEAR(glm::length(d), 1, 1e-5);
    EXPECT_GT(d.x, 0);  // toward the target
    // The quarter turn is about 1.57 rad, less than the step of 2, so the result stops at the
    // target instead of overshooting. The target need not have unit length.
    Vec3 e = math::TurnTowards(fwd, right * 3.0f, 2.0f);
    EXPECT_NEAR(math::AngleBetween(e, right), 0, 1e-3);        // close enough: lands on it
    Vec3 back = math::TurnTowards(fwd, Vec3(0, 0, -1), 0.1f);  // opposite: still turns
    EXPECT_NEAR(math::AngleBetween(back, fwd), 0.1f * 180 / math::kPi, 1e-2);
    // A zero target has no direction to turn to, so the start direction comes back unchanged.
    EXPECT_EQ(math::TurnTowards(fwd, Vec3(0), 1), fwd);
}

TEST(MuzzlePoint, PointsTurnAndMoveWithTheFigure) {
    Engine engine;
    GameObject* go = GameObject::Create("Turret");
    auto* m = go->AddComponent<MuzzlePoint>();
    m->points = {Vec3(0, 1, 1), Vec3(0.5f, 1, 1)};
    go->transform().setPosition(Vec3(10, 0, 0));
    go->transform().setEulerAngles(Vec3(0, 90, 0));  // facing +x
    // The 90 degree turn takes local +z to world +x: point (0, 1, 1) becomes the offset (1, 1, 0),
    // and added to (10, 0, 0) gives (11, 1, 0).
    Vec3 p = m->GetPoint(0);
    EXPECT_NEAR(p.x, 11, 1e-4);
    EXPECT_NEAR(p.y, 1, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_EQ(m->GetPoint(7), Vec3(10, 0, 0));  // no such point: the figure itself
}
