/*
 * Checks scene changes, searches for objects, building templates from XML, and destroying nested
 * objects in one frame. Scenes are registered as builder functions and loaded by name, by index or
 * over several frames; what is not marked to survive goes with the old scene. Templates turn XML
 * attributes into component fields through a registry of type names, and instantiating copies the
 * whole tree with its current field values. Destruction is queued and takes effect in a step, so
 * the tests step before they look for what is gone.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"

using namespace hw;

namespace {
struct Singleton : Component {
    HW_COMPONENT(Singleton)
  public:
    static inline Singleton* instance = nullptr;
    // Stores this component in the static pointer. Going through SetInstance matters, because the
    // pointer is expected to be null again after the scene holding the component is gone.
    void Awake() override { SetInstance(instance, this); }
};

struct Spin : Component {
    HW_COMPONENT(Spin)
  public:
    float speed = 1;
    std::string label;
    // The keys are the attribute names of the Component element, so speed="2.5" in the XML ends up
    // in the speed field.
    void Configure(const Fields& f) override {
        f.Get("speed", speed);
        f.Get("label", label);
    }
};
}  // namespace

TEST(Scenes, ChangeKeepsOnlySurvivorsAndClearsInstances) {
    Engine engine;
    SceneManager::Register("A", [] {
        GameObject::Create("inA")->AddComponent<Singleton>();
        // The pool object outlives its scene, so the second load of A finds the one from the
        // first. Without this test there would be two, and the final count of untagged objects
        // would be 3 instead of 2.
        if (!GameObject::Find("pool")) GameObject::DontDestroyOnLoad(GameObject::Create("pool"));
    });
    SceneManager::Register("B", [] { GameObject::Create("inB"); });
    SceneManager::LoadScene("A");
    // No step has run yet: this first load builds its scene before the call returns.
    ASSERT_NE(Singleton::instance, nullptr);
    Ref<GameObject> inA(GameObject::Find("inA"));

    // Scenes can also be loaded by index, counted from 0 in the order of registration: A is 0, B
    // is 1.
    SceneManager::LoadScene(1);
    engine.Step(0.02f);
    EXPECT_EQ(SceneManager::activeSceneName(), "B");
    EXPECT_FALSE(inA);
    EXPECT_EQ(Singleton::instance, nullptr);
    EXPECT_NE(GameObject::Find("pool"), nullptr);
    EXPECT_NE(GameObject::Find("inB"), nullptr);

    auto op = SceneManager::LoadSceneAsync("A");
    float last = -1;
    int frames = 0;
    // The limit of 100 frames makes a load that does not finish fail the test instead of hanging
    // it. Progress may stand still between frames but must not fall; last starts at -1 so that the
    // first reading passes.
    while (!op->isDone && frames < 100) {
        engine.Step(0.02f);
        EXPECT_GE(op->progress, last);
        last = op->progress;
        ++frames;
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_GT(frames, 1);
    EXPECT_EQ(GameObject::Find("inB"), nullptr);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 2u);  // pool + inA
}

TEST(Scenes, FindsByPathTagAndChild) {
    Engine engine;
    GameObject* panel = GameObject::Create("PanelOverlay");
    GameObject* label = GameObject::Create("LabelGold", panel);
    GameObject* text = GameObject::Create("Text", label);
    text->setTag("Money");
    GameObject::Create("Other")->setTag("Money");
    EXPECT_EQ(GameObject::Find("PanelOverlay/LabelGold/Text"), text);
    EXPECT_EQ(GameObject::Find("Text"), text);
    EXPECT_EQ(panel->FindChild("LabelGold/Text"), text);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Money").size(), 2u);
    // Only the label is switched off, yet the text below it becomes inactive in the hierarchy, so
    // searches of the scene no longer return it.
    label->SetActive(false);
    EXPECT_EQ(GameObject::Find("PanelOverlay/LabelGold/Text"), nullptr);  // only active objects
    EXPECT_EQ(panel->FindChild("LabelGold/Text"), text);                  // children: any
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Money").size(), 1u);
}

TEST(Templates, LoadCloneAndMissing) {
    Engine engine;
    // Must come before the build, which looks up component types by the name in the XML.
    ComponentRegistry::Register<Spin>("Spin");
    auto tpl = Resources::BuildFromXml(R"(
        <Object name="Tower" tag="Building" layer="8" position="1 0 2" rotation="0 90 0">
          <Component type="Spin" speed="2.5" label="top"/>
          <Object name="Head" position="0 1 1" active="false">
            <Component type="Spin" speed="7"/>
          </Object>
          <Component type="NoSuchThing"/>
        </Object>)",
                                       "test");
    // The unregistered type NoSuchThing does not stop the build; the rest of the tree is still
    // made.
    ASSERT_TRUE(tpl);
    GameObject* a = GameObject::Instantiate(tpl.get());
    EXPECT_EQ(a->tag(), "Building");
    EXPECT_EQ(a->layer(), 8);
    EXPECT_NEAR(a->transform().eulerAngles().y, 90.0f, 1e-3f);
    ASSERT_NE(a->GetComponent<Spin>(), nullptr);
    EXPECT_FLOAT_EQ(a->GetComponent<Spin>()->speed, 2.5f);
    GameObject* head = a->FindChild("Head");
    ASSERT_NE(head, nullptr);
    EXPECT_FALSE(head->activeSelf());
    // Head sits at local (0, 1, 1). The parent's turn takes local z to world x, and the parent's
    // own x of 1 brings it to 2.
    EXPECT_NEAR(head->transform().position().x, 2.0f, 1e-4f);  // 90° turn carries the child

    // Changed on the instance before it is copied: b is made from a, not from the template, so it
    // must show 9 and not 2.5.
    a->GetComponent<Spin>()->speed = 9;
    GameObject* b = GameObject::Instantiate(a, Vec3(5, 0, 5), math::Identity());
    EXPECT_FLOAT_EQ(b->GetComponent<Spin>()->speed, 9.0f);
    EXPECT_EQ(b->GetComponent<Spin>()->label, "top");
    EXPECT_NE(b->FindChild("Head"), nullptr);
    EXPECT_NE(b->GetComponent<Spin>(), a->GetComponent<Spin>());

    // Has to exist before the failing calls, or their messages would not be captured.
    LogCapture log;
    EXPECT_EQ(Resources::Load("Prefabs/Nope/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("Prefabs/Nope/Missing"));
    auto bad = Resources::BuildFromXml(
        "<Object name='x'><Component type='Spin' speed='fast'/></Object>", "bad");
    ASSERT_TRUE(bad);
    EXPECT_TRUE(log.Contains("speed"));  // a bad field value is named, not fatal
}

TEST(Scenes, AChildAndItsParentDestroyedInOneFrameAreFreedOnce) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root);
    GameObject* leaf = GameObject::Create("leaf", mid);
    GameObject::Create("other", leaf);
    // The leaf's parent is queued too, and may be compacted before or after its own parent.
    GameObject::Destroy(GameObject::Find("root/mid/leaf/other"));
    GameObject::Destroy(leaf);
    GameObject::Destroy(mid);
    engine.Step(0.02f);
    // The root itself was not destroyed, so it must have dropped mid from its children when mid
    // was freed.
    EXPECT_EQ(root->childCount(), 0);
}
