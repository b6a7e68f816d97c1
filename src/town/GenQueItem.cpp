// Training of one queue entry: troops finish one after another, each into the first army camp
// with room; while every camp is full the troop in training waits at its remaining time.
#include "definitions/ArmyType.h"
#include "grid/BEGround.h"
#include "town/Building.h"

namespace hw {

float GenQueItem::Update(float deltaTime) {
    if (Count < 1) return deltaTime;
    if (!at || !building) return 0;
    BEGround* ground = building->Ground();
    auto campHasRoom = [&] { return ground && ground->FindCampWithSpace(at->HousingSpace); };
    while (deltaTime > timeLeft) {
        if (!campHasRoom()) return 0;  // the time is dropped, the troop waits
        const float used = timeLeft;
        Count -= 1;
        building->UnitGenHousingSpaceTotal -= at->HousingSpace;
        building->UnitCreated(unitID);
        deltaTime -= used;
        timeLeft = static_cast<float>(at->TrainingTime);
        if (Count == 0) return deltaTime;
    }
    if (campHasRoom()) timeLeft -= deltaTime;
    return 0;
}

}  // namespace hw
