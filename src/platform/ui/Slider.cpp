/*
 * Keeps a number within two limits, mirrors it in the anchors of the fill and handle, and turns
 * pointer positions into values. Pointer input passes through SetFromPointer and
 * setNormalizedValue to Set, which clamps, stores, redraws and then notifies. The limits are
 * public fields that can change at any time, so value() clamps on reading and LateUpdate refreshes
 * the anchors.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hw {

float Slider::Clamp(float v) const {
    // The limits may be given in reverse, while std::clamp needs them in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!(v == v)) v = lo;  // not a number: the low end
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const {
    return Clamp(value_);
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // An unchanged value raises no event, so a listener that sets the same value again does not
    // loop. The visuals are still refreshed, since the limits may have moved.
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    // Listeners run last and therefore see the new value and anchors.
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::setValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Works for reversed limits too: from 10 down to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    // Equal limits were handled above because they would divide by zero.
    return math::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * math::Clamp01(t));
}

void Slider::setFillRect(RectTransform* r) {
    fill_.Set(gameObject(), r);
    UpdateVisuals();
}

void Slider::setHandleRect(RectTransform* r) {
    handle_.Set(gameObject(), r);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect()) {
        f->anchorMin.x = 0;
        f->anchorMax.x = t;
    }
    if (RectTransform* h = handleRect()) {
        h->anchorMin.x = t;
        h->anchorMax.x = t;
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    RectTransform* area = nullptr;
    // The area that maps the pointer is the fill's parent, then the handle's parent, then the
    // slider's own rectangle. The fill itself will not do, as its width changes with the value.
    if (RectTransform* f = fillRect()) area = f->parentRect();
    if (!area)
        if (RectTransform* h = handleRect()) area = h->parentRect();
    if (!area) area = gameObject()->GetComponent<RectTransform>();
    if (!area) return;
    UiRect r = area->rect();
    if (r.width <= 0) return;
    Vec2 local = area->ScreenToLocal(screen);
    // With a left edge at -100 and width 200, a local x of 50 gives 150 / 200 = 0.75; points
    // beyond the ends are clamped.
    setNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    // The base call records the press and updates the tint even when the value may not change.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnBeginDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

void Slider::Configure(const Fields& f) {
    Selectable::Configure(f);
    f.Get("minValue", minValue);
    f.Get("maxValue", maxValue);
    f.Get("wholeNumbers", wholeNumbers);
    float v = value_;
    // Read after the limits and wholeNumbers, which Clamp depends on. The value is stored
    // directly, so loading raises no event.
    if (f.Get("value", v)) value_ = Clamp(v);
    std::string path;
    if (f.Get("fillRect", path)) fill_.SetPath(path);
    if (f.Get("handleRect", path)) handle_.SetPath(path);
}

}  // namespace hw
