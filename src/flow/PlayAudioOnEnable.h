#pragma once
// Plays `SoundName` whenever its object is switched on, and stops it when switched off.
#include <string>

#include "platform/core/Component.h"

namespace hw {

class PlayAudioOnEnable : public Component {
    HW_COMPONENT(PlayAudioOnEnable)
  public:
    std::string SoundName;
    float delayTime = 0;

    // Template fields: SoundName, delayTime.
    void Configure(const Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace hw
