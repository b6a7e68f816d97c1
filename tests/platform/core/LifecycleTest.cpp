/*
 * Pins the order in which a component's hooks run over its life, and who hears about a pause of
 * the application. In the first test a probe writes its hooks to a shared log, and the test drives
 * the engine step by step, draining the log after the actions it checks, so an expected list
 * covers only what happened since the last drain. The second test records pause notices inside the
 * components themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace hw;

namespace {
std::vector<std::string> g_log;

class Probe : public Component {
    HW_COMPONENT(Probe)
public:
    std::string id = "p";
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void Update() override { g_log.push_back(id + ".Update"); }
    void FixedUpdate() override { g_log.push_back(id + ".Fixed"); }
    void LateUpdate() override { g_log.push_back(id + ".Late"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

// Copies the log out before clearing it. A step whose output is not taken would show up in the
// next expected list.
std::vector<std::string> Take() {
    auto out = g_log;
    g_log.clear();
    return out;
}
}  // namespace

TEST(Lifecycle, OrderWithinFrameAndAcrossDisableAndDestroy) {
    Engine engine;
    g_log.clear();
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));

    engine.Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.Start", "p.Update", "p.Fixed", "p.Late"}));

    // Start is absent from this list: it ran in the first frame and is not repeated.
    engine.Step(0.05f);  // two physics steps fall due
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.Update", "p.Fixed", "p.Fixed", "p.Late"}));

    go->SetActive(false);
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable"}));
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnEnable"}));

    // Taken before Destroy because the raw pointer cannot tell whether its object is gone; the
    // handle turns false and gives null once the step has freed it.
    Ref<GameObject> handle(go);
    GameObject::Destroy(go);
    EXPECT_TRUE(handle);  // still there until the frame ends, but no longer updated
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.get(), nullptr);
}

TEST(Lifecycle, ApplicationPauseReachesAwakeComponentsAndResumesOnce) {
    Engine engine;
    struct Pausable : Component {
        std::vector<bool> seen;
        void OnApplicationPause(bool paused) override { seen.push_back(paused); }
    };
    auto* awake = GameObject::Create("a")->AddComponent<Pausable>();
    // Switched off before the component is added, so its Awake does not run. release() gives up
    // ownership, and the unique_ptr handed to Adopt takes it up again.
    GameObject* hidden = GameObject::CreateDetached("t").release();
    hidden->SetActive(false);
    auto* asleep = GameObject::Adopt(std::unique_ptr<GameObject>(hidden))->AddComponent<Pausable>();

    engine.NotifyApplicationPause(true);
    engine.NotifyApplicationPause(true);  // repeated notices change nothing
    EXPECT_TRUE(engine.applicationPaused());
    EXPECT_FALSE(engine.TakeResumed());
    engine.NotifyApplicationPause(false);
    EXPECT_EQ(awake->seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(asleep->seen.empty());  // never woke
    // Reading the resume uses it up: true once after the pause ends, then false.
    EXPECT_TRUE(engine.TakeResumed());
    EXPECT_FALSE(engine.TakeResumed());
}
