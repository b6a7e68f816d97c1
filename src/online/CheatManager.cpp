#include "online/CheatManager.h"

#include "ui/alert.h"

namespace hw {

void CheatManager::AddResource(int gem, int blueMinerals, int greenMinerals) {
    alert::AddRewards(gem, blueMinerals, greenMinerals);
}

}  // namespace hw
