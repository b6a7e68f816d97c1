#include "grid/BEWorkerManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "town/Building.h"

namespace hw {

BEWorkerManager* BEWorkerManager::instance = nullptr;

void BEWorkerManager::Awake() {
    SetInstance(instance, this);
}

bool BEWorker::HasWork() const {
    return static_cast<bool>(WorkBuilding);
}

void BEWorker::SetWork(Building* building) {
    WorkBuilding = building;
}

void BEWorkerManager::CreateWorker(int count) {
    Count = count;
    // Until workers walk, the pool only counts them; the hut of each one is not needed yet.
    for (BEWorker* w : Workers) GameObject::Destroy(w);
    Workers.clear();
    for (int i = 0; i < count; ++i) Workers.push_back(gameObject()->AddComponent<BEWorker>());
}

BEWorker* BEWorkerManager::GetAvailableWorker() const {
    for (BEWorker* w : Workers)
        if (!w->HasWork()) return w;
    return nullptr;
}

int BEWorkerManager::GetAvailableWorkerCount() const {
    int n = 0;
    for (BEWorker* w : Workers)
        if (!w->HasWork()) ++n;
    return n;
}

void BEWorkerManager::SetWorker(Building* building) {
    if (BEWorker* w = GetAvailableWorker()) w->SetWork(building);
}

}  // namespace hw
