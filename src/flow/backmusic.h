#pragma once
// A scene's background music: `playName` starts 1 s after the object starts, when music is on.
#include <string>

#include "platform/core/Component.h"

namespace hw {

class backmusic : public Component {
    HW_COMPONENT(backmusic)
  public:
    std::string playName;
    static constexpr float kStartDelay = 1.0f;

    // Template field: playName.
    void Configure(const Fields& fields) override;
    void Start() override;

  private:
    Routine StartLater();
};

}  // namespace hw
