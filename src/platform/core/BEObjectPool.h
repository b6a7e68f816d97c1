#pragma once
// Reused scene objects: shots, muzzle flashes, impacts and other short-lived effects. A pooled
// template keeps idle copies under the pool's object, which survives scene changes; Spawn takes
// one out (or makes a new one when none is idle) and Unspawn puts it back.
//
// Every live copy carries a PooledObject that names its template, so the pool keeps no table of
// live objects: a copy destroyed by a scene change takes its entry with it, and idle copies
// that were destroyed are skipped. Putting a copy back cancels the delayed calls and routines of
// every component on it, so nothing of its last life fires while it waits.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class GameObject;

// Marks a live copy that came from a pool.
class PooledObject : public Component {
    HW_COMPONENT(PooledObject)
  public:
    const GameObject* prefab = nullptr;
    bool idle = false;
};

class BEObjectPool : public Component {
    HW_COMPONENT(BEObjectPool)
  public:
    struct PoolItem {
        int size = 0;
        const GameObject* prefab = nullptr;
    };

    static BEObjectPool* _instance;
    // The pool of the running game: the one in the scene, else a new object "ObjectPool" that
    // survives scene changes.
    static BEObjectPool& Get();

    std::vector<PoolItem> Pools;  // start-up list, made when the pool wakes
    std::map<const GameObject*, std::vector<Ref<GameObject>>> pooledObjects;  // idle copies

    void Awake() override;
    void OnDestroy() override;

    // Gives `prefab` a pool with `size` idle copies made now (more are made when needed). A
    // template that already has a pool keeps it.
    void CreatePool(const GameObject* prefab, int size);
    bool HasPool(const GameObject* prefab) const;

    // A copy of prefab placed at position / rotation (local to parent when given), active.
    // A template without a pool is simply instantiated.
    GameObject* Spawn(const GameObject* prefab, GameObject* parent, const Vec3& position,
                      const Quat& rotation);
    GameObject* Spawn(const GameObject* prefab, const Vec3& position, const Quat& rotation);
    // Back to its pool (inactive, far away); an object that did not come from a pool is
    // destroyed.
    void Unspawn(GameObject* obj);

    int IdleCount(const GameObject* prefab) const;

    // Where idle copies wait.
    static constexpr float kFarAway = 10000;
};

}  // namespace hw
