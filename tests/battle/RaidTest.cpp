// The raid on the player's town: its set-up from the save, the raiders it sends, missiles, and
// a seed replaying it bit for bit at any frame rate.
#include <gtest/gtest.h>

#include <set>

#include "BattleFixture.h"
#include "battle/BattleRandom.h"
#include "battle/BattleState.h"
#include "opponents/aiattacker.h"

using namespace hw;
using hw::test::BattleTest;

// Runs raids on a town written to the config path, and tries raiders and missiles alone on an
// empty field. The town has to be written before StartRaid, whose set-up takes the buildings and
// stock from it. Tests that play several rounds call Fresh between them. Time is counted in fixed
// steps of 0.02 s, 50 to the second, and chance comes from the seed, which is what makes a raid
// repeatable.
class RaidTest : public BattleTest {
  protected:
    // Works on a copy, so whatever a battle writes to the config path leaves the test data as it
    // is.
    void UseRaidTown() {
        WriteFile(ConfigPath(), ReadFile(std::string(HW_TEST_DATA) + "/RaidTown.xml"));
    }
};

TEST_F(RaidTest, TheSetUpOffersAFifthOfTheStockCappedByStorageAndCountsWhatStands) {
    // The fifth is taken first and capped afterwards: a fifth of 10,000 is 2,000, which the hall
    // alone cuts to 1,000. Capping the stock first would offer only 200.
    struct Case {
        const char* what;
        std::vector<Placed> town;
        double gold;
        double offered;
        std::size_t counted;
    } cases[] = {
        // Hall 1 holds 1,000 Gold; each level-1 vault holds more.
        {"capped by the hall", {{0, 1, 14, 14}}, 10000, 1000, 1},
        {"a fifth of the stock", {{0, 1, 14, 14}, {5, 1, 2, 2}, {5, 1, 6, 2}}, 10000, 2000, 3},
        {"level 0 and walls do not count",
         {{0, 1, 14, 14}, {5, 0, 2, 2}, {2, 1, 20, 20}},
         1000,
         200,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTown(c.town, c.gold, 0);
        SceneBattle* b = StartRaid(3, 1);
        EXPECT_NEAR(b->Gold.Target(), c.offered, 1e-6);
        EXPECT_EQ(b->Buildings.size(), c.counted);
        EXPECT_EQ(b->firstBuildingCount, static_cast<int>(c.counted));
        EXPECT_EQ(prefs::vorgan_attack_Gold.Get(), static_cast<int>(c.offered));
        // StartRaid has already run some steps, and each has taken 0.02 s off the countdown of 3
        // s.
        EXPECT_FLOAT_EQ(b->timeStart, 3 - 0.02f * static_cast<float>(b->steps));
        Fresh();
    }
}

TEST_F(RaidTest, WithoutASaveThereIsNoTownAndTheStakeFollowsTheClampedLevel) {
    SceneBattle* b = StartRaid(3, 0);  // "townlevel" 0: before the table
    EXPECT_TRUE(b->Buildings.empty());
    EXPECT_EQ(b->cucRealEmtiyaz(), 6);
    // The level is read from the preference at each call, so no new battle is needed. 9 lies past
    // the table and gets its last stake.
    prefs::townlevel.Set(9);
    EXPECT_EQ(b->cucRealEmtiyaz(), 60);
    prefs::townlevel.Set(4);
    EXPECT_EQ(b->cucRealEmtiyaz(), 33);
    Steps(50 * 5);
    EXPECT_TRUE(b->InGame) << "the raid starts after 3 s";
}

TEST_F(RaidTest, RaidersByTownHallLevel) {
    struct Case {
        int level;
        float hardness;
        int minSent, maxSent, types;
        float minPeriod, maxPeriod;
    } cases[] = {
        {1, 0.1f, 5, 9, 4, 0.7f, 1.0f},
        {6, 0.9f, 33, 37, 10, 0.2f, 0.3f},
        {0, 0.1f, 5, 9, 4, 0.7f, 1.0f},  // a level outside the table is held to it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StartEmptyField();
        aiattacker* r = GameObject::Create("raiders")->AddComponent<aiattacker>();
        // The sets gather what 60 seeds roll. The checks below want both ends of each range to
        // turn up, not just that no roll leaves it.
        std::set<int> counts, points, types;
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            BattleRandom::Seed(seed);
            r->THLevel = c.level;
            r->hardness = c.hardness;
            r->Begin();
            // The number sent is one more than maxunit: 5 to 9 raiders stand for a maxunit of 4 to
            // 8.
            counts.insert(r->maxunit + 1);
            points.insert(static_cast<int>(r->rposes.size()));
            EXPECT_GE(r->period, c.minPeriod - 1e-5f);
            EXPECT_LE(r->period, c.maxPeriod + 1e-5f);
            for (const Vec3& p : r->rposes)
                EXPECT_TRUE(std::abs(std::abs(p.x) - 22) < 1e-4f ||
                            std::abs(std::abs(p.z) - 22) < 1e-4f)
                    << "on the edge of the entry rectangle";
            for (int i = 0; i < 20; ++i) types.insert(r->randomuniter());
        }
        EXPECT_EQ(*counts.begin(), c.minSent);
        EXPECT_EQ(*counts.rbegin(), c.maxSent);
        EXPECT_EQ(*types.begin(), 0);
        EXPECT_EQ(*types.rbegin(), c.types - 1);
        EXPECT_GE(*points.begin(), 1);
        EXPECT_LE(*points.rbegin(), 3);
        Fresh();
    }
}

TEST_F(RaidTest, RaidersWalkInAndTheTownFalls) {
    UseRaidTown();
    SceneBattle* b = StartRaid(11, 3);
    ASSERT_EQ(b->Buildings.size(), 11u);
    // The limit of 250 s makes a raid that never ends fail the test instead of hanging it.
    for (int i = 0; i < 50 * 250 && !b->GameEnd; ++i) Steps(1);
    EXPECT_TRUE(b->GameEnd);
    EXPECT_GT(aiattacker::instance->sent, 4);
    EXPECT_GT(b->Destruction(), 0);
    EXPECT_GT(b->PlunderGold.Target() + b->PlunderElixir.Target(), 1);
    // Gold left and Gold taken must still add up to the 4,000 first offered; the tolerance accepts
    // 4,000.00 to 4,000.02.
    EXPECT_NEAR(b->Gold.Target() + b->PlunderGold.Target(), 4000 + 0.01, 1e-2)
        << "what is taken is what the town loses";
}

TEST_F(RaidTest, ABombFromTheSkyReachesItsSpotAndHitsTheBuildingsThere) {
    StartEmptyField();
    Building* hall = Place(0, 1, 14, 14);
    Building* far = Place(1, 1, 2, 2);
    const float before = HealthOf(hall)->health;
    battle_->MissleFire(At(hall), battle_->prefMissle);
    Steps(50 * 3);
    EXPECT_LT(HealthOf(hall)->health, before);
    // Checked before the second missile is fired at this building, to show that the first one hit
    // only around its own spot.
    EXPECT_FLOAT_EQ(HealthOf(far)->health, HealthOf(far)->maxHealth);
    battle_->SmallMissleFire(At(far), 1, 3, 0);
    Steps(50 * 3);
    EXPECT_LT(HealthOf(far)->health, HealthOf(far)->maxHealth);
}

namespace {
// Takes the battle's fingerprint after the physics of one given step, whatever the frame.
struct StepProbe : EngineSystem {
    SceneBattle* battle = nullptr;
    std::int64_t at = 0;
    std::uint64_t hash = 0;
    bool taken = false;
    // Called for each fixed step, so a frame of several steps cannot jump over the wanted one.
    // Reading the hash after a whole frame would compare different moments at different frame
    // rates.
    void OnFixedStep(float) override {
        if (battle && !taken && battle->steps == at) {
            hash = BattleStateHash(*battle);
            taken = true;
        }
    }
};
}  // namespace

TEST_F(RaidTest, TheSameSeedReplaysTheRaidBitForBitAtAnyFrameRate) {
    auto run = [&](std::uint64_t seed, float frame) {
        UseRaidTown();
        StepProbe probe;
        probe.at = 50 * 40;
        SceneBattle* b = StartRaid(seed, 3);
        probe.battle = b;
        engine_->AddSystem(&probe);
        while (!probe.taken && b->steps <= probe.at) Step(frame);
        // The engine was given the address of a local, which must be taken out before run returns.
        engine_->RemoveSystem(&probe);
        EXPECT_TRUE(probe.taken);
        Fresh();
        return probe.hash;
    };
    // The first repeat keeps the frame rate, so a failure there points to chance or leftover state
    // and not to frame timing. At 60 Hz some frames run no step at all: 2,000 steps take about
    // 2,400 frames.
    const std::uint64_t a = run(21, 0.02f);
    EXPECT_EQ(run(21, 0.02f), a);
    EXPECT_EQ(run(21, 0.04f), a) << "two steps a frame";
    EXPECT_EQ(run(21, 1.0f / 60), a) << "a 60 Hz display";
    EXPECT_EQ(run(21, 0.1f), a) << "a slow frame of five steps";
    // Another seed must give another hash, or the equal ones above would prove nothing.
    EXPECT_NE(run(22, 0.02f), a);
}
