// Building jobs: the barracks' training queue (leftover time flows on to the next entry) and
// the army camps, whose troops stand at the places of the camp's model.
#include <algorithm>

#include "battle/BEUnit.h"
#include "battle/BEUnitManager.h"
#include "definitions/ArmyType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "town/Building.h"
#include "town/JobCommon.h"
#include "town/JobHooks.h"

namespace hw {

namespace {

// Below this the time left over is not handed on.
constexpr float kLeftoverMin = 0.01f;

void SizeTroopLists(Building& camp) {
    const std::size_t types = static_cast<std::size_t>(std::max(0, TBDatabase::GetArmyTypeCount()));
    if (camp.Troops.size() < types) camp.Troops.resize(types);
    if (camp.Units.size() < types) camp.Units.resize(types, 0);
}

int HeldCount(const Building& camp) {
    int n = 0;
    for (int c : camp.Units) n += c;
    return n;
}

}  // namespace

// --- the training queue ------------------------------------------------------------------------

bool Building::UnitGenRemove(int unitID, int Count) {
    for (GenQueItem& item : queUnitGen)
        if (item.unitID == unitID) {
            item.CountDelta(-std::min(Count, item.Count));
            break;
        }
    return false;
}

void Building::UnitGenUpdate(float deltaTime) {
    // An entry that ran out in the dialog goes first (one per call). A count below zero counts
    // as run out: such an entry never trains and would hold the loop below for ever.
    for (auto it = queUnitGen.begin(); it != queUnitGen.end(); ++it)
        if (it->Count <= 0) {
            const int unitID = it->unitID;
            queUnitGen.erase(it);
            JobHooks::QueueEntryGone(this, unitID);
            break;
        }
    // Only the first entry trains; what it leaves over goes to the next.
    while (!queUnitGen.empty()) {
        deltaTime = queUnitGen.front().Update(deltaTime);
        if (queUnitGen.front().Count <= 0) {
            const int unitID = queUnitGen.front().unitID;
            queUnitGen.erase(queUnitGen.begin());
            JobHooks::QueueEntryGone(this, unitID);
        }
        if (deltaTime < kLeftoverMin) break;
    }
}

float Building::UnitGenTimeLeftTotal() const {
    float total = 0;
    for (const GenQueItem& item : queUnitGen) total += item.GetTimeLeftTotal();
    return total;
}

void Building::UnitCreated(int unitID) {
    ArmyType* type = TBDatabase::GetArmyType(unitID);
    BEGround* g = Ground();
    if (!type || !g) return;
    Building* camp = g->FindCampWithSpace(type->HousingSpace);
    if (!camp) return;
    BEUnit* unit =
        BEUnitManager::instance
            ? BEUnitManager::instance->Add(0, unitID, 1, transform().position(), math::Identity())
            : nullptr;
    if (unit) {
        camp->UnitAdd(unit);
    } else {
        // Without a figure the troop still takes its room in the camp and is saved.
        Log::Warning("Building::UnitCreated: troop type " + std::to_string(unitID) +
                     " has no figure");
        SizeTroopLists(*camp);
        ++camp->Units[static_cast<std::size_t>(unitID)];
    }
    jobs::SaveScene();
}

// --- army camps ----------------------------------------------------------------------------------

void Building::UnitAdd(BEUnit* script) {
    if (!script || script->Type < 0) return;
    SizeTroopLists(*this);
    const std::size_t t = static_cast<std::size_t>(script->Type);
    if (t >= Troops.size()) return;
    script->goTarget = GetUnitOffset(HeldCount(*this));
    script->currState = uState::chase;
    Troops[t].push_back(script);
    ++Units[t];
}

GameObject* Building::GetUnitOffset(int idx) const {
    GameObject* model = goCenter.get();
    if (!model || idx < 0 || idx + 1 >= model->childCount()) return nullptr;
    return model->child(idx + 1);
}

void Building::PlaceTroops() {
    int place = 0;
    for (auto& list : Troops)
        for (auto& r : list) {
            if (BEUnit* unit = r.get()) {
                unit->goTarget = GetUnitOffset(place);
                unit->currState = uState::chase;
            }
            ++place;
        }
}

void Building::CreateLoadedTroops() {
    if (BEGround::scene && BEGround::scene->sceneType == SceneType::Battle) return;
    for (auto& list : Troops)
        for (auto& r : list)
            if (BEUnit* unit = r.get()) GameObject::Destroy(unit->gameObject());
    Troops.clear();
    SizeTroopLists(*this);
    BEUnitManager* units = BEUnitManager::instance;
    int place = 0;
    for (std::size_t t = 0; t < Units.size(); ++t)
        for (int k = 0; k < Units[t]; ++k, ++place) {
            GameObject* spot = GetUnitOffset(place);
            Vec3 at = spot ? spot->transform().position() : transform().position();
            BEUnit* unit =
                units ? units->Add(0, static_cast<int>(t), 1, at, math::Identity()) : nullptr;
            if (!unit) continue;
            unit->goTarget = spot;
            Troops[t].push_back(unit);
        }
}

}  // namespace hw
