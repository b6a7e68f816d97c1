/*
 * Forwards an object's enabling and disabling to audioManager; for a one-shot entry the delay goes
 * unused and the stop does nothing.
 */
#include "flow/PlayAudioOnEnable.h"

#include "flow/audioManager.h"
#include "platform/core/Fields.h"

namespace hw {

void PlayAudioOnEnable::Configure(const Fields& fields) {
    fields.Get("SoundName", SoundName);
    fields.Get("delayTime", delayTime);
}

void PlayAudioOnEnable::OnEnable() {
    audioManager::play(SoundName, delayTime);
}

void PlayAudioOnEnable::OnDisable() {
    audioManager::stop(SoundName);
}

}  // namespace hw
