#pragma once
// A fingerprint of everything that decides a battle: the step count, every troop's type,
// place and hit points, every building's hit points, the loot moved and the rule stream's
// state. Two runs that agree bit for bit give the same hash; any drift changes it.
#include <cstdint>

namespace hw {

class SceneBattle;

std::uint64_t BattleStateHash(const SceneBattle& battle);

}  // namespace hw
