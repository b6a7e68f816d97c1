#pragma once
// Turning a direction toward another by at most an angle per step: turret heads following a
// target, homing shots. Works on the full 3-D direction; lengths are not kept (the answer is a
// unit vector).
#include "platform/core/Math.h"

namespace hw::math {

// `current` turned toward `target` by at most maxRadians (around their common normal). A zero
// vector on either side answers the other one normalised (or `current` unchanged).
Vec3 TurnTowards(const Vec3& current, const Vec3& target, float maxRadians);
// The angle between two directions in degrees (0 when either is zero).
float AngleBetween(const Vec3& a, const Vec3& b);

}  // namespace hw::math
