#pragma once
// The battle screen's controls for an attack: the rows of troop and item buttons, the energy,
// the destruction and stars, the next-opponent button, and the result dialog.
#include <string>

#include "platform/ui/Builders.h"

namespace hw {

class GameObject;
class SceneBattle;

// Three stars side by side, `step` apart, in the object `name` at `place`: the gold ones, shown
// as they are earned, over three dim ones that always stand, so no star reads as an empty gap.
// Answers the row of the gold stars.
GameObject* MakeStarRow(GameObject* parent, const std::string& name, const ui::Place& place,
                        float size, float step);

void BuildBattleControls(SceneBattle& battle, GameObject* overlay);
// The loot on offer before the battle starts (goReward) and the medal stake (cupfab).
void BuildRewardList(SceneBattle& battle, GameObject* overlay);

}  // namespace hw
