#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

using namespace hw;

namespace {
class Runner : public Component {
    HW_COMPONENT(Runner)
public:
    std::vector<std::string> events;

    Routine Waits(float scaled, float real) {
        events.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await WaitForSeconds(scaled);
        events.push_back("scaled@" + std::to_string(Time::frameCount()));
        co_await WaitForSecondsRealtime(real);
        events.push_back("real@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        events.push_back("next@" + std::to_string(Time::frameCount()));
    }
    Routine Child() {
        co_await WaitForSeconds(0.1f);
        events.push_back("child@" + std::to_string(Time::frameCount()));
    }
    Routine Parent() {
        co_await Child();
        events.push_back("parent@" + std::to_string(Time::frameCount()));
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            events.push_back("tick");
        }
    }
    Routine StopsItself() {
        co_await NextFrame{};
        StopAllRoutines();  // stopping the running routine from inside must be safe
        events.push_back("after-stop");
        co_await NextFrame{};
        events.push_back("never");
    }
};

struct Fixture : ::testing::Test {
    Engine engine;
    Runner* r = GameObject::Create("r")->AddComponent<Runner>();
};
}  // namespace

TEST_F(Fixture, WaitsResumeOnTheFrameTheirTimeIsReachedScaledAndReal) {
    Time::setTimeScale(0.5f);  // 0.1 s frames advance game time by 0.05 s
    r->StartRoutine(r->Waits(0.1f, 0.25f));
    EXPECT_EQ(r->events, (std::vector<std::string>{"begin@0"}));  // runs at once to its first wait
    for (int i = 0; i < 8; ++i) engine.Step(0.1f);
    // scaled 0.1 s is reached at frame 2 (0.10 s game time); real 0.25 s after that at frame 5
    EXPECT_EQ(r->events, (std::vector<std::string>{"begin@0", "scaled@2", "real@5", "next@6"}));
}

TEST_F(Fixture, AwaitedRoutineRunsToItsEndFirst) {
    r->StartRoutine(r->Parent());
    for (int i = 0; i < 4; ++i) engine.Step(0.05f);
    EXPECT_EQ(r->events, (std::vector<std::string>{"child@2", "parent@2"}));
}

TEST_F(Fixture, RoutinesStopWithStopCallsDisableAndDestroy) {
    RoutineId id = r->StartRoutine(r->Forever());
    engine.Step(0.02f);
    r->StopRoutine(id);
    engine.Step(0.02f);
    EXPECT_EQ(r->events.size(), 1u);

    r->StartRoutine(r->Forever());
    r->gameObject()->SetActive(false);
    engine.Step(0.02f);
    r->gameObject()->SetActive(true);
    engine.Step(0.02f);
    EXPECT_EQ(r->events.size(), 1u);  // deactivation stopped it for good

    r->StartRoutine(r->StopsItself());
    engine.Step(0.02f);
    engine.Step(0.02f);
    EXPECT_EQ(r->events.back(), "after-stop");

    r->StartRoutine(r->Forever());
    GameObject::Destroy(r->gameObject());
    engine.Step(0.02f);
    engine.Step(0.02f);  // nothing may resume on a destroyed owner (sanitizers watch this)
}

TEST_F(Fixture, DelayedAndRepeatingCallsFireOnScaledTimeAndCancel) {
    std::vector<int> fired;
    r->Invoke([&] { fired.push_back(Time::frameCount()); }, 0.3f);
    InvokeId rep = r->InvokeRepeating([&] { fired.push_back(100 + Time::frameCount()); }, 0.2f, 0.2f);
    for (int i = 0; i < 5; ++i) engine.Step(0.1f);  // game time 0.1 … 0.5
    EXPECT_EQ(fired, (std::vector<int>{102, 3, 104}));
    r->CancelInvoke(rep);
    for (int i = 0; i < 5; ++i) engine.Step(0.1f);
    EXPECT_EQ(fired.size(), 3u);

    // One long frame catches up every repeat that fell due.
    fired.clear();
    r->InvokeRepeating([&] { fired.push_back(1); }, 1.0f, 1.0f);
    engine.Step(3.5f);
    EXPECT_EQ(fired.size(), 3u);
    Time::setTimeScale(0.0f);
    engine.Step(5.0f);
    EXPECT_EQ(fired.size(), 3u);  // paused game time: nothing due
}
