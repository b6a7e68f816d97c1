#pragma once
// The register of the troop units of the running scene, by group: in the town every unit is in
// group 0; in a battle the group is the deploy button it came from. It also keeps the live
// count of each troop type in the preference store ("unit_0" … "unit_15"), which the training
// dialog shows.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class BEGround;
class BEUnit;
class Building;
class GameObject;
class Transform;

class BEUnitManager : public Component {
    HW_COMPONENT(BEUnitManager)
  public:
    static constexpr int kGroupCount = 16;
    static BEUnitManager* instance;

    Transform* trUnitRoot = nullptr;  // parent of the unit figures; this object when not set
    std::array<std::vector<Ref<BEUnit>>, kGroupCount> UnitGroups;

    void Awake() override;

    // A unit of type UnitID at Level from its level's template at vPos / qRot, in group GroupID;
    // none (logged) when the type, level, group or template is missing.
    BEUnit* Add(int GroupID, int UnitID, int Level, Vec3 vPos, Quat qRot);
    // A unit figure went away: out of its group, one fewer of its type.
    void UnitDestroyed(BEUnit* unit);
    // Destroys every unit figure and empties the groups.
    void RemoveAll();
    int GetLiveUnitCount() const;
    // The model of the building the unit should attack next: among its preferred kind
    // (resources or defences) first, else among all buildings but walls and scenery; the
    // nearest one. None when nothing stands.
    GameObject* TargetFind(BEUnit* unit);
    // Nearest building of the list that still has its model; ties keep the earlier one.
    static Building* FindNearest(const std::vector<Building*>& buildingList, Vec3 vPosUnit);

    // Sends every unit walking to its target again (town units to their camp places).
    void GotoCamp();

  private:
    // The buildings a search may choose, each list in the ground's order (type, then place in
    // the type's list). Every troop of a step searches the same lists, so they are drawn up
    // once: again when the ground's buildings change, and on a new frame, so the fallen drop
    // out (one falling within the frame is skipped by the search itself).
    struct Candidates {
        std::vector<Ref<Building>> all, resource, tower, allButResource, allButTower;
        std::uint64_t version = 0;
        int frame = -1;
        const BEGround* ground = nullptr;
    };
    const Candidates& CandidatesOf(const BEGround& ground);
    Candidates candidates_;
};

}  // namespace hw
