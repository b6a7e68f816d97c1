// The clock of the next raid: 14 hours ahead, two hours sooner per attack, a new clock after a
// raid, and a stored moment that does not read starts a new clock.
#include <gtest/gtest.h>

#include "definitions/PrefKeys.h"
#include "opponents/aideftimer.h"
#include "platform/io/PlayerPrefs.h"
#include "support/TownFixture.h"

using namespace hw;

class RaidTimerTest : public test::TownTest {
  protected:
    std::int64_t Left() {
        GameObject* go = GameObject::Find("aideftimer");
        return go ? go->GetComponent<aideftimer>()->getlefttime() : -1;
    }
};

TEST_F(RaidTimerTest, AttacksBringTheRaidCloserAndARaidSetsItAgain) {
    ASSERT_TRUE(StartTown());
    EXPECT_EQ(Left(), 14 * 3600);
    for (int attacks = 1; attacks <= 3; ++attacks) {
        prefs::heattacked.Set(1);
        PlayerPrefs::Save();
        Restart();
        ASSERT_TRUE(StartTown());
        EXPECT_EQ(Left(), 14 * 3600 - attacks * 7200);
        EXPECT_EQ(prefs::heattacked.Get(), 0);
    }
    prefs::aiattacked.Set(1);
    PlayerPrefs::Save();
    Restart();
    ASSERT_TRUE(StartTown());
    EXPECT_EQ(Left(), 14 * 3600);
}

TEST_F(RaidTimerTest, AStoredMomentThatDoesNotReadStartsANewClock) {
    PlayerPrefs::SetString("deftimer", "not a date");
    ASSERT_TRUE(StartTown());
    EXPECT_EQ(Left(), 14 * 3600);
    EXPECT_TRUE(prefs::deftimer.Get().has_value());
}
