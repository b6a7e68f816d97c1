/*
 * Counts each shake the battle asks for and keeps its magnitude, then passes it to the installed
 * receiver or, without one, to the scene's strategy camera; with neither, the shake is only
 * counted.
 */
#include "battle/BattleCamera.h"

#include "camera/BECameraRTS.h"

namespace hw::battlecamera {
namespace {
ShakeFn& Receiver() {
    static ShakeFn fn;
    return fn;
}
int count = 0;
float lastMagnitude = 0;
}  // namespace

void SetReceiver(ShakeFn fn) {
    Receiver() = std::move(fn);
}

void Shake(float magnitude, float duration) {
    ++count;
    lastMagnitude = magnitude;
    if (Receiver())
        Receiver()(magnitude, duration);
    else if (BECameraRTS* cam = BECameraRTS::instance)
        cam->Shake(magnitude, duration);
}

int ShakeCount() {
    return count;
}
float LastMagnitude() {
    return lastMagnitude;
}
void ResetCount() {
    count = 0;
    lastMagnitude = 0;
}

}  // namespace hw::battlecamera
