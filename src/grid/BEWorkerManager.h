#pragma once
// The pool of builder workers: one per builder hut, created at town start and when a hut is
// bought. A worker is busy while it has a building to work on; the number of free workers
// limits how many upgrades and removals can run at once. BEAStar is the lattice of points the
// workers are first put on.
#include <string>
#include <vector>

#include "grid/BEWorker.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class Building;
class GameObject;
class Transform;

struct AStarTile {
    int x = 0;
    int y = 0;
};

// Points at a quarter tile (with SubGridSize 2) over the whole ground, centred on the parent's
// origin.
class BEAStar {
  public:
    int width = 0;
    int height = 0;
    float tilesize = 1;
    std::vector<AStarTile> tiles;  // [x, y] at x + y * width

    void Init(int w, int h, float _tilesize);
    Vec3 GetTilePos(int x, int z) const;
    const AStarTile* Tile(int x, int y) const;
};

class BEWorkerManager : public Component {
    HW_COMPONENT(BEWorkerManager)
  public:
    static BEWorkerManager* instance;

    BEAStar AStar;
    std::string prefWorker = "Prefabs/Worker";  // template of a worker figure
    Transform* trUnitRoot = nullptr;            // parent of the workers; this object when not set
    int Count = 0;
    std::vector<Ref<BEWorker>> Workers;  // in creation order

    // Fields: prefWorker.
    void Configure(const Fields& fields) override;
    void Awake() override;

    // One worker per builder hut (its "workerfac" marker), at town start.
    void CreateWorker(int _Count);
    void AddWorker(GameObject* workerfac);
    // The first free worker takes the building; nothing when none is free.
    void SetWorker(Building* building);
    bool WorkerAvailable() const { return GetAvailableWorker() != nullptr; }
    BEWorker* GetAvailableWorker() const;
    int GetAvailableWorkerCount() const;
    // A building landed or was lifted. Workers walk straight lines, so nothing changes.
    void OnTileInfoChanged() {}

  private:
    void InitLattice();
};

}  // namespace hw
