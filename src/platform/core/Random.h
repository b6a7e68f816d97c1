#pragma once
// The one source of randomness. Seeded from the device at start; tests fix the seed.
#include <cstdint>

namespace hw {

class Random {
public:
    static void InitState(std::uint32_t seed);
    static float value();                        // uniform in [0, 1]
    static float Range(float min, float max);    // inclusive of both ends
    static int Range(int min, int maxExclusive); // min when the range is empty
};

}  // namespace hw
