#pragma once
// A seedable stream of random numbers whose every value is fixed by its seed on every machine
// and standard library: the generator (xoshiro128**, seeded through splitmix64) and the mapping
// from bits to ranges are our own. Battles draw from one of these so a seed replays them.
#include <cstdint>

namespace hw {

class RandomStream {
  public:
    RandomStream() { Seed(0); }
    explicit RandomStream(std::uint64_t seed) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint32_t NextBits();
    float value();                         // uniform in [0, 1], both ends possible
    float Range(float min, float max);     // inclusive of both ends
    int Range(int min, int maxExclusive);  // min when the range is empty
    // The whole state, for hashing and checks.
    std::uint64_t StateHash() const;

  private:
    std::uint32_t s_[4];
};

}  // namespace hw
