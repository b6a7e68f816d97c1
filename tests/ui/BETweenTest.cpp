// Tweens stepped with chosen frame times: easings, loop styles, delays, real-time steps, the
// value kinds and what happens when a target goes away.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/ShadedBox.h"
#include "platform/ui/Builders.h"
#include "ui/BETween.h"

namespace hw {
namespace {

// Steps tweens through a real engine with chosen frame times and compares what reaches the target
// with values worked out by hand. A static factory call starts a tween as a component on a shared
// holder object named BETween, and a test sets its delay, loop style or callbacks before the first
// Step, since that step may already apply the start value. Later steps write to the target until
// the tween finishes or is cleared, after which it leaves the holder. Each fixture test gets a
// fresh engine; the easing curves are checked without one.
class BETweenTest : public ::testing::Test {
  protected:
    void SetUp() override { engine_ = std::make_unique<Engine>(); }
    void TearDown() override { engine_.reset(); }
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->Step(dt);
    }
    // Counts the tweens still attached to the holder. No holder counts as zero, so this can be
    // called whether or not a tween was ever made.
    static int Live() {
        GameObject* holder = GameObject::Find("BETween");
        return holder ? static_cast<int>(holder->GetComponents<BETween>().size()) : 0;
    }
    std::unique_ptr<Engine> engine_;
};

// The expected values follow from cubes: easeIn at 0.5 is 0.5³ = 0.125 and easeOut is 1 − 0.125 =
// 0.875. The two-part curves squeeze one of these into each half, so easeInOut at 0.75 is 0.5 +
// 0.875 / 2 = 0.9375. The back curves leave the 0 to 1 range on purpose: easeInBack at 0.5 is
// about −0.088. A method outside the enum must give 0.
TEST(BETweenEase, EveryMethodAtItsEndsAndInBetween) {
    struct Case {
        BETweenMethod method;
        float r, expected;
    } cases[] = {
        {BETweenMethod::linear, 0.25f, 0.25f},
        {BETweenMethod::easeIn, 0.5f, 0.125f},
        {BETweenMethod::easeOut, 0.5f, 0.875f},
        {BETweenMethod::easeInOut, 0.25f, 0.0625f},
        {BETweenMethod::easeInOut, 0.75f, 0.9375f},
        {BETweenMethod::easeOutIn, 0.25f, 0.4375f},
        {BETweenMethod::easeOutIn, 0.75f, 0.5625f},
        {BETweenMethod::easeInBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {BETweenMethod::easeOutBack, 0.5f, 0.25f * (2.70158f * -0.5f + 1.70158f) + 1},
        {static_cast<BETweenMethod>(42), 0.5f, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BETween::Ease(c.method, c.r), c.expected, 1e-5f)
            << "method " << static_cast<int>(c.method) << " at " << c.r;
    // Whatever the curve does in between, it has to start at 0 and end at 1, or a tween would jump
    // at its first or last frame.
    for (int m = 0; m <= 6; ++m) {
        auto method = static_cast<BETweenMethod>(m);
        EXPECT_NEAR(BETween::Ease(method, 0), 0, 1e-5f) << m;
        EXPECT_NEAR(BETween::Ease(method, 1), 1, 1e-5f) << m;
    }
}

// With three normal loops the third frame is at 1.5 s, so it shows 5 from the second pass, and
// only the seventh frame, past 3 s, ends the tween and holds 10. One ping-pong loop is the way
// there and back, so it ends at 0. Mirror ignores a loop count of 1 and keeps running.
TEST_F(BETweenTest, LoopStylesPassByPassAndWhereTheyEnd) {
    struct Case {
        BETweenLoop style;
        int loops;
        // value after each 0.5 s frame of a 1 s pass from 0 to 10 (the ratio ends a pass only
        // once it is past 1, so each pass boundary shows as its end value one frame late)
        std::vector<float> values;
        bool finishes;
    } cases[] = {
        {BETweenLoop::normal, 1, {5, 10, 10}, true},
        {BETweenLoop::normal, 3, {5, 10, 5, 10, 5, 10, 10}, true},
        {BETweenLoop::pingpong, 1, {5, 10, 5, 0, 0}, true},
        {BETweenLoop::mirror, 1, {5, 10, 5, 10, 5, 10, 5}, false},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Target");
        int finished = 0;
        BETween* t = BETween::position(go, 1, Vec3(0), Vec3(10, 0, 0));
        t->loopStyle = c.style;
        t->loopCount = c.loops;
        t->onFinish = [&] { ++finished; };
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            Step(0.5f);
            EXPECT_NEAR(go->transform().localPosition().x, c.values[i], 1e-4f)
                << "style " << static_cast<int>(c.style) << " loops " << c.loops << " frame " << i;
        }
        Step(0.5f);
        EXPECT_EQ(finished, c.finishes ? 1 : 0) << static_cast<int>(c.style);
        EXPECT_EQ(Live(), c.finishes ? 0 : 1) << static_cast<int>(c.style);
        // The pointer is used only for the style that is still running; a finished tween has
        // already been removed from the holder, so touching it here would be a use after free.
        if (!c.finishes) t->Clear();
        Step(0.5f);
        EXPECT_EQ(Live(), 0);
        GameObject::Destroy(go);
    }
}

TEST_F(BETweenTest, StartCallbackFinishCallbackAndUpdateRatios) {
    GameObject* go = GameObject::Create("Target");
    std::vector<std::string> events;
    BETween* t = BETween::scale(go, 1, Vec3(0), Vec3(1));
    t->onStart = [&] {
        // the start value is already on the target
        EXPECT_FLOAT_EQ(go->transform().localScale().x, 0);
        events.push_back("start");
    };
    t->onUpdate = [&](float r) { events.push_back(std::to_string(static_cast<int>(r * 100))); };
    t->onFinish = [&] {
        EXPECT_FLOAT_EQ(go->transform().localScale().x, 1);
        events.push_back("finish");
    };
    Step(0.25f, 6);
    // The fifth frame is at 1.25 s, so the update callback gets the leftover 0.25 of a next pass.
    // The target must still show the end value when onFinish runs, and the sixth frame adds no
    // event.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "25", "50", "75", "100", "25", "finish"}));
}

// After 0.15 s with a 0.1 s delay the tween has played 0.05 s, which on a one-second run from 0 to
// 1 puts x at 0.05. Dropping the overshoot would make delayed tweens lag by up to a frame.
TEST_F(BETweenTest, DelayOvershootCountsAsPlayedTime) {
    GameObject* go = GameObject::Create("Target");
    BETween* t = BETween::position(go, 1, Vec3(0), Vec3(1, 0, 0));
    t->delay = 0.1f;
    go->transform().setLocalPosition(Vec3(7, 0, 0));
    Step(0.05f);  // still waiting: the start is not applied yet
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 7);
    EXPECT_FALSE(t->Started);
    Step(0.1f);  // 0.05 s past the delay
    EXPECT_TRUE(t->Started);
    EXPECT_NEAR(go->transform().localPosition().x, 0.05f, 1e-4f);
}

// Rounding carries its remainder forward, so the second frame is 16.6 − 0.4 = 16.2 ms and the age
// stays at 33 ms instead of drifting to 34. The target moves one unit per second, hence 0.033 plus
// the capped 1 s gives 1.033.
TEST_F(BETweenTest, RealTimeStepsAreWholeMillisecondsAndAtMostOneSecond) {
    GameObject* go = GameObject::Create("Target");
    BETween* t = BETween::position(go, 10, Vec3(0), Vec3(10, 0, 0));
    Step(0.0166f);  // 16.6 ms: a 17 ms step, −0.4 ms carried
    EXPECT_FLOAT_EQ(t->timeDelta, 0.017f);
    Step(0.0166f);  // 16.2 ms: 16 ms
    EXPECT_FLOAT_EQ(t->timeDelta, 0.016f);
    EXPECT_NEAR(t->timeAge, 0.033f, 1e-6f);
    Step(2.0f);  // a frame late by two seconds moves it by one
    EXPECT_FLOAT_EQ(t->timeDelta, 1.0f);
    EXPECT_NEAR(go->transform().localPosition().x, 1.033f, 1e-4f);
}

TEST_F(BETweenTest, TimeScaleOnlyReachesTweensThatAskForIt) {
    GameObject* a = GameObject::Create("Real");
    GameObject* b = GameObject::Create("Scaled");
    BETween::position(a, 1, Vec3(0), Vec3(1, 0, 0));
    BETween::position(b, 1, Vec3(0), Vec3(1, 0, 0))->ignoreTimeScale = false;
    Time::setTimeScale(0);
    Step(0.5f);
    EXPECT_NEAR(a->transform().localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(b->transform().localPosition().x, 0, 1e-4f);
    // The scale is set through a static call, not on this fixture's engine, so it is put back
    // before the test ends.
    Time::setTimeScale(1);
}

TEST_F(BETweenTest, DelayedSwitchOffKeepsTheTargetOnUntilTheDelayHasRunOut) {
    GameObject* go = GameObject::Create("Dialog");
    BETween::enable(go, 0.01f, false)->delay = 0.3f;
    Step(0.1f, 2);
    EXPECT_TRUE(go->activeSelf());
    // Nothing is checked after this step because it lands right on the delay; the next one is 0.1
    // s over, well past the 0.01 s duration.
    Step(0.1f);  // 0.3 s: the delay has just run out, not overrun
    Step(0.1f);
    EXPECT_FALSE(go->activeSelf());
    Step(0.1f);
    EXPECT_EQ(Live(), 0) << "the same step ended it";
}

// The tween sits on the holder rather than on the target, so it keeps being stepped while the
// target is inactive. The last two arguments are the start and end states; 0.25 s is beyond the
// 0.2 s duration, so the end state must show.
TEST_F(BETweenTest, ActiveTweenSwitchesAnInactiveTargetBackOn) {
    GameObject* go = GameObject::Create("Panel");
    go->SetActive(false);
    BETween::enable(go, 0.2f, false, true);
    Step(0.1f);
    EXPECT_FALSE(go->activeSelf());  // the start (off) applied, below the half-way mark
    Step(0.15f);
    EXPECT_TRUE(go->activeSelf());
}

// Callers may rely on onFinish to continue a sequence, so it has to come even when there is
// nothing left to fade.
TEST_F(BETweenTest, DestroyedTargetIsLeftAloneAndTheTweenStillFinishes) {
    GameObject* go = GameObject::Create("Target");
    int finished = 0;
    BETween* t = BETween::alpha(go, 0.5f, 0, 1);
    t->onFinish = [&] { ++finished; };
    Step(0.1f);
    GameObject::Destroy(go);
    Step(0.1f, 6);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Live(), 0);
}

TEST_F(BETweenTest, ZeroDurationAppliesTheEndAtOnce) {
    GameObject* go = GameObject::Create("Target");
    int finished = 0;
    BETween* t = BETween::position(go, 0, Vec3(0), Vec3(3, 0, 0));
    // A loop count above one must not stretch a zero duration over several frames or call onFinish
    // more than once.
    t->loopCount = 5;
    t->onFinish = [&] { ++finished; };
    Step(0.016f);
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 3);
    EXPECT_EQ(finished, 1);
    BETween* p = BETween::position(go, 0, Vec3(1, 0, 0), Vec3(3, 0, 0));
    p->loopStyle = BETweenLoop::pingpong;
    Step(0.016f);
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 1) << "a ping-pong returns to its start";
}

TEST_F(BETweenTest, ClearStopsWhereItIsWithoutFinishing) {
    GameObject* go = GameObject::Create("Button");
    int finished = 0;
    // Held as a Ref because the component is destroyed during the test: the Ref then tests false,
    // where a raw pointer would dangle.
    Ref<BETween> pulse = BETween::scale(go, 0.5f, Vec3(1), Vec3(2));
    pulse->loopStyle = BETweenLoop::pingpong;
    pulse->loopCount = 100000;
    pulse->onFinish = [&] { ++finished; };
    Step(0.25f);
    pulse->Clear();
    const float held = go->transform().localScale().x;
    Step(0.25f, 4);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, held);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(pulse) << "removed at the end of the frame";
}

// The same alpha call has to find the image colour, the canvas group or the box's tint, depending
// on what the target carries. Alpha and colour run together on one target, so neither may
// overwrite the other's channels. Equal start and end values make a result independent of time.
TEST_F(BETweenTest, ValueKindsReachTheirComponents) {
    Canvas* canvas = ui::MakeCanvas();
    GameObject* root = canvas->gameObject();
    Image* panel = ui::MakePanel(root, "Panel", ui::Centered({100, 50}));
    GameObject* p = panel->gameObject();
    GameObject* grouped = ui::MakeObject(root, "Group", ui::Centered({10, 10}));
    CanvasGroup* group = grouped->AddComponent<CanvasGroup>();
    ui::MakePanel(grouped, "Inner", ui::Fill());
    GameObject* box = GameObject::Create("Box");
    ShadedBox* shaded = box->AddComponent<ShadedBox>();
    shaded->SetColor("_TintColor", Color(0.2f, 0.4f, 0.6f, 1));
    panel->color = Color(0.5f, 0.5f, 0.5f, 0.8f);

    BETween::alpha(p, 1, 0.4f, 0.4f);
    BETween::alpha(grouped, 1, 0.3f, 0.3f);
    BETween::alpha(box, 1, 0.25f, 0.25f);
    BETween::color(p, 1, Vec3(1, 0, 0), Vec3(1, 0, 0));
    BETween::color(box, 1, Vec3(0, 1, 0));
    BETween::anchoredPosition(p, 1, Vec2(0), Vec2(100, 40));
    // Given only an end value, the tween starts from the current one: half-way from 100 × 50 to
    // 200 × 80 is 150 × 65.
    BETween::size(p, 1, Vec2(200, 80));
    BETween::rotation(box, 1, Vec3(0), Vec3(0, 90, 0));
    Step(0.5f);
    EXPECT_FLOAT_EQ(panel->color.a, 0.4f);
    EXPECT_FLOAT_EQ(panel->color.r, 1);
    EXPECT_FLOAT_EQ(group->alpha, 0.3f);
    Color tint = shaded->GetColor("_TintColor");
    EXPECT_FLOAT_EQ(tint.a, 0.25f);
    EXPECT_NEAR(tint.r, 0.1f, 1e-5f);
    EXPECT_NEAR(tint.g, 0.7f, 1e-5f);  // from its own colour half-way to green
    RectTransform* rt = ui::RectOf(p);
    EXPECT_NEAR(rt->anchoredPosition().x, 50, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, 20, 1e-3f);
    EXPECT_NEAR(rt->size().x, 150, 1e-3f);
    EXPECT_NEAR(rt->size().y, 65, 1e-3f);
    EXPECT_NEAR(box->transform().localEulerAngles().y, 45, 1e-3f);
    EXPECT_EQ(GameObject::Find("BETween")->childCount(), 0) << "tweens live on the holder";
}

}  // namespace
}  // namespace hw
