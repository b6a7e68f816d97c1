// The game clock's time source: read once, then advanced by the monotonic clock.
#include <gtest/gtest.h>

#include "platform/io/UtcClock.h"

using namespace hw;

namespace {

class UtcClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UtcClock::SetSources([this] { return wall_; }, [this] { return mono_; });
    }
    void TearDown() override { UtcClock::SetSource(nullptr); }
    DateTime wall_{2024, 6, 1, 12, 0, 0};
    double mono_ = 5000.25;
};

}  // namespace

TEST_F(UtcClockTest, TheDeviceClockMovedDuringARunMovesNothing) {
    const DateTime start = UtcClock::Now();
    EXPECT_EQ(start, wall_);
    mono_ += 90.5;
    wall_ = DateTime{2024, 6, 3, 12, 0, 0};  // forward two days
    EXPECT_EQ(UtcClock::Now().ToSeconds(), start.ToSeconds() + 90);
    wall_ = DateTime{2023, 1, 1, 0, 0, 0};  // and far back
    mono_ += 10;
    EXPECT_EQ(UtcClock::Now().ToSeconds(), start.ToSeconds() + 100);
    EXPECT_NEAR(UtcClock::Seconds() - static_cast<double>(start.ToSeconds()), 100.5, 1e-9);

    // A new run reads the device clock again.
    UtcClock::Restart();
    EXPECT_EQ(UtcClock::Now(), wall_);
}

TEST_F(UtcClockTest, AnAnchorSetsTheMomentTheClockRunsOnFrom) {
    UtcClock::Now();
    const DateTime trusted{2025, 3, 4, 5, 6, 7};
    UtcClock::Anchor(trusted);
    EXPECT_EQ(UtcClock::Now(), trusted);
    mono_ += 60;
    wall_ = DateTime{2030, 1, 1, 0, 0, 0};
    EXPECT_EQ(UtcClock::Now().ToSeconds(), trusted.ToSeconds() + 60);
}

TEST_F(UtcClockTest, AWallSourceAloneIsFollowedDirectly) {
    UtcClock::SetSource([this] { return wall_; });
    EXPECT_EQ(UtcClock::Now(), wall_);
    wall_ = DateTime{2024, 6, 1, 13, 0, 0};
    EXPECT_EQ(UtcClock::Now(), wall_);
}
