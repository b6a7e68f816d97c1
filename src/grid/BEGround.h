#pragma once
// The tile grid of a play scene: world/tile conversion, which landed building covers which
// tile, the building objects by type, the selection, and the town-wide questions (counts,
// storage, army camps). Tile x runs along world x, tile y along world z; the grid is centred on
// the world origin.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class Building;
class BEWorkerManager;
class GameObject;
class SceneBase;
class Transform;

class BEGround : public Component {
    HW_COMPONENT(BEGround)
  public:
    static BEGround* instance;
    static Ref<Building> buildingSelected;
    static SceneBase* scene;
    // Goes up whenever a building joins or leaves the lists or gets a new model, so what was
    // worked out from them (the raiders' targets) knows when to look again.
    static std::uint64_t buildingsVersion;

    // The ground plane through the origin, normal +y.
    Vec3 xzPlaneNormal{0, 1, 0};
    Vec2 UnitSize{1, 1};
    Vec2 GridSize{32, 32};
    int SubGridSize = 2;
    BEWorkerManager* WorkerManager = nullptr;
    Transform* trDecoRoot = nullptr;
    std::vector<std::vector<Ref<Building>>> Buildings;
    int TroopHousingSpaceTotal = 0;
    int TroopCapacityTotal = 0;
    bool AttackGridState = false;

    void Configure(const Fields& fields) override;
    void Awake() override;
    void Update() override;

    // A new grid size; only before any building stands on it.
    void SetGridSize(Vec2 size);
    int width() const { return gridX_; }
    int height() const { return gridY_; }

    // Coordinates.
    Vec2 GetBorder(Vec2 tileSize) const;
    Vec3 TilePosToWorldPos(Vec2 tilePos, Vec2 tileSize) const;
    Vec2 GetTilePos(Vec3 vTarget, Vec2 tileSize) const;
    void Move(GameObject* go, Vec2 tilePos, Vec2 tileSize) const;
    Vec2i GetBuidingAStarTile(const Building* building) const;

    // Occupancy.
    bool IsVacant(Vec2 tilePos, Vec2 tileSize) const;
    void OccupySet(Building* bd, bool bSet);
    Building* GetBuilding(int x, int y) const;
    bool MoveToVacantTilePos(Building* bd);

    // Buildings and selection.
    Building* BuildingAdd(int type, int level);
    Building* BuildingAdd(int type, int level, Vec3 vPos);
    void BuildingRemove(Building* script);
    static Building* BuildingFromObject(GameObject* go);
    void BuildingSelect(Building* buildingNew);
    void BuildingLandUnselect();
    void BuildingLand();
    void BuildingDelete(Building* building);
    void BuildingDeleteAll();
    void SaveAfter(float time);

    // Town-wide questions.
    int GetBuildingCount(int type) const;
    int GetBuildingCountMax(int type) const;
    int GetCapacityTotal(int type) const;
    void DistributeByCapacity(int type, float value);
    void CapacityCheck();
    Building* FindCampWithSpace(int space) const;
    void SetWorkingBuildingWorker();
    void setAllAttackGrid(bool bState);

    // Every building, in type order then list order.
    std::vector<Building*> AllBuildings() const;

  private:
    bool InBattle() const;
    bool InTown() const;
    void AllocateCells();
    Ref<Building>* Cell(int x, int y);
    Vec2 CameraTargetTile(Vec2 tileSize) const;
    Routine SelectPulse(Ref<GameObject> go);
    Routine SaveLater(float time);

    int gridX_ = 0;
    int gridY_ = 0;
    std::vector<Ref<Building>> cells_;  // Cells[x, y] at x + y * width
};

}  // namespace hw
