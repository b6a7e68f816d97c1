#include "battle/BEUnitManager.h"

#include <algorithm>

#include "battle/BEUnit.h"
#include "definitions/PrefKeys.h"
#include "definitions/TBDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace hw {

BEUnitManager* BEUnitManager::instance = nullptr;

namespace {
void CountDelta(int type, int delta) {
    if (type < 0 || type >= prefs::kUnitKeyCount) return;
    prefs::IntPref key = prefs::unit(type);
    key.Set(key.Get() + delta);
}
}  // namespace

void BEUnitManager::Awake() {
    SetInstance(instance, this);
    if (!trUnitRoot) trUnitRoot = &transform();
    for (auto& group : UnitGroups) group.clear();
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
    go->transform().setLocalPosition(vPos);
    go->transform().setLocalScale(Vec3(1));
    BEUnit* unit = go->GetComponent<BEUnit>();
    if (!unit) {
        Log::Error("BEUnitManager::Add: the template of troop type " + std::to_string(UnitID) +
                   " has no BEUnit");
        GameObject::Destroy(go);
        return nullptr;
    }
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

void BEUnitManager::GotoCamp() {
    for (auto& group : UnitGroups)
        for (auto& r : group)
            if (BEUnit* unit = r.get()) unit->currState = uState::chase;
}

}  // namespace hw
