#include "battle/BattleRandom.h"

namespace hw {

RandomStream BattleRandom::rules;
RandomStream BattleRandom::visual;
std::uint64_t BattleRandom::seed = 0;

void BattleRandom::Seed(std::uint64_t s) {
    seed = s;
    rules.Seed(s);
    // A different stream from the same seed: looks never shift the rules.
    visual.Seed(s ^ 0xA5A5A5A5DEADBEEFull);
}

}  // namespace hw
