#pragma once
// A value between minValue and maxValue shown as a fill from the left (health bars, volume).
// When interactable, pressing or dragging along it sets the value under the pointer.
//
// The fill rectangle's right anchor follows the value (its left anchor stays at 0), and the
// handle, when there is one, is anchored at the value. Both are usually children of a "fill
// area" rectangle that sets the range the pointer maps onto.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace hw {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
    HW_COMPONENT(Slider)
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const;
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    RectTransform* fillRect() const { return fill_.Get(gameObject()); }
    void setFillRect(RectTransform* r);
    RectTransform* handleRect() const { return handle_.Get(gameObject()); }
    void setHandleRect(RectTransform* r);

    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEnable() override;
    void LateUpdate() override;
    void Configure(const Fields& f) override;

  private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();
    float value_ = 0;
    UiLink<RectTransform> fill_;
    UiLink<RectTransform> handle_;
};

}  // namespace hw
