#include "platform/physics/LayerGrid.h"

#include <algorithm>
#include <cmath>

namespace hw {

namespace {
// Boxes grow by this on both sides, so rounding in Box2D's own tests can never reach a cell
// the grid left out.
constexpr float kMargin = 0.05f;
}  // namespace

LayerGrid::LayerGrid() : cells_(static_cast<std::size_t>(kSide * kSide), 0u) {}

void LayerGrid::Clear() {
    std::fill(cells_.begin(), cells_.end(), 0u);
    outside_ = 0;
}

bool LayerGrid::SpanOf(float minX, float minZ, float maxX, float maxZ, Span& s) {
    const float lo[2] = {minX - kMargin, minZ - kMargin}, hi[2] = {maxX + kMargin, maxZ + kMargin};
    for (int i = 0; i < 2; ++i)
        if (!std::isfinite(lo[i]) || !std::isfinite(hi[i])) return false;
    const float far = static_cast<float>(kSide);
    auto cell = [&](float v) { return std::clamp(std::floor((v - kOrigin) / kCell), -1.0f, far); };
    const float x0 = cell(lo[0]), z0 = cell(lo[1]), x1 = cell(hi[0]), z1 = cell(hi[1]);
    s.outside = x0 < 0 || z0 < 0 || x1 >= far || z1 >= far;
    s.x0 = static_cast<int>(std::max(x0, 0.0f));
    s.z0 = static_cast<int>(std::max(z0, 0.0f));
    s.x1 = static_cast<int>(std::min(x1, far - 1));
    s.z1 = static_cast<int>(std::min(z1, far - 1));
    return true;
}

void LayerGrid::Add(float minX, float minZ, float maxX, float maxZ, std::uint32_t layerBit) {
    Span s;
    if (!SpanOf(minX, minZ, maxX, maxZ, s)) {
        outside_ |= layerBit;  // nowhere in particular: everywhere
        return;
    }
    if (s.outside) outside_ |= layerBit;
    for (int z = s.z0; z <= s.z1; ++z)
        for (int x = s.x0; x <= s.x1; ++x)
            cells_[static_cast<std::size_t>(z * kSide + x)] |= layerBit;
}

bool LayerGrid::MayHold(float minX, float minZ, float maxX, float maxZ, std::uint32_t mask) const {
    Span s;
    if (!SpanOf(minX, minZ, maxX, maxZ, s)) return true;
    // Past the grid only the layers of fixtures that reach past it too can be met.
    if (s.outside && (outside_ & mask)) return true;
    for (int z = s.z0; z <= s.z1; ++z)
        for (int x = s.x0; x <= s.x1; ++x)
            if (cells_[static_cast<std::size_t>(z * kSide + x)] & mask) return true;
    return false;
}

}  // namespace hw
