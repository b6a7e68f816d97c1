/*
 * Derives a control's visual state from pointer flags and interactability, and lays the matching
 * colour over a graphic. The pointer handlers only flip a flag and call ApplyTransition, which
 * works the state out anew, so no state is stored that could go stale. LateUpdate repeats this
 * each frame to pick up changes that come without a pointer event.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace hw {

// An explicit link wins over the graphic on this object; null means there is nothing to tint.
Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = target_.Get(gameObject())) return g;
    return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::setTargetGraphic(Graphic* g) {
    target_.Set(gameObject(), g);
}

bool Selectable::IsInteractable() const {
    return interactable && gameObject() && CanvasGroup::InteractableAt(gameObject());
}

// The order of the tests is the priority. Pressed needs the pointer inside as well, so sliding off
// while holding shows Normal and sliding back shows Pressed again.
SelectionState Selectable::currentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyTransition() {
    if (transition != SelectableTransition::ColorTint) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    Color c = colors.normalColor;
    switch (currentState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    float m = colors.colorMultiplier;
    // The multiplier scales opacity too: a disabled alpha of 0.55 with multiplier 0.5 becomes
    // 0.275.
    g->setTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    ApplyTransition();
}
void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    ApplyTransition();
}
void Selectable::OnPointerDown(const PointerEventData&) {
    pointerDown_ = true;
    ApplyTransition();
}
void Selectable::OnPointerUp(const PointerEventData&) {
    pointerDown_ = false;
    ApplyTransition();
}

void Selectable::OnEnable() {
    ApplyTransition();
}

void Selectable::OnDisable() {
    // Clearing both flags keeps an old hover or press from showing when the control is enabled
    // again.
    pointerInside_ = pointerDown_ = false;
    if (Graphic* g = targetGraphic()) g->setTint(Color::White());
}

// `interactable`, the colours and the groups above can change without any call to this class, so
// the tint is refreshed here.
void Selectable::LateUpdate() {
    ApplyTransition();
}

void Selectable::Configure(const Fields& f) {
    f.Get("interactable", interactable);
    f.Get("normalColor", colors.normalColor);
    f.Get("highlightedColor", colors.highlightedColor);
    f.Get("pressedColor", colors.pressedColor);
    f.Get("disabledColor", colors.disabledColor);
    std::string path;
    // The link is given as a path, and an absent field leaves the present link alone.
    if (f.Get("targetGraphic", path)) target_.SetPath(path);
}

}  // namespace hw
