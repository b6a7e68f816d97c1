#pragma once
// A scroll view: a content rectangle moved inside a viewport (usually masked with RectMask) by
// dragging, with inertia after release and elastic edges, and by the mouse wheel.
//
// Normalised positions run 0…1 over the part of the content that does not fit: horizontally
// 0 shows the content's left end and 1 its right end; vertically 0 shows its bottom and 1 its
// top. Content smaller than the viewport reads 0 and does not move.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiLink.h"

namespace hw {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public IDragHandler, public IScrollHandler {
    HW_COMPONENT(ScrollRect)
  public:
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    float scrollSensitivity = 40;     // units per wheel step
    Vec2 velocity{0, 0};              // units per second
    UiEvent<Vec2> onValueChanged;     // the normalised position, when it moved

    RectTransform* content() const { return content_.Get(gameObject()); }
    void setContent(RectTransform* r) { content_.Set(gameObject(), r); }
    // By default the scroll view's own rectangle.
    RectTransform* viewport() const;
    void setViewport(RectTransform* r) { viewport_.Set(gameObject(), r); }

    Vec2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void setNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return Normalized(0); }
    void setHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    float verticalNormalizedPosition() const { return Normalized(1); }
    void setVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
    void StopMovement() { velocity = {0, 0}; }
    bool isDragging() const { return dragging_; }

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;
    void Configure(const Fields& f) override;

  private:
    struct Bounds {
        Vec2 min{0, 0}, max{0, 0};
        Vec2 size() const { return max - min; }
    };
    // Viewport and content extents in the viewport's own units.
    bool GetBounds(Bounds& view, Bounds& content) const;
    // How far the content must move (viewport units) to sit inside the bounds after `delta`.
    Vec2 CalculateOffset(Vec2 delta) const;
    // Content position in viewport units from its anchored position and back.
    Vec2 ContentToView(Vec2 anchoredDelta) const;
    Vec2 ViewToContent(Vec2 viewDelta) const;
    void MoveContentTo(Vec2 anchored);
    float Normalized(int axis) const;
    void SetNormalized(int axis, float value);

    UiLink<RectTransform> content_;
    UiLink<RectTransform> viewport_;
    bool dragging_ = false;
    Vec2 pointerStart_{0, 0};  // viewport units
    Vec2 contentStart_{0, 0};  // anchored position
    Vec2 prevPosition_{0, 0};
    bool hasPrev_ = false;
    Vec2 lastNormalized_{-1, -1};
};

}  // namespace hw
