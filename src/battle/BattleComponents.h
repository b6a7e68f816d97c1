#pragma once
// Registers the battle's components with the template registry under their class names.
namespace hw {
void RegisterBattleComponents();
}  // namespace hw
