#pragma once
// Base of the controls (button, toggle, slider, input field): whether it reacts, and the colour
// tint it lays over its target graphic for the normal, highlighted (hovered), pressed and
// disabled states. A control reacts only while `interactable` is set and every CanvasGroup
// above it is interactable.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiLink.h"

namespace hw {

class Fields;
class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class SelectableTransition { None, ColorTint };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
    Color pressedColor{0.68f, 0.68f, 0.68f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.55f};
    float colorMultiplier = 1;
};

class Selectable : public Component, public IPointerHandler {
    HW_COMPONENT(Selectable)
  public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;

    // The graphic the tint goes on; by default the graphic on this object.
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* g);

    bool IsInteractable() const;
    SelectionState currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Configure(const Fields& f) override;

    // Puts the tint of the current state on the target graphic.
    void ApplyTransition();

  protected:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    UiLink<Graphic> target_;
};

}  // namespace hw
