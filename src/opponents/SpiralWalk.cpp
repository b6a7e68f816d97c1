#include "opponents/SpiralWalk.h"

#include <vector>

namespace hw {
namespace {
// Ring i (i >= 1) in its visiting order: right side upwards, top from the middle, left side
// upwards, top to the left, left side downwards, bottom to the left, right side downwards,
// bottom from the middle.
std::vector<Vec2i> Ring(int i) {
    std::vector<Vec2i> places;
    places.reserve(static_cast<std::size_t>(8 * i));
    for (int k = 0; k <= i; ++k) places.push_back({i, k});
    for (int k = 0; k <= i - 1; ++k) places.push_back({k, i});
    for (int k = 0; k <= i; ++k) places.push_back({-i, k});
    for (int k = 1; k <= i - 1; ++k) places.push_back({-k, i});
    for (int k = 1; k <= i; ++k) places.push_back({-i, -k});
    for (int k = 1; k <= i - 1; ++k) places.push_back({-k, -i});
    for (int k = 1; k <= i; ++k) places.push_back({i, -k});
    for (int k = 0; k <= i - 1; ++k) places.push_back({k, -i});
    return places;
}
}  // namespace

int SpiralWalk(int rings, int count, const std::function<void(Vec2i)>& visit) {
    if (rings <= 0 || count < 0) return count;
    visit({0, 0});
    count -= 2;  // the origin is paid twice
    for (int i = 1; i < rings && count >= 0; ++i)
        for (const Vec2i& p : Ring(i)) {
            if (count < 0) break;
            visit(p);
            --count;
        }
    return count;
}

}  // namespace hw
