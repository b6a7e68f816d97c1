#pragma once
// One building in a town, a battle or the editor: its type and level, where it stands on the
// grid, its model and markers, selection, wall connectors, scenery variant, and its element of
// the town file. Jobs (upgrade, removal), production and training keep their state here too.
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class ArmyType;
class BEGround;
class BuildingDef;
class BuildingType;
class Building;
class GameObject;
// Used by the job parts below.
class BEUnit;
struct ProgressInfo;
enum class BDInfo;

// One troop type waiting in a barracks' training queue.
struct GenQueItem {
    GenQueItem(Building* _building, int _unitID, int _Count);
    Building* building = nullptr;
    int unitID = 0;
    ArmyType* at = nullptr;
    int Count = 0;
    float timeLeft = 0;  // of the troop now in training

    void CountDelta(int delta);
    float GetTimeLeftTotal() const;
    // Trains for `deltaTime` seconds; answers the time it did not use (GenQueItem.cpp).
    float Update(float deltaTime);
};

class Building : public Component {
    HW_COMPONENT(Building)
  public:
    static constexpr int kTownHall = 0;
    static constexpr int kWall = 2;
    static constexpr int kBarracks = 7;
    static constexpr int kArmyCamp = 8;
    static constexpr int kScenery = 10;
    static constexpr int kSceneryVariants = 23;

    Vec2 tilePosOld{0, 0};
    Vec2 tilePos{0, 0};
    Vec2 tileSize{1, 1};
    bool OnceLanded = false;
    bool Landed = false;
    int Type = 0;
    int Level = 1;

    // Parts of the base template, found by name when the object wakes.
    Ref<GameObject> goGrid, goArea;
    Ref<GameObject> goArrowRoot, goArrowXMinus, goArrowXPlus, goArrowZMinus, goArrowZPlus;
    Ref<GameObject> goCenter;        // the model of the current level
    Ref<GameObject> goXInc, goZInc;  // wall connectors toward +x and +z
    Ref<GameObject> goRangeIn, goRangeOut, goRuins;
    BEGround* ground = nullptr;
    bool Landable = true;
    std::string prefUIInfo, prefUICollect;  // template paths of the label and pop-up
    Ref<GameObject> uiInfo;  // the floating label (name, level; progress and collect groups)

    BuildingType* bt = nullptr;
    BuildingDef* def = nullptr;      // none at level 0
    BuildingDef* defNext = nullptr;  // none at the top level
    BuildingDef* defLast = nullptr;

    bool Collectable = false;
    float Production = 0;
    std::array<float, 3> Capacity{};  // this building's share of the town's stock
    bool UpgradeCompleted = false, InUpgrade = false;
    float UpgradeTimeTotal = 0, UpgradeTimeLeft = 0;
    bool RemoveCompleted = false, InRemove = false;
    float RemoveTimeTotal = 0, RemoveTimeLeft = 0;
    // Army camp: troops held, by troop type. Troops have no figures in the town yet, so a camp
    // keeps how many of each type it holds.
    std::vector<int> Units;
    // Barracks: training queue. A list, so the training dialog can hold entries while others
    // are added or run out.
    std::list<GenQueItem> queUnitGen;
    int UnitGenHousingSpaceTotal = 0;
    bool bSelected = false;
    bool itscancollect = true;
    Ref<GameObject> goattack;      // deployment marker; none for scenery
    Ref<GameObject> construction;  // construction marker inside the model
    int stufChild = 0;
    int defLayer = 0;
    int lastLayer = 0;

    // Attack range of a defence's model (its turret), installed by the battle code; the outer
    // range ring shows it while the defence is selected.
    static std::function<float(const GameObject& model)> TurretRange;

    void Configure(const Fields& fields) override;
    void Awake() override;
    void Update() override;

    // Removable scenery (trees, rocks): it can be removed, never moved, upgraded or informed of.
    bool IsScenery() const;
    // The ground it stands on, else the scene's main ground (none when there is neither).
    BEGround* Ground() const;

    void Init(int type, int level);
    void Move(Vec3 vTarget);
    void Move(int TileX, int TileZ);
    void Land(bool landed, bool animate);
    void Select(bool _bSelected);
    void CheckLandable();
    void CheckNeighbor();
    void UpjustYByState();
    void setlayers(int publicLayer, const std::string& rnLayer);
    static GameObject* GetChildWithTag(GameObject* parent, const std::string& _tag);
    void activestuf();
    void Save(pugi::xml_node root) const;
    void Load(const pugi::xml_node& e);

    // Training queue and camp contents as the town file needs them.
    GenQueItem* UnitGenAdd(int unitID, int Count);
    int GetUnitHousingSpaceTotal() const;
    int GetUnitCount(int unitType) const;

    // --- Jobs: upgrade and removal (BuildingUpgrade.cpp), production and collection
    // (BuildingProduction.cpp, UIFillProgress.cpp), training and army camps
    // (BuildingTraining.cpp). -----------------------------------------------------------------

    // Army camp: the troop figures it holds, by troop type, in place order. `Units` keeps their
    // counts for the town file and the housing totals.
    std::vector<std::vector<Ref<BEUnit>>> Troops;

    // Step 2 of the frame on the game clock: production, the upgrade and removal timers, the
    // training queue.
    void JobsUpdate();

    bool Upgrade();
    void UpgradeEnd();
    void UpgradeCancel();
    bool Remove();
    void RemoveEnd();
    void RemoveCancel();
    // -1 when paid, else the first currency (PayType) that is short.
    int PayforBuild(const BuildingDef* _bd);
    void RefundBuild(const BuildingDef* _bd);
    int GetUpgradeFinishGemCount() const;
    int GetRemoveFinishGemCount() const;
    int GetAllFinishGemCount() const;
    bool HasCompletedWork();
    bool IsWorking() const;
    bool InUpgrading() const;
    bool IsUpgradeEnable() const;
    int GetBuildingIType() const;

    float GetProductionRate() const;
    void Collect();
    Routine WaitSomeTime();
    void UIFillProgress(ProgressInfo& progress, BDInfo type);
    void UIFillProgressWithNext(ProgressInfo& progress, BDInfo type);
    int getDamagePersSec() const;
    // Sum of the weapons' damage of a defence's model (its turret), installed by the battle code.
    static std::function<float(const GameObject& model)> TurretDamage;

    bool UnitGenRemove(int unitID, int Count);
    void UnitGenUpdate(float deltaTime);
    float UnitGenTimeLeftTotal() const;
    void UnitCreated(int unitID);
    void UnitAdd(BEUnit* script);
    GameObject* GetUnitOffset(int idx) const;
    // Army camp: every troop gets its place again (after landing or a new model).
    void PlaceTroops();
    // Army camp, after Load: the figures of the troops the file listed.
    void CreateLoadedTroops();

  private:
    void FindParts();
    // A wall's links toward +x and +z from its own state and those two tiles.
    void RefreshConnectors();
    void ApplyLabel();
    // Lowers the label's name and progress onto a model shorter than the label's usual height.
    void FitLabel();
    void PulseSelection();
    std::string sortingLayer_;
    // The template the model was copied from, and the template cache's generation then: while
    // it lasts, FitLabel's height is the one kept for the template.
    const GameObject* centerTemplate_ = nullptr;
    std::uint64_t centerTemplateGeneration_ = 0;
};

}  // namespace hw
