// The town's moments while the device clock is moved during a run: the game runs on the
// monotonic clock from the moment read at start, and a stored moment never goes back.
#include <gtest/gtest.h>

#include <regex>

#include "platform/io/UtcClock.h"
#include "support/TownFixture.h"
#include "town/BETime.h"

using namespace hw;

namespace {

class TownClockTest : public test::TownTest {
  protected:
    void SetUp() override {
        TownTest::SetUp();
        UtcClock::SetSources([this] { return now_; }, [this] { return mono_; });
    }
    // A new program run: the clock reads the device clock again.
    void RestartProgram() {
        Restart();
        UtcClock::Restart();
    }
    DateTime StoredTime() {
        std::smatch m;
        const std::string file = ReadFile(ConfigPath());
        EXPECT_TRUE(std::regex_search(file, m, std::regex("<Time value=\"([^\"]*)\"")));
        auto t = culture::ParseDateTime(m[1].str());
        return t ? *t : DateTime{};
    }
    void Run(double seconds) {
        mono_ += seconds;
        Step(static_cast<float>(seconds));
    }
    double mono_ = 1000;
};

}  // namespace

TEST_F(TownClockTest, TheDeviceClockMovedForwardAndBackDuringARun) {
    const DateTime start = now_;
    ASSERT_TRUE(StartTown());  // a new town, saved at the start moment
    EXPECT_EQ(StoredTime(), start);

    // Forward a day while playing: the game counts only the minute that passed.
    now_ = DateTime::FromSeconds(start.ToSeconds() + 86400);
    Run(60);
    Town().Save();
    Step();
    EXPECT_EQ(StoredTime().ToSeconds(), start.ToSeconds() + 60);

    // Back a day: the stored moment goes on forward.
    now_ = DateTime::FromSeconds(start.ToSeconds() - 86400);
    Run(30);
    Town().Save();
    Step();
    EXPECT_EQ(StoredTime().ToSeconds(), start.ToSeconds() + 90);

    // The next run starts with the device a day early: nothing is caught up, and the moment
    // stored stays where it was rather than going back a day.
    RestartProgram();
    ASSERT_TRUE(StartTown());
    EXPECT_LT(BETime::timeAfterLastRun, 0);
    EXPECT_FLOAT_EQ(BETime::deltaTime, 1.0f / 60.0f);
    Town().SaveNow();
    EXPECT_EQ(StoredTime().ToSeconds(), start.ToSeconds() + 90);

    // With the device right again an hour later, that hour is caught up once.
    RestartProgram();
    now_ = DateTime::FromSeconds(start.ToSeconds() + 90 + 3600);
    ASSERT_TRUE(StartTown());
    EXPECT_NEAR(BETime::deltaTime, 3600 + 1.0f / 60.0f, 0.01);
}
