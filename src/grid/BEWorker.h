#pragma once
// One builder worker: a small figure that walks (turn first, then a straight line) to the
// building it works on, stays there while the job runs, and walks home to its hut afterwards.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class BEAStar;
class BEWorkerManager;
class Building;
class GameObject;

class BEWorker : public Component {
    HW_COMPONENT(BEWorker)
  public:
    BEWorkerManager* Manager = nullptr;
    const BEAStar* AStar = nullptr;
    float rotateSpeed = 5;  // radians per second
    float moveSpeed = 2;    // world units per second
    Ref<Building> WorkBuilding;
    Ref<GameObject> workerfac;  // home: the marker inside its builder hut

    // Fields: rotateSpeed, moveSpeed.
    void Configure(const Fields& fields) override;
    void Update() override;

    void Init(BEWorkerManager* _Manager, int x, int z, GameObject* _workerfac);
    // Puts the worker on lattice point (x, z).
    void SetPosition(int x, int z);
    bool HasWork() const { return static_cast<bool>(WorkBuilding); }
    void SetWork(Building* building);
    // Lets go of a building whose job is over (finished, cancelled or the building gone).
    bool BuildingWorkDone();

    // Faces within this of its target before it walks.
    static constexpr float kWalkAngleDeg = 5;
};

}  // namespace hw
