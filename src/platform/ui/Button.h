#pragma once
// A control that runs its onClick actions when a press and its release both happen on it.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace hw {

class Button : public Selectable {
    HW_COMPONENT(Button)
  public:
    UiEvent<> onClick;

    // Runs the click as the player's tap would: nothing while not interactable or inactive.
    void Press();
    void OnPointerClick(const PointerEventData&) override { Press(); }
};

}  // namespace hw
