/*
 * Turns a direction by a limited angle and measures the angle between two directions; both
 * functions work on length-independent cosines, with near-zero vectors handled first.
 */
#include "platform/core/TurnTowards.h"

#include <algorithm>
#include <cmath>

namespace hw::math {

namespace {
constexpr float kTiny = 1e-12f;
}

Vec3 TurnTowards(const Vec3& current, const Vec3& target, float maxRadians) {
    const float lc = glm::length(current), lt = glm::length(target);
    if (lt < kTiny) return lc < kTiny ? current : current / lc;
    const Vec3 to = target / lt;
    if (lc < kTiny) return to;
    const Vec3 from = current / lc;
    // Rounding can push the dot product just past 1, where acos would give NaN.
    const float cosA = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
    const float angle = std::acos(cosA);
    // The last step lands exactly on the target: 0.04 left with maxRadians 0.1 returns the target
    // direction.
    if (angle <= maxRadians || angle < 1e-6f) return to;
    if (maxRadians <= 0) return from;
    Vec3 axis = glm::cross(from, to);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: turn about up (or any axis square to `from`).
        axis = glm::cross(from, Vec3(0, 1, 0));
        // Here the start points straight up or down, so X serves instead.
        if (glm::length(axis) < 1e-6f) axis = glm::cross(from, Vec3(1, 0, 0));
    }
    axis = glm::normalize(axis);
    const Vec3 turned = glm::angleAxis(maxRadians, axis) * from;
    return glm::normalize(turned);
}

float AngleBetween(const Vec3& a, const Vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < kTiny || lb < kTiny) return 0;
    const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * 180.0f / kPi;
}

}  // namespace hw::math
