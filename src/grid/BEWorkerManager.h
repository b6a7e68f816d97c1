#pragma once
// The pool of builder workers. For now it only answers the questions the town asks of it and
// creates no figures; the walking workers replace this file.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class Building;

// One builder worker: busy while it has a building to work on.
class BEWorker : public Component {
    HW_COMPONENT(BEWorker)
  public:
    Ref<Building> WorkBuilding;
    Vec2i latticePoint{0, 0};

    void SetPosition(int x, int z) { latticePoint = {x, z}; }
    bool HasWork() const;
    void SetWork(Building* building);
};

class BEWorkerManager : public Component {
    HW_COMPONENT(BEWorkerManager)
  public:
    static BEWorkerManager* instance;

    int Count = 0;
    std::vector<BEWorker*> Workers;

    void Awake() override;

    // One worker per builder hut, at town start.
    void CreateWorker(int count);
    BEWorker* GetAvailableWorker() const;
    int GetAvailableWorkerCount() const;
    bool WorkerAvailable() const { return GetAvailableWorker() != nullptr; }
    void SetWorker(Building* building);
    // A building landed or was lifted; workers walk straight lines, so nothing changes yet.
    void OnTileInfoChanged() {}
};

}  // namespace hw
