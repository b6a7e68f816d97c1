/*
 * Checks how the pool hands out and takes back copies of a template, including templates without a
 * pool, delayed calls still pending on return, and copies lost to a scene change. The pool is
 * shared through BEObjectPool::Get() and finds its copies by the template's pointer, so each test
 * builds an Engine first and keeps its template alive while it uses the pool. Returning a pooled
 * copy switches it off and moves it far away; spawning places it and switches it on again.
 */
#include <gtest/gtest.h>

#include "platform/core/BEObjectPool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

using namespace hw;

namespace {
// Counts its delayed call, which it asks for each time it is switched on.
struct Fuse : Component {
    HW_COMPONENT(Fuse)
  public:
    // Static, so it adds up over all copies and carries over between tests; a test that reads it
    // must set it to 0 first.
    static inline int fired = 0;
    // Asked for here and not in Awake, because a reused copy is enabled again at each spawn but
    // does not wake again.
    void OnEnable() override {
        Invoke([] { ++fired; }, 0.5f);
    }
};

std::unique_ptr<GameObject> Template(const char* name) {
    auto t = GameObject::CreateDetached(name);
    t->AddComponent<Fuse>();
    return t;
}
}  // namespace

TEST(ObjectPool, ReusesIdleCopiesBeforeMakingNewOnes) {
    Engine engine;
    auto shot = Template("Shot");
    BEObjectPool& pool = BEObjectPool::Get();
    // One copy is made in advance: a takes it, and b finds none idle, so the pool has to make a
    // second.
    pool.CreatePool(shot.get(), 1);
    EXPECT_EQ(pool.IdleCount(shot.get()), 1);
    GameObject* a = pool.Spawn(shot.get(), Vec3(1, 0, 2), math::Identity());
    GameObject* b = pool.Spawn(shot.get(), Vec3(3, 0, 4), math::Identity());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->parent(), nullptr);  // taken out from under the pool
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform().position(), Vec3(1, 0, 2));
    EXPECT_EQ(pool.IdleCount(shot.get()), 0);
    pool.Unspawn(a);
    pool.Unspawn(b);
    pool.Unspawn(b);  // twice changes nothing
    EXPECT_EQ(pool.IdleCount(shot.get()), 2);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform().position(), Vec3(BEObjectPool::kFarAway));
    // The first copy back is the first out.
    EXPECT_EQ(pool.Spawn(shot.get(), Vec3(0), math::Identity()), a);
}

TEST(ObjectPool, ObjectsNotFromAPoolAreCreatedAndDestroyed) {
    Engine engine;
    auto loose = Template("Loose");
    BEObjectPool& pool = BEObjectPool::Get();
    GameObject* go = pool.Spawn(loose.get(), Vec3(0), math::Identity());
    ASSERT_NE(go, nullptr);
    // Without a pool for the template, Unspawn destroys the object instead of keeping it. That
    // takes effect by the end of the frame, hence the step before the handle is checked.
    Ref<GameObject> ref(go);
    pool.Unspawn(go);
    engine.Step(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pool.HasPool(loose.get()));
}

TEST(ObjectPool, PuttingBackCancelsTheCopysDelayedCalls) {
    Engine engine;
    Fuse::fired = 0;
    auto shot = Template("Shot");
    BEObjectPool& pool = BEObjectPool::Get();
    pool.CreatePool(shot.get(), 1);
    GameObject* go = pool.Spawn(shot.get(), Vec3(0), math::Identity());
    // 0.2 s of the 0.5 s delay pass before the copy goes back. The ten 0.1 s frames that follow
    // would carry a call left pending well past its time.
    engine.Step(0.2f);
    pool.Unspawn(go);
    engine.Run(10, 0.1f);
    EXPECT_EQ(Fuse::fired, 0);
    // Taken out again it lives a life of its own.
    pool.Spawn(shot.get(), Vec3(0), math::Identity());
    // Six frames of 0.1 s make 0.6 s, just past the new 0.5 s delay, so exactly one call is due.
    engine.Run(6, 0.1f);
    EXPECT_EQ(Fuse::fired, 1);
}

TEST(ObjectPool, CopiesDestroyedByASceneChangeLeaveNothingBehind) {
    Engine engine;
    auto shot = Template("Shot");
    // Static so that the scene builder below, a lambda without captures, can still use them.
    static GameObject* live = nullptr;
    static const GameObject* tmpl = nullptr;
    tmpl = shot.get();
    SceneManager::Register("Field", [] {
        BEObjectPool& pool = BEObjectPool::Get();
        pool.CreatePool(tmpl, 2);
        live = pool.Spawn(tmpl, Vec3(0), math::Identity());
    });
    SceneManager::Register("Elsewhere", [] {});
    SceneManager::LoadScene("Field");
    engine.Step(0.02f);
    Ref<GameObject> liveRef(live);
    ASSERT_TRUE(liveRef);
    SceneManager::LoadScene("Elsewhere");
    engine.Step(0.02f);
    EXPECT_FALSE(liveRef);  // it was in the scene
    BEObjectPool& pool = BEObjectPool::Get();
    EXPECT_EQ(pool.IdleCount(tmpl), 1);  // the idle one waited under the pool
    // An idle copy destroyed by someone else is skipped.
    GameObject* idle = pool.pooledObjects[tmpl].front().get();
    // Destroyed without telling the pool, so Spawn has to pass over the dead copy and deliver a
    // live one. That one must carry PooledObject and count as idle again after Unspawn, not be
    // destroyed like an object without a pool.
    GameObject::Destroy(idle);
    engine.Step(0.02f);
    GameObject* again = pool.Spawn(tmpl, Vec3(0), math::Identity());
    ASSERT_TRUE(IsAlive(again));
    EXPECT_NE(again->GetComponent<PooledObject>(), nullptr);
    pool.Unspawn(again);
    EXPECT_EQ(pool.IdleCount(tmpl), 1);
}
