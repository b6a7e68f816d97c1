#pragma once
// What the building job files share: the currency numbers, the scene, and the per-frame steps
// each file contributes to Building::JobsUpdate.
#include "definitions/PayDef.h"
#include "definitions/TBDatabase.h"
#include "grid/BEGround.h"
#include "town/BENumber.h"
#include "town/SceneBase.h"

namespace hw {

class Building;

namespace jobs {

// The town's amount of a currency (PayType value), none while no scene binds it.
inline BENumber* Currency(int payType) {
    PayDef* pd = TBDatabase::GetPayDef(payType);
    return pd ? pd->Number : nullptr;
}
inline double Amount(int payType) {
    BENumber* n = Currency(payType);
    return n ? n->Target() : 0;
}
inline bool InTown() {
    return BEGround::scene && BEGround::scene->sceneType == SceneType::Town;
}
inline void SaveScene() {
    if (BEGround::scene) BEGround::scene->Save();
}

// The parts of the frame step, in the order they run.
void ProductionStep(Building& b, float dt);  // BuildingProduction.cpp
void UpgradeStep(Building& b, float dt);     // BuildingUpgrade.cpp
// False when the removal ended and the building is gone.
bool RemoveStep(Building& b, float dt);  // BuildingUpgrade.cpp

}  // namespace jobs
}  // namespace hw
