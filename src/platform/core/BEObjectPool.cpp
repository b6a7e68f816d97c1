/*
 * Hands out and takes back copies of templates, with the idle ones listed per template in
 * pooledObjects. Spawn takes from the front of a list, and Unspawn reads the PooledObject mark on
 * a copy to find the list it goes back to. The idle flag on the mark must agree with the list:
 * true while the copy waits there, false once it is handed out. Listed copies can die in the
 * meantime, so Spawn and IdleCount test each one they look at.
 */
#include "platform/core/BEObjectPool.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace hw {

BEObjectPool* BEObjectPool::_instance = nullptr;

BEObjectPool& BEObjectPool::Get() {
    // The cached pool counts only while its object is alive; otherwise the scene is searched again
    // before a new pool is made.
    if (_instance && IsAlive(_instance->gameObject())) return *_instance;
    GameObject* go = GameObject::Find("ObjectPool");
    BEObjectPool* pool = go ? go->GetComponent<BEObjectPool>() : nullptr;
    if (!pool) {
        go = GameObject::Create("ObjectPool");
        GameObject::DontDestroyOnLoad(go);
        pool = go->AddComponent<BEObjectPool>();
    }
    _instance = pool;
    return *pool;
}

void BEObjectPool::Awake() {
    _instance = this;
    // When a template is listed twice, the first entry sets the size, because CreatePool leaves an
    // existing pool alone.
    for (const PoolItem& item : Pools) CreatePool(item.prefab, item.size);
}

void BEObjectPool::OnDestroy() {
    // Another pool may have become the current one since; it must not be cleared by this one going
    // away.
    if (_instance == this) _instance = nullptr;
}

bool BEObjectPool::HasPool(const GameObject* prefab) const {
    return prefab && pooledObjects.count(prefab) != 0;
}

void BEObjectPool::CreatePool(const GameObject* prefab, int size) {
    if (!prefab || HasPool(prefab)) return;
    // This makes the entry even for size 0, so HasPool is true and copies made later by Spawn can
    // come back here.
    auto& idle = pooledObjects[prefab];
    for (int i = 0; i < size; ++i) {
        // Copies of an active template wake as they are made; they are put away at once, so
        // they start inactive all the same.
        GameObject* copy = GameObject::Instantiate(prefab, gameObject());
        copy->AddComponent<PooledObject>()->prefab = prefab;
        copy->transform().setLocalPosition(Vec3(kFarAway));
        copy->SetActive(false);
        copy->GetComponent<PooledObject>()->idle = true;
        idle.push_back(copy);
    }
}

GameObject* BEObjectPool::Spawn(const GameObject* prefab, const Vec3& position,
                                const Quat& rotation) {
    return Spawn(prefab, nullptr, position, rotation);
}

GameObject* BEObjectPool::Spawn(const GameObject* prefab, GameObject* parent, const Vec3& position,
                                const Quat& rotation) {
    if (!prefab) return nullptr;
    auto it = pooledObjects.find(prefab);
    if (it == pooledObjects.end()) {
        // No mark is added on this path, so Unspawn does not pool the copy later, even if its
        // template has been given a pool by then.
        GameObject* go = GameObject::Instantiate(prefab, parent);
        go->transform().setLocalPosition(position);
        go->transform().setLocalRotation(rotation);
        return go;
    }
    auto& idle = it->second;
    GameObject* found = nullptr;
    std::size_t taken = 0;
    // Dead entries met on the way are dropped with the one taken: from dead, dead, A, B the loop
    // stops with taken at 3, A is handed out and B stays.
    while (taken < idle.size() && !found) {
        GameObject* g = idle[taken++].get();
        if (IsAlive(g)) found = g;
    }
    idle.erase(idle.begin(), idle.begin() + static_cast<std::ptrdiff_t>(taken));
    if (found) {
        found->SetParent(parent, false);
        // Placed before it is switched on, so that code run by the activation sees the new
        // position.
        found->transform().setLocalPosition(position);
        found->transform().setLocalRotation(rotation);
        if (auto* mark = found->GetComponent<PooledObject>()) mark->idle = false;
        found->SetActive(true);
        return found;
    }
    GameObject* go = GameObject::Instantiate(prefab, parent);
    go->transform().setLocalPosition(position);
    go->transform().setLocalRotation(rotation);
    // The mark lets Unspawn add this extra copy to the list, so the pool grows with demand.
    go->AddComponent<PooledObject>()->prefab = prefab;
    return go;
}

void BEObjectPool::Unspawn(GameObject* obj) {
    if (!IsAlive(obj)) return;
    PooledObject* mark = obj->GetComponent<PooledObject>();
    auto it = mark ? pooledObjects.find(mark->prefab) : pooledObjects.end();
    if (it == pooledObjects.end()) {
        GameObject::Destroy(obj);
        return;
    }
    if (mark->idle) return;  // put back twice
    // Set before the copy is switched off, so an Unspawn made from its own hooks meanwhile stops
    // at the check above.
    mark->idle = true;
    // Nothing of the last flight may fire while the copy waits or after it is reused.
    for (Component* c : obj->GetComponentsInChildren<Component>(true)) {
        // Switching off alone would not do: a component's deactivation stops its routines but
        // leaves its delayed calls.
        c->CancelInvoke();
        c->StopAllRoutines();
    }
    obj->SetActive(false);
    obj->SetParent(gameObject(), false);
    obj->transform().setLocalPosition(Vec3(kFarAway));
    // Added at the back while Spawn takes from the front, so the copy that has waited longest is
    // reused first.
    it->second.push_back(obj);
}

int BEObjectPool::IdleCount(const GameObject* prefab) const {
    auto it = pooledObjects.find(prefab);
    if (it == pooledObjects.end()) return 0;
    int n = 0;
    for (const auto& r : it->second)
        if (IsAlive(r.get())) ++n;
    return n;
}

}  // namespace hw
