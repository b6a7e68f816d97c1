#pragma once
// Camera shakes the battle asks for (a building falling, a unit landing). They go to the strategy
// camera when the scene has one (or to a receiver a test installs) and are counted for checks.
#include <functional>

namespace hw::battlecamera {

using ShakeFn = std::function<void(float magnitude, float duration)>;
void SetReceiver(ShakeFn fn);
void Shake(float magnitude, float duration);
int ShakeCount();
float LastMagnitude();
void ResetCount();

}  // namespace hw::battlecamera
