#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace hw;

namespace {

// Writes every callback it gets as "<kind> <other object's name>".
class Probe : public Component, public ContactListener {
    HW_COMPONENT(Probe)
  public:
    std::vector<std::string> calls;
    void OnContactBegin(Collider* o) override { calls.push_back("begin " + Name(o)); }
    void OnContactEnd(Collider* o) override { calls.push_back("end " + Name(o)); }
    void OnTriggerBegin(Collider* o) override { calls.push_back("trigger " + Name(o)); }
    void OnTriggerEnd(Collider* o) override { calls.push_back("untrigger " + Name(o)); }

  private:
    static std::string Name(Collider* c) { return c->gameObject()->name(); }
};

// Steers in the physics step, as units do.
class Mover : public Component {
    HW_COMPONENT(Mover)
  public:
    Vec3 velocity{0, 0, 0};
    void FixedUpdate() override { gameObject()->GetComponent<Rigidbody>()->setVelocity(velocity); }
};

std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject()->name());
    return out;
}

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine.AddSystem(&physics); }

    GameObject* Make(const std::string& name, Vec3 pos, int layer) {
        GameObject* go = GameObject::Create(name);
        go->transform().setPosition(pos);
        go->setLayer(layer);
        return go;
    }
    GameObject* Unit(const std::string& name, Vec3 pos, int layer = 10, float radius = 0.5f) {
        GameObject* go = Make(name, pos, layer);
        go->AddComponent<Rigidbody>();
        go->AddComponent<CircleCollider>()->radius = radius;
        return go;
    }
    GameObject* Block(const std::string& name, Vec3 pos, Vec3 size, int layer) {
        GameObject* go = Make(name, pos, layer);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.02f);
    }

    Engine engine;
    PhysicsWorld physics;
};

TEST_F(PhysicsTest, GroundRaycastFindsTheNearestColliderOfTheMaskedLayers) {
    Block("zone", {2, 0, 0}, {1, 1, 1}, 12)->GetComponent<BoxCollider>()->isTrigger = true;
    Block("tower", {3, 0, 0}, {1, 1, 1}, 8);
    Block("wall", {6, 0, 0}, {1, 1, 1}, 13);
    Unit("unit", {9, 0, 0});
    Block("behind", {-3, 0, 0}, {1, 1, 1}, 13);

    struct Case {
        std::uint32_t mask;
        float maxDistance;
        const char* expected;  // "" for no hit
        float distance;
    } cases[] = {
        {kAllLayers, kInfinity, "zone", 1.5f},  // triggers are hit
        {LayerBit(13), kInfinity, "wall", 5.5f},
        {LayerBit(8) | LayerBit(10), kInfinity, "tower", 2.5f},
        {LayerBit(10), kInfinity, "unit", 8.5f},  // a dynamic body
        {LayerBit(13), 5.0f, "", 0},              // the wall lies past the reach
        {LayerBit(4), kInfinity, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        RaycastHit hit;
        // Only the horizontal part of the direction counts on the ground plane.
        bool found = Physics::Raycast({0, 0, 0}, {1, -3, 0}, c.maxDistance, c.mask, hit);
        ASSERT_EQ(found, std::string(c.expected) != "");
        if (!found) continue;
        EXPECT_EQ(hit.gameObject()->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    }

    Physics::queriesHitTriggers = false;
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, kInfinity, kAllLayers, hit));
    Physics::queriesHitTriggers = true;
    EXPECT_EQ(hit.gameObject()->name(), "tower");

    RaycastHit untouched;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, kInfinity, kAllLayers, untouched));
    EXPECT_EQ(untouched.collider, nullptr);
}

TEST_F(PhysicsTest, OverlapSphereAnswersShapesTouchingTheCircleOldestFirst) {
    Unit("u1", {3, 0, 0});
    Unit("u2", {4.4f, 0, 0});                   // its edge is inside the range
    GameObject* u3 = Unit("u3", {0, 0, 4.6f});  // just outside
    Unit("air", {0, 6, 2}, 11);                 // heights do not matter on the ground plane
    Block("b", {0, 0, -4.8f}, {2, 2, 2}, 8);    // its centre is outside, its face inside

    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 4)),
              (std::vector<std::string>{"u1", "u2", "air", "b"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 3, 0}, 4, LayerBit(10))),
              (std::vector<std::string>{"u1", "u2"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 4, LayerBit(10) | LayerBit(11))),
              (std::vector<std::string>{"u1", "u2", "air"}));

    // The body moves by its velocity and the query follows it.
    u3->GetComponent<Rigidbody>()->setVelocity({0, 0, -1});
    Frames(25);
    EXPECT_NEAR(u3->transform().position().z, 4.1f, 1e-3f);
    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 4, LayerBit(10), found), 3);
}

TEST_F(PhysicsTest, TwoMovingBodiesEachHearTheirContactOnceAfterTheStep) {
    GameObject* a = Unit("a", {-2, 0, 0});
    GameObject* b = Unit("b", {2, 0.7f, 0});
    a->AddComponent<Mover>()->velocity = {2, 0, 0};
    b->AddComponent<Mover>()->velocity = {-2, 0, 0};
    Probe* pa = a->AddComponent<Probe>();
    Probe* pb = b->AddComponent<Probe>();

    int frame = 0;
    while (pa->calls.empty() && frame < 100) {
        engine.Step(0.02f);
        ++frame;
    }
    EXPECT_EQ(pa->calls, (std::vector<std::string>{"begin b"}));
    EXPECT_EQ(pb->calls, (std::vector<std::string>{"begin a"}));
    // They meet when the centres are one unit apart, after 1.5 units of travel each (Box2D
    // reports a new touch in the step after the one that brought the shapes together).
    EXPECT_NEAR(frame * 0.02f * 2, 1.5f, 0.1f);
    float gap = b->transform().position().x - a->transform().position().x;
    EXPECT_NEAR(gap, 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(b->transform().position().y, 0.7f);  // the body leaves the height alone

    Frames(10);  // pressing on: no second begin
    EXPECT_EQ(pa->calls.size(), 1u);

    // Turning while pressing is no new touch: a turned unit's axes keep their length only to
    // within float rounding, which must not remake its shape and its contacts.
    for (int i = 1; i <= 40; ++i) {
        a->transform().setRotation(math::Euler(0, 7.3f * static_cast<float>(i), 0));
        engine.Step(0.02f);
    }
    EXPECT_EQ(pa->calls, (std::vector<std::string>{"begin b"}));
    EXPECT_EQ(pb->calls, (std::vector<std::string>{"begin a"}));
}

TEST_F(PhysicsTest, TriggersReportEnterAndLeaveWithoutBlocking) {
    GameObject* zone = Block("zone", {0, 0, 0}, {2, 1, 2}, 12);
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    Probe* pz = zone->AddComponent<Probe>();
    GameObject* unit = Unit("unit", {-3, 0, 0});
    unit->AddComponent<Mover>()->velocity = {5, 0, 0};
    Probe* pu = unit->AddComponent<Probe>();

    Frames(60);  // 1.2 s: through the zone and out
    EXPECT_GT(unit->transform().position().x, 2.5f);
    EXPECT_EQ(pz->calls, (std::vector<std::string>{"trigger unit", "untrigger unit"}));
    EXPECT_EQ(pu->calls, (std::vector<std::string>{"trigger zone", "untrigger zone"}));
}

TEST_F(PhysicsTest, WallsBlockUnitsUnlessTheirLayersIgnoreEachOther) {
    Block("wall", {0, 0, 0}, {1, 1, 4}, 13);
    GameObject* unit = Unit("unit", {-3, 0, 0});
    unit->AddComponent<Mover>()->velocity = {4, 0, 0};
    Probe* probe = unit->AddComponent<Probe>();
    Frames(50);
    EXPECT_NEAR(unit->transform().position().x, -1.0f, 0.05f);  // stopped at the wall's face
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"begin wall"}));

    Physics::IgnoreLayerCollision(10, 13);
    Frames(50);
    Physics::IgnoreLayerCollision(10, 13, false);
    EXPECT_GT(unit->transform().position().x, 2.0f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"begin wall", "end wall"}));
}

TEST_F(PhysicsTest, SettingThePositionTeleportsTheBodyAndKeepsItsVelocity) {
    GameObject* unit = Unit("unit", {0, 0, 0});
    unit->GetComponent<Rigidbody>()->setVelocity({1, 0, 0});
    Frames(1);
    unit->transform().setPosition({10, 0.5f, 10});
    Frames(1);
    EXPECT_NEAR(unit->transform().position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(unit->transform().position().z, 10.0f, 1e-4f);
    EXPECT_NEAR(unit->GetComponent<Rigidbody>()->velocity().x, 1.0f, 1e-4f);

    // A kinematic body is not pushed by a dynamic one running into it.
    GameObject* post = Unit("post", {13, 0, 10});
    post->GetComponent<Rigidbody>()->bodyType = RigidbodyType::Kinematic;
    unit->AddComponent<Mover>()->velocity = {5, 0, 0};
    Frames(50);
    EXPECT_NEAR(post->transform().position().x, 13.0f, 1e-4f);
    EXPECT_LT(unit->transform().position().x, 12.1f);
}

TEST_F(PhysicsTest, ObjectsLeaveTheWorldWhenPutAwayOrDestroyed) {
    GameObject* unit = Unit("unit", {1, 0, 0});
    unit->GetComponent<Rigidbody>()->setVelocity({0, 0, 3});
    Frames(1);
    EXPECT_EQ(physics.bodyCount(), 1);

    unit->SetActive(false);  // back into a pool
    EXPECT_EQ(physics.bodyCount(), 0);
    EXPECT_TRUE(Physics::OverlapSphere({1, 0, 0}, 2).empty());
    unit->transform().setPosition({-5, 0, 0});
    unit->SetActive(true);  // taken out again elsewhere, at rest
    EXPECT_EQ(Names(Physics::OverlapSphere({-5, 0, 0}, 1)), (std::vector<std::string>{"unit"}));
    EXPECT_EQ(unit->GetComponent<Rigidbody>()->velocity(), Vec3(0, 0, 0));

    // Destroying objects from inside a callback, including the one being told.
    struct Destroyer : Component, ContactListener {
        HW_COMPONENT(Destroyer)
      public:
        void OnContactBegin(Collider* other) override {
            GameObject::Destroy(other->gameObject());
            gameObject()->SetActive(false);
        }
    };
    GameObject* a = Unit("a", {-5, 0, 3});
    a->AddComponent<Mover>()->velocity = {0, 0, -4};
    a->AddComponent<Destroyer>();
    Ref<GameObject> gone(unit);
    Frames(40);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(physics.bodyCount(), 0);
    EXPECT_EQ(physics.fixtureCount(), 0);
}

TEST_F(PhysicsTest, CollidersOfChildrenMoveWithTheParentBody) {
    GameObject* root = Make("root", {0, 0, 0}, 10);
    GameObject* arm = GameObject::Create("arm", root);
    arm->setLayer(10);
    arm->transform().setLocalPosition({1, 0, 0});
    arm->AddComponent<CircleCollider>()->radius = 0.25f;
    Frames(1);
    std::vector<Collider*> hits = Physics::OverlapSphere({1, 0, 0}, 0.1f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->attachedRigidbody(), nullptr);

    Rigidbody* rb = root->AddComponent<Rigidbody>();  // the static collider now rides on it
    rb->setVelocity({0, 0, 1});
    Frames(50);
    EXPECT_NEAR(arm->transform().position().z, 1.0f, 1e-3f);
    hits = Physics::OverlapSphere({1, 0, 1}, 0.1f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->attachedRigidbody(), rb);
    EXPECT_EQ(physics.bodyCount(), 1);
}

TEST_F(PhysicsTest, MovedAndResizedStaticCollidersAreTakenInAtTheNextStep) {
    GameObject* wall = Block("wall", {0, 0, 0}, {1, 1, 1}, 13);
    Frames(1);
    wall->transform().setPosition({5, 0, 0});
    wall->GetComponent<BoxCollider>()->size = {3, 1, 1};
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerBit(13), hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    wall->transform().setEulerAngles({0, 90, 0});  // turned: 1 wide along x
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerBit(13), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

    // A collider left alone for a while still follows when only an object above it moves.
    GameObject* yard = Make("yard", {0, 0, 0}, 13);
    GameObject* post = GameObject::Create("post", yard);
    post->setLayer(13);
    post->transform().setLocalPosition({0, 0, 3});
    post->AddComponent<BoxCollider>()->size = {1, 1, 1};
    Frames(5);
    yard->transform().setPosition({-4, 0, 0});
    Frames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 3}, {-1, 0, 0}, 10, LayerBit(13), hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
}

TEST_F(PhysicsTest, Raycast3DHitsBoxesCylindersAndSpheresOfTheMaskedLayers) {
    Block("hall", {0, 0, 0}, {2, 2, 2}, 8)->GetComponent<BoxCollider>()->center = {0, 1, 0};
    Block("under", {0, 0, -3}, {2, 6, 2}, 14)->GetComponent<BoxCollider>()->center = {0, 3, 0};
    GameObject* turned = Block("turned", {20, 0, 0}, {4, 1, 1}, 8);
    turned->transform().setEulerAngles({0, 90, 0});  // now long along z
    Block("wide", {40, 0, 0}, {1, 1, 1}, 8)->transform().setLocalScale({2, 1, 1});
    GameObject* tower = Make("tower", {0, 0, 20}, 8);
    auto* cyl = tower->AddComponent<CircleCollider>();
    cyl->radius = 1;
    cyl->height = 2;
    cyl->center = {0, 1, 0};
    Make("ball", {10, 0, 20}, 8)->AddComponent<CircleCollider>()->radius = 1;

    const float s = std::sqrt(0.5f);
    struct Case {
        Vec3 origin, direction;
        std::uint32_t mask;
        const char* expected;
        float distance;
        Vec3 normal;
    } cases[] = {
        // A camera ray looking down 45° at the hall's front face.
        {{0, 10, -10}, {0, -s, s}, LayerBit(8) | LayerBit(13), "hall", 9 / s, {0, 0, -1}},
        {{0, 10, -10}, {0, -s, s}, LayerBit(14), "under", 6 / s, {0, 0, -1}},
        {{0, 10, -10}, {0, -s, s}, LayerBit(13), "", 0, {}},
        {{15, 0.2f, 1.5f}, {1, 0, 0}, kAllLayers, "turned", 4.5f, {-1, 0, 0}},
        {{35, 0.2f, 0}, {1, 0, 0}, kAllLayers, "wide", 4, {-1, 0, 0}},
        {{0, 1.5f, 16}, {0, 0, 1}, kAllLayers, "tower", 3, {0, 0, -1}},
        {{0, 2.5f, 16}, {0, 0, 1}, kAllLayers, "", 0, {}},                // over the top
        {{0.5f, 10, 20}, {0, -2, 0}, kAllLayers, "tower", 8, {0, 1, 0}},  // onto the roof
        {{10, 0, 15}, {0, 0, 1}, kAllLayers, "ball", 4, {0, 0, -1}},
        {{0, 1, 0}, {0, 0, -1}, LayerBit(8), "", 0, {}},  // from inside the hall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expected << " from " << c.origin.x << "," << c.origin.y
                                        << "," << c.origin.z);
        RaycastHit hit;
        bool found = Physics::Raycast3D(Ray{c.origin, c.direction}, 1000, c.mask, hit);
        ASSERT_EQ(found, std::string(c.expected) != "");
        if (!found) continue;
        EXPECT_EQ(hit.gameObject()->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 1e-3f);
        EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)),
                    0, 1e-3f);
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast3D(Ray{{0, 10, -10}, {0, -s, s}}, 12, LayerBit(8), hit));
}

TEST_F(PhysicsTest, TemplatesConfigureTheComponentsAndEveryCloneGetsItsOwnBody) {
    RegisterPhysicsComponents();
    auto unit = Resources::BuildFromXml(
        R"(<Object name="Unit" layer="10">
             <Component type="Rigidbody" bodyType="kinematic"/>
             <Component type="CircleCollider" radius="0.75" center="0 0 0.5" isTrigger="true"/>
           </Object>)",
        "unit template");
    auto wall = Resources::BuildFromXml(
        R"(<Object name="Wall" layer="13">
             <Component type="BoxCollider" size="0.6 0.8 0.6" center="0 0.4 0"/>
           </Object>)",
        "wall template");
    ASSERT_TRUE(unit && wall);

    GameObject* u1 = GameObject::Instantiate(unit.get(), {0, 0, 0}, math::Identity());
    GameObject* u2 = GameObject::Instantiate(unit.get(), {5, 0, 0}, math::Identity());
    GameObject* w = GameObject::Instantiate(wall.get(), {-3, 0, 2}, math::Identity());
    Frames(1);
    EXPECT_EQ(physics.bodyCount(), 3);
    EXPECT_TRUE(u1->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(u2->GetComponent<CircleCollider>()->isTrigger);
    // Radius 0.75 around (5, 0.5): reaches z = 1.25 but not 1.3.
    EXPECT_EQ(Physics::OverlapSphere({5, 0, 1.3f}, 0.04f).size(), 0u);
    EXPECT_EQ(Names(Physics::OverlapSphere({5, 0, 1.3f}, 0.06f)),
              (std::vector<std::string>{"Unit"}));
    Bounds b = w->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(glm::length(b.center - Vec3(-3, 0.4f, 2)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(b.extents - Vec3(0.3f, 0.4f, 0.3f)), 0, 1e-5f);

    LogCapture log;
    auto bad = Resources::BuildFromXml(
        R"(<Object name="Odd"><Component type="Rigidbody" bodyType="floaty"/></Object>)", "odd");
    ASSERT_TRUE(bad);
    EXPECT_TRUE(log.Contains("unknown bodyType \"floaty\""));
    EXPECT_EQ(bad->GetComponent<Rigidbody>()->bodyType, RigidbodyType::Dynamic);
}

TEST(PhysicsWorldLife, CollidersWaitForAWorldAndOutliveIt) {
    Engine engine;
    GameObject* wall = GameObject::Create("wall");
    wall->transform().setPosition({3, 0, 0});
    wall->AddComponent<BoxCollider>();
    RaycastHit hit;
    {
        LogCapture log;
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, kInfinity, kAllLayers, hit));
        EXPECT_TRUE(log.Contains("no physics world"));
    }
    EXPECT_TRUE(Physics::Raycast3D(Ray{{0, 0, 0}, {1, 0, 0}}, kInfinity, kAllLayers, hit));
    {
        PhysicsWorld physics;
        engine.AddSystem(&physics);
        EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, kInfinity, kAllLayers, hit));
        EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
        engine.Step(0.02f);
    }  // the world goes first; the engine no longer steps it
    engine.Step(0.02f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, kInfinity, kAllLayers, hit));
    GameObject::Destroy(wall);
    engine.Step(0.02f);
}

}  // namespace

TEST_F(PhysicsTest, GroundRaysFindWhatChangedLayerMovedOrJoinedSinceTheLastStep) {
    GameObject* post = Block("post", {4, 0, 0}, {1, 1, 1}, 12);
    Frames(1);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerBit(13), hit));
    post->setLayer(13);  // no step between
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerBit(13), hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    post->transform().setPosition({4, 0, 20});
    Frames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {1, 0, 0}, 10, LayerBit(13), hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerBit(13), hit));

    // Joined this frame, before any step: a wall, and a body that may be anywhere by now.
    Block("late", {0, 0, -6}, {1, 1, 1}, 13);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 10, LayerBit(13), hit));
    EXPECT_EQ(hit.gameObject()->name(), "late");
    Unit("runner", {-6, 0, 0}, 13);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, 10, LayerBit(13), hit));
    EXPECT_EQ(hit.gameObject()->name(), "runner");
    // Far past the middle of the world.
    Block("far", {500, 0, 0}, {1, 1, 1}, 14);
    Frames(1);
    ASSERT_TRUE(Physics::Raycast({495, 0, 0}, {1, 0, 0}, 10, LayerBit(14), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}
