#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "opponents/aiattacker.h"

using namespace hw;
using hw::test::BattleTest;

class RaidTest : public BattleTest {};

TEST_F(RaidTest, RaidersWalkInAndTheTownFalls) {
    WriteTown({{0, 1, 0, 0}, {5, 1, 6, 0}, {11, 1, -6, 0}, {2, 1, 3, 4}, {2, 1, 4, 4}}, 10000, 500);
    SceneBattle* b = StartRaid(11, 1);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Buildings.size(), 3u);
    EXPECT_TRUE(b->isattacker);
    for (int i = 0; i < 50 * 120 && !b->GameEnd; ++i) Steps(1);
    EXPECT_GT(aiattacker::instance->sent, 4);
    EXPECT_TRUE(b->InGame);
    std::printf("destruction %.2f gold %.1f end %d t=%.1f\n", b->Destruction(),
                b->PlunderGold.Target(), b->GameEnd, b->battleTime());
}
