#pragma once
// The battle's own random numbers: `rules` for everything that decides what happens (raider
// counts and types, entry points, shot distances), `visual` for what only changes the look
// (muzzle flashes, ruin rotation). Both are seeded when the battle starts, so a seed and the
// town replay a battle bit for bit; nothing in the battle draws from the engine's Random.
#include <cstdint>

#include "platform/core/RandomStream.h"

namespace hw {

struct BattleRandom {
    static RandomStream rules;
    static RandomStream visual;
    static std::uint64_t seed;
    static void Seed(std::uint64_t s);
};

}  // namespace hw
