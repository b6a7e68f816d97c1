#pragma once
// Rounding to the nearest whole number with halves going to the even neighbour (2.5 → 2,
// 3.5 → 4), the rounding every Gem price and shown damage uses.
#include <cmath>

namespace hw {

inline double RoundHalfEven(double v) {
    double lower = std::floor(v);
    double diff = v - lower;
    if (diff > 0.5) return lower + 1;
    if (diff < 0.5) return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

}  // namespace hw
