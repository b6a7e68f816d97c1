// Battle scoring: stakes, outcome codes, stars, medals in both modes, skips and the Gem bonus.
#include <gtest/gtest.h>

#include "battle/BattleScore.h"

using namespace hw;

namespace {
BattleTally Tally(bool raid, int first, int left, bool hall, int stake = 33) {
    BattleTally t;
    t.raid = raid;
    t.stake = stake;
    t.buildingsFirst = first;
    t.buildingsLeft = left;
    t.townHallDestroyed = hall;
    return t;
}
}  // namespace

TEST(ScoreTest, StakesByTownHallLevelHeldToTheTable) {
    const int expected[] = {6, 6, 12, 21, 33, 48, 60, 60};
    for (int level = 0; level <= 7; ++level)
        EXPECT_EQ(BattleScore::Stake(level), expected[level]) << level;
}

TEST(ScoreTest, StarsAndMedalsOfBothModes) {
    struct Case {
        int left;  // of 10 counted buildings
        bool hall;
        int attackStars, attackMedals, raidStars, raidMedals;
        bool attackWon, raidWon;
    };
    // Stake 33 (town hall 4).
    const Case cases[] = {
        {0, true, 3, 33, 0, -22, true, false},    // everything destroyed
        {5, true, 2, 22, 1, -11, true, false},    // hall and half
        {6, true, 1, 11, 2, 0, true, true},       // hall and 40 %
        {4, false, 1, 11, 2, 0, true, true},      // 60 % without the hall
        {6, false, 0, -33, 3, 22, false, true},   // 40 % without the hall
        {10, false, 0, -33, 3, 22, false, true},  // nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " left, hall " << c.hall);
        BattleSnapshot a = ScoreBattle(Tally(false, 10, c.left, c.hall));
        EXPECT_EQ(a.stars, c.attackStars);
        EXPECT_EQ(a.medals, c.attackMedals);
        EXPECT_EQ(a.win, c.attackWon);
        BattleSnapshot r = ScoreBattle(Tally(true, 10, c.left, c.hall));
        EXPECT_EQ(r.stars, c.raidStars);
        EXPECT_EQ(r.medals, c.raidMedals);
        EXPECT_EQ(r.win, c.raidWon);
        EXPECT_EQ(r.percent, a.percent);
    }
}

TEST(ScoreTest, NothingToCountIsNoDestruction) {
    EXPECT_EQ(BattleScore::Destruction(0, 0), 0.0f);
    BattleSnapshot s = ScoreBattle(Tally(false, 0, 0, false));
    EXPECT_EQ(s.percent, 0);
    EXPECT_EQ(s.stars, 0);
    EXPECT_EQ(BattleScore::Destruction(3, 8), 0.625f);
}

TEST(ScoreTest, ASkippedRaidLosesTheLootOnOfferAndNeverGainsMedals) {
    BattleTally t = Tally(true, 10, 10, false);
    t.skipped = true;
    t.skipGold = 2000;
    t.skipElixir = 700;
    t.plunderGold = 50;
    BattleSnapshot s = ScoreBattle(t);
    EXPECT_EQ(s.percent, 70);
    EXPECT_EQ(s.stars, 0);
    EXPECT_FALSE(s.win);
    EXPECT_EQ(s.gold, -2000);
    EXPECT_EQ(s.elixir, -700);
    EXPECT_EQ(s.medals, -22);  // what a defence would earn at the start, given up
    // Raiders already on two stars: giving up costs what the defence would lose, no gain.
    t.buildingsLeft = 5;
    t.townHallDestroyed = true;
    EXPECT_EQ(ScoreBattle(t).medals, -11);
    t.buildingsLeft = 0;
    EXPECT_EQ(ScoreBattle(t).medals, -22);
    // A skip flag in an attack means nothing.
    BattleTally attack = Tally(false, 10, 10, false);
    attack.skipped = true;
    EXPECT_FALSE(ScoreBattle(attack).skipped);
}

TEST(ScoreTest, TheGemBonusIsPaidForWonAttacksOnly) {
    BattleTally t = Tally(false, 10, 0, true);
    t.plunderGold = 12000;
    t.plunderElixir = 3000;
    EXPECT_EQ(ScoreBattle(t).gemBonus, 30);
    EXPECT_EQ(ScoreBattle(t).gold, 12000);
    t.buildingsLeft = 10;  // lost medals: no bonus
    t.townHallDestroyed = false;
    EXPECT_EQ(ScoreBattle(t).gemBonus, 0);
    BattleTally raid = t;
    raid.raid = true;
    EXPECT_EQ(ScoreBattle(raid).gemBonus, 0);  // the raiders' plunder is the player's loss
    EXPECT_EQ(ScoreBattle(raid).gold, -12000);
    EXPECT_EQ(BattleScore::GemBonus(499, 499), 1);
}

TEST(ScoreTest, LossesAreTheTroopsNeitherAliveNorKept) {
    BattleTally t = Tally(false, 10, 10, false);
    t.brought = {5, 3, 0};
    t.alive = {2, 0, 0};
    t.notDropped = {1, 3};
    EXPECT_EQ(ScoreBattle(t).casualties, (std::vector<int>{2, 0, 0}));
    t.raid = true;
    EXPECT_EQ(ScoreBattle(t).casualties, (std::vector<int>{0, 0, 0}));
}
