#pragma once
// The storage bubble of the heads-up display: tapping the Gold or Elixir display shows that
// currency's storage capacity for 4 s of game time (a second tap restarts the 4 s).
//
//   auto* info = cucMaxResClick::Create(GameObject::Find("PanelOverlay"));
//   goldButton->onClick.AddListener([info] { info->oninfoclick(1); });  // 1 Gold, 2 Elixir
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hw {

class GameObject;

class cucMaxResClick : public Component {
    HW_COMPONENT(cucMaxResClick)
  public:
    Ref<GameObject> showinfo;  // the bubble
    Ref<Text> infoText;
    Ref<Image> infoIcon;  // which currency's storage the amount is

    // The bubble under the currency displays of `hud`, with this component on it; hidden.
    static cucMaxResClick* Create(GameObject* hud);

    void oninfoclick(int type);

    static constexpr float kShowTime = 4;

  private:
    Routine HideLater();
    RoutineId hide_ = 0;
};

}  // namespace hw
