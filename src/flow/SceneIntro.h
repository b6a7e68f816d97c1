#pragma once
// The logo screen: the logo fades in over the second second and the town loads once the
// screen is three seconds old.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hw {

class CanvasGroup;

class SceneIntro : public Component {
    HW_COMPONENT(SceneIntro)
  public:
    Ref<CanvasGroup> Logo;
    float fAge = 0;  // seconds since the screen started
    static constexpr float kShowFor = 3.0f;
    static constexpr float kFadeInFrom = 1.0f;

    void Awake() override;
    void Update() override;
};

}  // namespace hw
