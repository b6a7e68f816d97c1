#pragma once
// The battle screen's controls for an attack: the rows of troop and item buttons, the energy,
// the destruction and stars, the next-opponent button, and the result dialog.
namespace hw {

class GameObject;
class SceneBattle;

void BuildBattleControls(SceneBattle& battle, GameObject* overlay);
// The loot on offer before the battle starts (goReward) and the medal stake (cupfab).
void BuildRewardList(SceneBattle& battle, GameObject* overlay);

}  // namespace hw
