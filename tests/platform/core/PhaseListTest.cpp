// The scene walks each frame phase over the components whose class has that hook. These check
// that the lists find every hook (inherited ones and overrides that only call the base too),
// keep the order of calls, and follow adding, destroying, enabling and re-parenting.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace hw;

namespace {
std::vector<std::string> g_log;

std::vector<std::string> Take() {
    auto out = g_log;
    g_log.clear();
    return out;
}

// Nothing to do each frame (like a static building part).
class Still : public Component {
    HW_COMPONENT(Still)
  public:
    void Awake() override {}
};

class Walker : public Component {
    HW_COMPONENT(Walker)
  public:
    std::string id = "w";
    std::function<void(Walker*)> onUpdate;
    void Update() override {
        g_log.push_back(id + ".U");
        if (onUpdate) onUpdate(this);
    }
    void LateUpdate() override { g_log.push_back(id + ".L"); }
};

class Stepper : public Component {
    HW_COMPONENT(Stepper)
  public:
    std::string id = "s";
    void Start() override { g_log.push_back(id + ".S"); }
    void FixedUpdate() override { g_log.push_back(id + ".F"); }
};

// Overrides only to call the base's empty hook (and to say it was called).
class CallsBase : public Component {
    HW_COMPONENT(CallsBase)
  public:
    void Update() override {
        Component::Update();
        g_log.push_back("base.U");
    }
};

// Declares no hook itself; the one it inherits must still run.
class InheritsWalk : public Walker {
    HW_COMPONENT(InheritsWalk)
};

// No HW_COMPONENT of its own: its parent's list of hooks does not describe it.
class UndeclaredStepper : public Still {
  public:
    void FixedUpdate() override { g_log.push_back("undeclared.F"); }
};

template <class T>
T* Make(const std::string& name, const std::string& id, GameObject* parent = nullptr) {
    T* c = GameObject::Create(name, parent)->AddComponent<T>();
    c->id = id;
    return c;
}
}  // namespace

TEST(PhaseLists, HooksAreFoundFromTheClassWhateverTheBodyDoes) {
    struct Case {
        const char* name;
        unsigned hooks;
        unsigned expected;
    };
    const unsigned S = HookBit(FramePhase::Start), U = HookBit(FramePhase::Update),
                   F = HookBit(FramePhase::FixedUpdate), L = HookBit(FramePhase::LateUpdate);
    Engine engine;
    GameObject* go = GameObject::Create("probe");
    const Case cases[] = {
        {"Still", go->AddComponent<Still>()->Hooks(), 0u},
        {"Walker", go->AddComponent<Walker>()->Hooks(), U | L},
        {"Stepper", go->AddComponent<Stepper>()->Hooks(), S | F},
        {"CallsBase", go->AddComponent<CallsBase>()->Hooks(), U},
        {"InheritsWalk", go->AddComponent<InheritsWalk>()->Hooks(), U | L},
        {"UndeclaredStepper", go->AddComponent<UndeclaredStepper>()->Hooks(), kAllHooks},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hooks, c.expected) << c.name;

    g_log.clear();
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"s.S", "w.U", "base.U", "w.U", "s.F",
                                                "undeclared.F", "w.L", "w.L"}));
}

TEST(PhaseLists, ComponentsWithoutHooksStayOutOfEveryWalk) {
    Engine engine;
    for (int i = 0; i < 100; ++i) GameObject::Create("part")->AddComponent<Still>();
    Make<Walker>("a", "a");
    Make<Stepper>("b", "b");
    EXPECT_EQ(engine.scene().componentCount(), 102u);
    EXPECT_EQ(engine.scene().phaseSize(FramePhase::Start), 2u);  // both wait to start
    engine.Step(0.02f);
    EXPECT_EQ(engine.scene().phaseSize(FramePhase::Start), 0u);
    EXPECT_EQ(engine.scene().phaseSize(FramePhase::Update), 1u);
    EXPECT_EQ(engine.scene().phaseSize(FramePhase::FixedUpdate), 1u);
    EXPECT_EQ(engine.scene().phaseSize(FramePhase::LateUpdate), 1u);
}

TEST(PhaseLists, OrderStaysTheOrderOfEntryAcrossDisablingAndReparenting) {
    Engine engine;
    Walker* a = Make<Walker>("a", "a");
    GameObject::Create("still")->AddComponent<Still>();
    Walker* b = Make<Walker>("b", "b");
    Walker* c = Make<Walker>("c", "c");
    engine.Step(0.02f);
    Take();

    // Turned off and on again, a keeps its place before b and c.
    a->setEnabled(false);
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.U", "c.U", "b.L", "c.L"}));
    a->setEnabled(true);
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    // c moved under a, b up to the root: places in the walk do not change.
    c->gameObject()->SetParent(a->gameObject());
    b->gameObject()->SetParent(c->gameObject());
    b->gameObject()->SetParent(nullptr);
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.U", "b.U", "c.U", "a.L", "b.L", "c.L"}));
}

TEST(PhaseLists, AddedAndDestroyedDuringAPhase) {
    Engine engine;
    Walker* a = Make<Walker>("a", "a");
    Walker* b = Make<Walker>("b", "b");
    Walker* c = Make<Walker>("c", "c");
    Make<Walker>("d", "d");
    engine.Step(0.02f);
    Take();

    // During a's Update: b goes at once, c is queued (both skipped from now on), e is added and
    // first runs in the next frame, after its Start, behind d.
    Ref<GameObject> bGone(b->gameObject()), cGone(c->gameObject());
    a->onUpdate = [&](Walker* self) {
        self->onUpdate = nullptr;
        GameObject::DestroyImmediate(b->gameObject());
        GameObject::Destroy(c->gameObject());
        Make<Walker>("e", "e");
    };
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.U", "d.U", "a.L", "d.L"}));
    EXPECT_FALSE(bGone);
    EXPECT_FALSE(cGone);
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.U", "d.U", "e.U", "a.L", "d.L", "e.L"}));
    EXPECT_EQ(engine.scene().phaseSize(FramePhase::Update), 3u);
}

TEST(PhaseLists, AComponentTurnedOnMidFrameWaitsForItsStart) {
    Engine engine;
    Walker* a = Make<Walker>("a", "a");
    Stepper* late = Make<Stepper>("late", "late");
    late->gameObject()->SetActive(false);
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.U", "a.L"}));  // inactive: not started

    a->onUpdate = [&](Walker* self) {
        self->onUpdate = nullptr;
        late->gameObject()->SetActive(true);
    };
    engine.Step(0.02f);  // turned on after this frame's starts: no step before its Start
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.U", "a.L"}));
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.S", "a.U", "late.F", "a.L"}));
}

TEST(PhaseLists, AComponentThatLeavesAPhaseIsNoLongerWalkedThereAndKeepsItsOtherHooks) {
    Engine engine;
    Walker* a = Make<Walker>("a", "a");
    Make<Walker>("b", "b");
    a->onUpdate = [](Walker* self) {
        self->onUpdate = nullptr;
        self->LeavePhase(FramePhase::Update);
    };
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.U", "b.U", "a.L", "b.L"}));
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.U", "a.L", "b.L"}));
}

TEST(PhaseLists, AnEarlierHookTurningOnOrWakingOthersIsFollowedInTheSameWalk) {
    Engine engine;
    Walker* a = Make<Walker>("a", "a");
    std::vector<Walker*> m;  // enough for the walk's bits to span two words
    for (int i = 0; i < 70; ++i) m.push_back(Make<Walker>("m", "m" + std::to_string(i)));
    engine.Step(0.02f);
    Take();
    auto walk = [&](std::vector<int> noUpdate, std::vector<int> noLate) {
        std::vector<std::string> out{"a.U"};
        auto in = [](const std::vector<int>& v, int i) {
            return std::find(v.begin(), v.end(), i) != v.end();
        };
        for (int i = 0; i < 70; ++i)
            if (!in(noUpdate, i)) out.push_back("m" + std::to_string(i) + ".U");
        out.push_back("a.L");
        for (int i = 0; i < 70; ++i)
            if (!in(noLate, i)) out.push_back("m" + std::to_string(i) + ".L");
        return out;
    };

    // Off, and idle in Update only (its LateUpdate still runs).
    m[3]->setEnabled(false);
    m[68]->setEnabled(false);
    m[5]->SetIdleIn(FramePhase::Update, true);
    engine.Step(0.02f);
    EXPECT_EQ(Take(), walk({3, 5, 68}, {3, 68}));

    // From a's Update: m3 (in a's word) and m68 (the next word) on again, m5 busy again, m6
    // idle: the walk already under way follows all four.
    a->onUpdate = [&](Walker* self) {
        self->onUpdate = nullptr;
        m[3]->setEnabled(true);
        m[68]->setEnabled(true);
        m[5]->SetIdleIn(FramePhase::Update, false);
        m[6]->SetIdleIn(FramePhase::Update, true);
    };
    engine.Step(0.02f);
    EXPECT_EQ(Take(), walk({6}, {}));
    // Idle stays through being turned off and on; busy again, it is called in its place.
    m[6]->gameObject()->SetActive(false);
    m[6]->gameObject()->SetActive(true);
    engine.Step(0.02f);
    EXPECT_EQ(Take(), walk({6}, {}));
    m[6]->SetIdleIn(FramePhase::Update, false);
    engine.Step(0.02f);
    EXPECT_EQ(Take(), walk({}, {}));
}
