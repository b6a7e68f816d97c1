/*
 * Changes the object tree from inside the engine's own callbacks and checks that surviving
 * components still run as often as they should and that deleted ones leave the scene. Small
 * components carry the test code into Update, Awake, OnEnable, OnDestroy and routines, and
 * engine.Step drives them along with delayed calls and deferred destruction. A further step often
 * follows a removal, so that the lists are walked once more afterwards. The other tests cover
 * rotation angles, parenting, template includes and lookup by path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Resources.h"

using namespace hw;

namespace {
// Runs a test's own function from Update or OnDestroy; an empty one is skipped. The counter is
// raised before the call, and no member is touched after it.
class Hook : public Component {
    HW_COMPONENT(Hook)
  public:
    std::function<void(Hook*)> onUpdate, onDestroy;
    int updates = 0;
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate(this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(this);
    }
};
}  // namespace

TEST(HookSafety, ImmediateDestroyInsideUpdateKeepsTheWalkOfTheOthers) {
    Engine engine;
    // These are plain pointers to components the scene owns. After the first step hooks[1] points
    // to a destroyed one, so the loops below leave index 1 out.
    std::vector<Hook*> hooks;
    for (int i = 0; i < 6; ++i) hooks.push_back(GameObject::Create("h")->AddComponent<Hook>());
    GameObject* victim = hooks[1]->gameObject();
    hooks[0]->onUpdate = [&](Hook* self) {
        if (victim) GameObject::DestroyImmediate(victim);
        victim = nullptr;
        // This destroys the lambda that is running, captures included, so it comes last, after
        // victim has been cleared through its capture.
        self->onUpdate = nullptr;
    };
    engine.Step(0.02f);
    // Every survivor was updated exactly once although the list shrank under the walk.
    for (int i : {0, 2, 3, 4, 5}) EXPECT_EQ(hooks[static_cast<std::size_t>(i)]->updates, 1) << i;
    engine.Step(0.02f);
    for (int i : {0, 2, 3, 4, 5}) EXPECT_EQ(hooks[static_cast<std::size_t>(i)]->updates, 2) << i;
}

TEST(HookSafety, ObjectCreatedUnderADyingTreeByOnDestroyGoesWithIt) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* a = nullptr;
    // b is torn down after a, so the new child arrives under an object already walked.
    GameObject::Create("b", root)->AddComponent<Hook>()->onDestroy = [&](Hook*) {
        GameObject::Create("late", a)->AddComponent<Hook>();
    };
    // The lambda above captured a by reference, so it sees this object when it runs during the
    // teardown.
    a = GameObject::Create("a", root);
    GameObject::Destroy(root);
    engine.Step(0.02f);
    // Zero components means that the Hook on the late child went too, not only the one on b.
    EXPECT_EQ(engine.scene().componentCount(), 0u);
    engine.Step(0.02f);  // no walk over a deleted component
}

TEST(MathEuler, RoundTripsIncludingNearTheVerticalPole) {
    // The cases crowd around a pitch of 90 degrees either way, where different yaw and roll values
    // can describe the same rotation; 270 is the same pitch as -90.
    const Vec3 cases[] = {{10, 20, 30},    {89.5f, 30, 40},  {-89.5f, 200, 75},
                          {89.9f, 10, 80}, {89.99f, 10, 80}, {90, 45, 0},
                          {270, 0, 15},    {0, 359, 1},      {45, 90, 135}};
    for (const Vec3& e : cases) {
        Quat q = math::Euler(e);
        Quat back = math::Euler(math::ToEuler(q));
        // Compares the rotations and not the three angles, since equal rotations may come back as
        // different angles.
        EXPECT_LT(math::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Hierarchy, SetParentKeepsWorldPlaceUnderAMirroredParent) {
    Engine engine;
    GameObject* parent = GameObject::Create("p");
    parent->transform().setLocalScale({-2, 1, 1});
    parent->transform().setLocalPosition({5, 0, 0});
    GameObject* child = GameObject::Create("c");
    child->transform().setPosition({1, 2, 3});
    // To stay at world x = 1 under a parent at 5 with scale -2, the child needs local x = (1 - 5)
    // / -2 = 2. Its local x scale must become -0.5, since -2 * -0.5 = 1.
    child->SetParent(parent, true);
    const Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    EXPECT_NEAR(child->transform().lossyScale().x, 1, 1e-4);
}

TEST(Templates, AnIncludeCycleIsRefusedNotRecursedForever) {
    Engine engine;
    const std::string root = ::testing::TempDir() + "/hw_rev_core_res";
    std::filesystem::create_directories(root + "/Prefabs");
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before Load reads them.
    std::ofstream(root + "/Prefabs/A.xml")
        << "<Object name='A'><Include path='Prefabs/B'/></Object>";
    std::ofstream(root + "/Prefabs/B.xml")
        << "<Object name='B'><Include path='Prefabs/A'/></Object>";
    // The resource root is shared by the whole process, so it is put back at the end for the tests
    // that follow.
    const std::string before = Resources::root();
    Resources::SetRoot(root);
    LogCapture log;
    const GameObject* a = Resources::Load("Prefabs/A");
    ASSERT_NE(a, nullptr);  // built up to the cycle
    // A includes B, and B's include of A is where loading stops, so B is still found inside A.
    EXPECT_NE(a->FindChild("B"), nullptr);
    EXPECT_TRUE(log.Contains("includes itself"));
    Resources::SetRoot(before);
}

namespace {
// Switches its object off in the middle of being switched on, so SetActive is entered again before
// the outer call has finished.
class HideOnEnable : public Component {
    HW_COMPONENT(HideOnEnable)
  public:
    void OnEnable() override { gameObject()->SetActive(false); }
};
class CountEnable : public Component {
    HW_COMPONENT(CountEnable)
  public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};
}  // namespace

TEST(HookSafety, AnObjectHidingItselfInOnEnableKeepsItsChildrenInactive) {
    Engine engine;
    GameObject* dialog = GameObject::Create("dialog");
    // The object is inactive while the parts are added, so OnEnable first runs at SetActive(true)
    // below, when the child is already in place.
    dialog->SetActive(false);
    dialog->AddComponent<HideOnEnable>();
    GameObject* child = GameObject::Create("child", dialog);
    auto* counter = child->AddComponent<CountEnable>();
    dialog->SetActive(true);
    EXPECT_FALSE(dialog->activeInHierarchy());
    EXPECT_FALSE(child->activeInHierarchy());
    // The outer activation must notice that the dialog was hidden again and not go on to enable
    // the child.
    EXPECT_EQ(counter->enables, 0);
}

namespace {
// Adds a child to its own object while that object is still being brought into the scene, so both
// the creation and the running walk could enter the child.
class SpawnChildOnAwake : public Component {
    HW_COMPONENT(SpawnChildOnAwake)
  public:
    void Awake() override { GameObject::Create("spawned", gameObject())->AddComponent<Hook>(); }
};
}  // namespace

TEST(HookSafety, ChildMadeByAwakeOfAnInstantiatedObjectEntersTheSceneOnce) {
    Engine engine;
    // The template stays outside the scene, so its Awake has not run; otherwise the copy would
    // have two children and fail the count below.
    auto tpl = GameObject::CreateDetached("tpl");
    tpl->AttachComponent(std::make_unique<SpawnChildOnAwake>());
    GameObject::Create("kid", nullptr);  // unrelated root, so indices are not trivially zero
    GameObject* go = GameObject::Instantiate(tpl.get());
    ASSERT_EQ(go->childCount(), 1);
    Hook* hook = go->child(0)->GetComponent<Hook>();
    engine.Step(0.02f);
    // A child entered twice would have been updated twice in this single step.
    EXPECT_EQ(hook->updates, 1);  // walked once per frame
    GameObject::Destroy(go);
    engine.Step(0.02f);
    engine.Step(0.02f);  // nothing left pointing at the deleted child
    EXPECT_EQ(engine.scene().componentCount(), 0u);
}

TEST(Hierarchy, FindTakesPathsWithOrWithoutALeadingSlash) {
    Engine engine;
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* label = GameObject::Create("Label", GameObject::Create("Panel", canvas));
    for (const char* path : {"Canvas/Panel/Label", "/Canvas/Panel/Label", "Label"})
        EXPECT_EQ(GameObject::Find(path), label) << path;
    EXPECT_EQ(GameObject::Find("/Canvas"), canvas);
    // A bare name is found at any depth, as Label was, but a name with a slash is followed from a
    // root, and Panel is not one.
    EXPECT_EQ(GameObject::Find("Panel/Label"), nullptr);  // a path starts at a root
}

namespace {
// Supplies routines that log their progress. Loop does not end by itself: it has to be stopped or
// lose its owner. Its name is taken by value, because the routine outlives the call that made it
// and needs its own copy.
class Juggler : public Component {
    HW_COMPONENT(Juggler)
  public:
    std::vector<std::string> log;
    RoutineId other = 0;
    Routine Loop(std::string name) {
        for (;;) {
            co_await NextFrame{};
            log.push_back(name);
        }
    }
    Routine StopOther() {
        co_await NextFrame{};
        // other is read only after the first wait, so the test may set it after this routine has
        // been started.
        StopRoutine(other);
        log.push_back("stopped");
    }
};
}  // namespace

TEST(HookSafety, SchedulerCallsAndRoutinesStartAndStopEachOther) {
    Engine engine;
    auto* j = GameObject::Create("j")->AddComponent<Juggler>();
    // Started before the loop it will stop, with other still 0; the next line fills it in before
    // any frame runs.
    j->StartRoutine(j->StopOther());
    j->other = j->StartRoutine(j->Loop("loop"));
    // A delayed call starts a routine and queues another call; a second one destroys the owner
    // of a running routine at once.
    j->Invoke(
        [j] {
            j->StartRoutine(j->Loop("late"));
            j->Invoke([j] { j->log.push_back("chained"); }, 0);
        },
        0.01f);
    // This routine belongs to the object that is about to vanish, so the scheduler must drop it
    // along with its owner.
    GameObject* victim = GameObject::Create("v");
    auto* vj = victim->AddComponent<Juggler>();
    vj->StartRoutine(vj->Loop("victim"));
    j->Invoke([victim] { GameObject::DestroyImmediate(victim); }, 0.05f);
    // Five steps of 0.02 make 0.1 seconds: the call at 0.01 falls due in the first step and the
    // one at 0.05 in the third. That leaves the late loop enough frames for at least three
    // entries.
    for (int i = 0; i < 5; ++i) engine.Step(0.02f);
    auto count = [&](const std::string& s) { return std::count(j->log.begin(), j->log.end(), s); };
    EXPECT_EQ(count("stopped"), 1);
    EXPECT_LE(count("loop"), 1);  // stopped in the first resumed frame
    EXPECT_EQ(count("chained"), 1);
    EXPECT_GE(count("late"), 3);
}
