#pragma once
// Opacity and interactivity of a whole branch of the interface: dialogs fade in and out through
// `alpha`, and a group with `interactable` off keeps every button below it from reacting.
#include "platform/core/Component.h"

namespace hw {

class Fields;
class GameObject;

class CanvasGroup : public Component {
    HW_COMPONENT(CanvasGroup)
  public:
    float alpha = 1;             // multiplies the opacity of everything below
    bool interactable = true;    // false: buttons, toggles, sliders and fields below ignore input
    bool blocksRaycasts = true;  // false: pointers pass through everything below
    bool ignoreParentGroups = false;

    void Configure(const Fields& f) override;

    // Combined settings of the groups on `go` and above it.
    static float AlphaAt(const GameObject* go);
    static bool InteractableAt(const GameObject* go);
    static bool BlocksRaycastsAt(const GameObject* go);
};

}  // namespace hw
