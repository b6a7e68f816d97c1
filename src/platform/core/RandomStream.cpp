/*
 * Produces a repeatable number sequence from four 32-bit words of state. Seed fills the words,
 * NextBits steps them, and value and the Range overloads map the resulting bits to floats or
 * integers. A replay needs the same draws in the same order.
 */
#include "platform/core/RandomStream.h"

namespace hw {
namespace {
// Advances x in place, which is why the two calls in Seed give different words.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void RandomStream::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    std::uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never moves
}

std::uint32_t RandomStream::NextBits() {
    const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    // Taken before s_[1] changes below.
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

float RandomStream::value() {
    // 24 bits fit a float exactly; dividing by 2^24 - 1 lets both 0 and 1 come up.
    const std::uint32_t bits = NextBits() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float RandomStream::Range(float min, float max) {
    return min + (max - min) * value();
}

int RandomStream::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened before subtracting, as the span can reach 2^32 - 1, too large for int.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-and-shift with rejection of the few values that would favour low results.
    const std::uint64_t limit = (0x100000000ull - span) % span;
    for (;;) {
        // With span 6 the limit is 4: bits 0 gives m = 0 and is redrawn, bits 1 gives m = 6 and
        // returns min. A redraw advances the stream once more.
        const std::uint64_t m = static_cast<std::uint64_t>(NextBits()) * span;
        if ((m & 0xFFFFFFFFull) >= limit)
            return static_cast<int>(static_cast<std::int64_t>(min) +
                                    static_cast<std::int64_t>(m >> 32));
    }
}

// Leaves the stream where it is.
std::uint64_t RandomStream::StateHash() const {
    return (static_cast<std::uint64_t>(s_[0]) << 32 | s_[1]) ^
           (static_cast<std::uint64_t>(s_[2]) << 32 | s_[3]) * 0x9E3779B97F4A7C15ull;
}

}  // namespace hw
