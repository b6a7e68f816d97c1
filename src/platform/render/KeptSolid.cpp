#include "platform/render/KeptSolid.h"

namespace hw::kept {

bool SurelyBeforeFarPlane(const CameraView& view, const Mat4& m, const SolidPlace& place) {
    // No point is farther from the pivot than the columns' lengths (bounded by their sums of
    // magnitudes) times the solid's reach along each; the margin dwarfs any rounding.
    auto column = [&m](int c) {
        return std::fabs(m[c][0]) + std::fabs(m[c][1]) + std::fabs(m[c][2]);
    };
    const float far = column(0) * std::fabs(place.reach.x) + column(1) * std::fabs(place.reach.y) +
                      column(2) * std::fabs(place.reach.z);
    return view.Depth(place.pivot) + far * 1.01f + 1.0f < view.farClip;
}

}  // namespace hw::kept
