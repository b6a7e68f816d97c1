/*
 * Runs a button's onClick listeners, but only while it is active, enabled and interactable.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace hw {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace hw
