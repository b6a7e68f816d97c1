/*
 * Runs a routine from Start, so the music switch is read once, when the delay ends, not when the
 * object starts.
 */
#include "flow/backmusic.h"

#include "flow/audioManager.h"
#include "platform/core/Fields.h"

namespace hw {

void backmusic::Configure(const Fields& fields) {
    fields.Get("playName", playName);
}

void backmusic::Start() {
    StartRoutine(StartLater());
}

Routine backmusic::StartLater() {
    co_await WaitForSeconds(kStartDelay);
    audioManager::play(playName, 0);
}

}  // namespace hw
