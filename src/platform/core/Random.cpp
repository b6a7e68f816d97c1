/*
 * Draws from one process-wide Mersenne Twister, so each draw by one caller shifts what the others
 * get next.
 */
#include "platform/core/Random.h"

#include <random>

namespace hw {
namespace {
std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
}  // namespace

void Random::InitState(std::uint32_t seed) { Engine().seed(seed); }

float Random::value() {
    // 24 random bits over 2^24 - 1 so both 0 and 1 can come up.
    std::uint32_t bits = Engine()() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int maxExclusive) {
    // Nothing is drawn here, and the distribution below is kept from bounds with min above max,
    // which it does not allow.
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(Engine());
}

}  // namespace hw
