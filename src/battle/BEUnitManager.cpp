/*
 * Keeps the scene's troop figures in groups, mirrors the number of each type in the preference
 * store, and picks the building a troop attacks next. Add creates a figure, has BEUnit::Init write
 * its group and type, then enters it; when the figure goes, BEUnit::OnDestroy calls UnitDestroyed,
 * which reads those two values to take it out again. Groups and counts must change together.
 * Target searches go through TargetFind, which scans lists that CandidatesOf keeps for the frame.
 */
#include "battle/BEUnitManager.h"

#include <algorithm>

#include "battle/BEUnit.h"
#include "definitions/BuildingType.h"
#include "definitions/PrefKeys.h"
#include "definitions/TBDatabase.h"
#include "grid/BEGround.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "town/Building.h"

namespace hw {

BEUnitManager* BEUnitManager::instance = nullptr;

namespace {
void CountDelta(int type, int delta) {
    // A type outside 0 to kUnitKeyCount - 1 has no key, so its units stand in their group
    // uncounted.
    if (type < 0 || type >= prefs::kUnitKeyCount) return;
    prefs::IntPref key = prefs::unit(type);
    key.Set(key.Get() + delta);
}
}  // namespace

void BEUnitManager::Awake() {
    SetInstance(instance, this);
    if (!trUnitRoot) trUnitRoot = &transform();
    for (auto& group : UnitGroups) group.clear();
    // CountDelta only adds to the stored value, so a count left over from before would stay wrong
    // for the whole scene.
    for (int i = 0; i < prefs::kUnitKeyCount; ++i) prefs::unit(i).Set(0);
}

BEUnit* BEUnitManager::Add(int GroupID, int UnitID, int Level, Vec3 vPos, Quat qRot) {
    if (GroupID < 0 || GroupID >= kGroupCount) {
        Log::Error("BEUnitManager::Add: there is no unit group " + std::to_string(GroupID));
        return nullptr;
    }
    ArmyDef* ad = TBDatabase::GetArmyDef(UnitID, Level);
    const GameObject* prefab = ad ? ad->prefab.get() : nullptr;
    if (!prefab) {
        Log::Error("BEUnitManager::Add: no template for troop type " + std::to_string(UnitID) +
                   " level " + std::to_string(Level));
        return nullptr;
    }
    GameObject* root = trUnitRoot ? trUnitRoot->gameObject() : gameObject();
    GameObject* go = GameObject::Instantiate(prefab, vPos, qRot, root);
    // Makes vPos relative to the root, so a figure shifts along with a root that is not at the
    // origin.
    go->transform().setLocalPosition(vPos);
    go->transform().setLocalScale(Vec3(1));
    BEUnit* unit = go->GetComponent<BEUnit>();
    if (!unit) {
        Log::Error("BEUnitManager::Add: the template of troop type " + std::to_string(UnitID) +
                   " has no BEUnit");
        GameObject::Destroy(go);
        return nullptr;
    }
    // Init must come before the entry: UnitDestroyed finds the group and the count key by the
    // GroupID and Type it writes.
    unit->Init(GroupID, UnitID, Level);
    UnitGroups[static_cast<std::size_t>(GroupID)].push_back(unit);
    CountDelta(UnitID, 1);
    return unit;
}

void BEUnitManager::UnitDestroyed(BEUnit* unit) {
    if (!unit || unit->GroupID < 0 || unit->GroupID >= kGroupCount) return;
    auto& group = UnitGroups[static_cast<std::size_t>(unit->GroupID)];
    auto it = std::find_if(group.begin(), group.end(),
                           [&](const Ref<BEUnit>& r) { return r.get() == unit; });
    if (it == group.end()) return;  // already let go (RemoveAll)
    group.erase(it);
    CountDelta(unit->Type, -1);
}

void BEUnitManager::RemoveAll() {
    for (auto& group : UnitGroups) {
        for (auto& r : group)
            if (BEUnit* unit = r.get()) {
                // The count drops here because the group is emptied at once: when OnDestroy then
                // reports the figure, UnitDestroyed finds no entry and does not count it a second
                // time.
                CountDelta(unit->Type, -1);
                GameObject::Destroy(unit->gameObject());
            }
        group.clear();
    }
}

int BEUnitManager::GetLiveUnitCount() const {
    std::size_t n = 0;
    for (const auto& group : UnitGroups) n += group.size();
    return static_cast<int>(n);
}

namespace {
Building* BuildingOf(Building* b) { return b; }
Building* BuildingOf(const Ref<Building>& r) { return r.get(); }

// Keeps the closest entry in one pass and skips those without a living model; none if nothing is
// left. With distances 0, 7, 4 the 0 is taken first, gives way to 7 because it is under 0.001, and
// 4 then beats 7.
template <class List>
Building* Nearest(const List& buildingList, Vec3 vPosUnit) {
    Building* best = nullptr;
    float bestDistance = 0;
    for (const auto& entry : buildingList) {
        Building* b = BuildingOf(entry);
        if (!b || !IsAlive(b->goCenter.get())) continue;
        const float d = glm::length(b->transform().position() - vPosUnit);
        // A unit standing on the best so far (distance near 0) moves on to the next.
        if (!best || bestDistance < 0.001f || bestDistance > d) {
            best = b;
            bestDistance = d;
        }
    }
    return best;
}
}  // namespace

const BEUnitManager::Candidates& BEUnitManager::CandidatesOf(const BEGround& ground) {
    Candidates& c = candidates_;
    const int frame = Time::frameCount();
    if (c.ground == &ground && c.version == BEGround::buildingsVersion && c.frame == frame)
        return c;
    // The three keys are stored before the lists are filled; later searches in this frame return
    // early as long as the ground and its version stay the same.
    c.ground = &ground;
    c.version = BEGround::buildingsVersion;
    c.frame = frame;
    for (auto* list : {&c.all, &c.resource, &c.tower, &c.allButResource, &c.allButTower})
        list->clear();
    for (std::size_t type = 0; type < ground.Buildings.size(); ++type) {
        BuildingType* bt = TBDatabase::GetBuildingType(static_cast<int>(type));
        if (!bt || !bt->IsTarget()) continue;
        const bool resource = bt->Category == TargetType::Resource;
        const bool tower = bt->Category == TargetType::Tower;
        for (const Ref<Building>& r : ground.Buildings[type]) {
            Building* b = r.get();
            if (!b || !IsAlive(b->goCenter.get())) continue;
            // A building enters three lists: one of Category Resource goes into all, resource and
            // allButTower.
            c.all.push_back(r);
            (resource ? c.resource : c.allButResource).push_back(r);
            (tower ? c.tower : c.allButTower).push_back(r);
        }
    }
    return c;
}

GameObject* BEUnitManager::TargetFind(BEUnit* unit) {
    BEGround* ground = BEGround::instance;
    if (!unit || !ground) return nullptr;
    const Candidates& c = CandidatesOf(*ground);
    // A named const list, so the choice below yields a reference; a temporary here would make it
    // copy the whole list.
    static const std::vector<Ref<Building>> none;
    const bool resource = unit->ePreferType == TargetType::Resource;
    const bool tower = unit->ePreferType == TargetType::Tower;
    const auto& preferred = resource ? c.resource : tower ? c.tower : none;
    const auto& general = resource ? c.allButResource : tower ? c.allButTower : c.all;
    if (preferred.empty() && general.empty()) return nullptr;  // the town is razed
    const Vec3 at = unit->transform().position();
    // Preference outweighs distance: a unit preferring Tower goes for a tower 30 away before
    // another building 2 away. The general list is searched only when no preferred building still
    // has its model.
    Building* found = Nearest(preferred, at);
    if (!found) found = Nearest(general, at);
    return found ? found->goCenter.get() : nullptr;
}

Building* BEUnitManager::FindNearest(const std::vector<Building*>& buildingList, Vec3 vPosUnit) {
    return Nearest(buildingList, vPosUnit);
}

void BEUnitManager::GotoCamp() {
    // TownMove walks only in the chase state and leaves it on arrival, so setting it again is
    // enough; goTarget stays as it was.
    for (auto& group : UnitGroups)
        for (auto& r : group)
            if (BEUnit* unit = r.get()) unit->currState = uState::chase;
}

}  // namespace hw
