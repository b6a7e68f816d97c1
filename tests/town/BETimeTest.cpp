/*
 * Checks how BETime turns engine frames into game time. Its static deltaTime is the frame time
 * multiplied by the stored xtime preference, plus one-off catch-up for a pause or for the time
 * since the last save. The tests step the engine by known amounts, move a fake clock in between
 * and read deltaTime after the frame concerned.
 */
#include <gtest/gtest.h>

#include "definitions/GameDataFixture.h"
#include "definitions/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/io/UtcClock.h"
#include "town/BETime.h"

using namespace hw;

namespace {

class BETimeTest : public test::GameDataTest {
  protected:
    // The base set-up runs first, then the clock source is replaced, so that adding to now_ is
    // what moves UTC time in these tests.
    void SetUp() override {
        GameDataTest::SetUp();
        UtcClock::SetSource([this] { return DateTime::FromSeconds(now_); });
    }
    // Runs one frame of 0.02 s before returning, so deltaTime already holds a value and that frame
    // counts toward the first reading of the multiplier.
    BETime* StartClock() {
        BETime* clock = GameObject::Create("Clock")->AddComponent<BETime>();
        engine_->Step(0.02f);  // starts
        return clock;
    }
    std::int64_t now_ = DateTime{2024, 6, 1, 12, 0, 0}.ToSeconds();
};

}  // namespace

TEST_F(BETimeTest, StepIsFrameTimeTimesTheStoredMultiplier) {
    prefs::xtime.Set(3);
    BETime* clock = StartClock();
    EXPECT_EQ(BETime::instance, clock);
    EXPECT_TRUE(BETime::bInitialized);
    EXPECT_FLOAT_EQ(BETime::deltaTime, 0.02f);  // the multiplier is first read after 1 s
    // 60 frames of 0.02 s make 1.2 s, enough to pass the one-second mark at which the preference
    // is read.
    for (int i = 0; i < 60; ++i) engine_->Step(0.02f);
    EXPECT_EQ(clock->xtime, 3);
    engine_->Step(0.1f);
    EXPECT_FLOAT_EQ(BETime::deltaTime, 0.3f);
    prefs::xtime.Delete();  // a speed-up that ran out reads as normal speed again
    for (int i = 0; i < 60; ++i) engine_->Step(0.02f);
    engine_->Step(0.1f);
    EXPECT_FLOAT_EQ(BETime::deltaTime, 0.1f);
}

TEST_F(BETimeTest, APauseIsCaughtUpOnceAtTheMultiplier) {
    prefs::xtime.Set(2);
    BETime* clock = StartClock();
    for (int i = 0; i < 60; ++i) engine_->Step(0.02f);
    clock->OnApplicationPause(true);
    now_ += 10;
    clock->OnApplicationPause(false);
    engine_->Step(0.05f);
    // The 10 s pause is multiplied as well: 10 * 2 = 20, plus this frame's 0.05 * 2 = 0.1. The
    // next frame is back to 0.1 alone.
    EXPECT_NEAR(BETime::deltaTime, 20.0f + 2 * 0.05f, 1e-4);
    engine_->Step(0.05f);
    EXPECT_FLOAT_EQ(BETime::deltaTime, 0.1f);
    // A resume without a recorded pause has nothing to catch up.
    clock->OnApplicationPause(false);
    engine_->Step(0.05f);
    EXPECT_FLOAT_EQ(BETime::deltaTime, 0.1f);
}

TEST_F(BETimeTest, TimeSinceTheLastSaveIsCaughtUpOnceAndANegativeOneIgnored) {
    StartClock();
    BETime::timeAfterLastRun = 3600;
    engine_->Step(0.02f);
    EXPECT_NEAR(BETime::deltaTime, 3600.02f, 1e-3);
    EXPECT_EQ(BETime::timeAfterLastRun, 0);
    engine_->Step(0.02f);
    EXPECT_FLOAT_EQ(BETime::deltaTime, 0.02f);

    BETime::timeAfterLastRun = -500;  // the clock went back
    engine_->Step(0.02f);
    EXPECT_FLOAT_EQ(BETime::deltaTime, 0.02f);
    // A negative value is neither added nor cleared, unlike a positive one, which is set to 0 once
    // used.
    EXPECT_EQ(BETime::timeAfterLastRun, -500);
}

TEST_F(BETimeTest, TheClockIsClearedWithItsScene) {
    StartClock();
    SceneManager::Register("Next", [] {});
    // The switch shows after the next engine step, so the instance is checked only then.
    SceneManager::LoadScene("Next");
    engine_->Step(0.02f);
    EXPECT_EQ(BETime::instance, nullptr);
    EXPECT_TRUE(BETime::bInitialized);  // the statics outlive the scene
}

TEST_F(BETimeTest, AStoredMultiplierOfZeroOrLessRunsAtNormalSpeed) {
    for (int stored : {0, -3}) {
        SCOPED_TRACE(stored);
        prefs::xtime.Set(stored);
        BETime* clock = StartClock();
        for (int i = 0; i < 60; ++i) engine_->Step(0.02f);
        // Used as stored, 0 would stop game time and -3 would run it backwards.
        EXPECT_EQ(clock->xtime, 1);
        engine_->Step(0.1f);
        EXPECT_FLOAT_EQ(BETime::deltaTime, 0.1f);
        BETime::timeAfterLastRun = 60;
        engine_->Step(0.1f);
        EXPECT_FLOAT_EQ(BETime::deltaTime, 60.1f);
        // Both rounds share one engine, so the old clock is destroyed and a frame is run before
        // the next round creates its own.
        GameObject::Destroy(clock->gameObject());
        engine_->Step(0.02f);
    }
}

TEST_F(BETimeTest, APauseIsMeasuredToTheMillisecond) {
    double mono = 100;
    // The second source is a running count of seconds. now_ stays put throughout, so the 2.75 s
    // can only come from mono, and its fraction would be lost on a clock of whole seconds.
    UtcClock::SetSources([this] { return DateTime::FromSeconds(now_); }, [&] { return mono; });
    BETime* clock = StartClock();
    clock->OnApplicationPause(true);
    mono += 2.75;
    clock->OnApplicationPause(false);
    engine_->Step(0.05f);
    EXPECT_NEAR(BETime::deltaTime, 2.75f + 0.05f, 1e-4);
}
