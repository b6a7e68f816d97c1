#pragma once
// Where an interface element sits inside its parent's rectangle.
//
// Units are canvas units (the 1280×720 reference layout, y up). An element is placed by:
//   anchorMin / anchorMax  corners of the parent rectangle it hangs from, 0…1 of the parent
//                          (equal anchors: a point; different anchors: it stretches with the
//                          parent)
//   pivot                  the point of the element (0…1 of its own size) that is placed
//   anchoredPosition       offset of the pivot from the anchor point
//   sizeDelta              size, minus the stretch of the anchors (the plain size for point
//   anchors)
//
// The object's Transform stays in step: its localPosition is the pivot's position relative to
// the parent's pivot, so code (and tweens) that move the Transform move the element too. Its
// localScale x/y scales the element and everything below it about the pivot; rotation is ignored.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hw {

class Canvas;
class Fields;

// An axis-aligned rectangle; (x, y) is the minimum corner.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// Placement of one element in canvas space (origin at the canvas's bottom-left corner, y up).
struct RectGeometry {
    UiRect local;           // the element's rect() in its own units, origin at its pivot
    Vec2 pivotPosition{0};  // canvas-space position of the pivot
    Vec2 scale{1, 1};       // accumulated scale of the element's units in canvas units
    UiRect World() const {
        return {pivotPosition.x + local.x * scale.x, pivotPosition.y + local.y * scale.y,
                local.width * scale.x, local.height * scale.y};
    }
};

class RectTransform : public Component {
    HW_COMPONENT(RectTransform)
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    Vec3 anchoredPosition3D() const;
    void setAnchoredPosition3D(Vec3 p);
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min, anchorMax = max; }

    // Edges relative to the anchor corners (for stretched elements: the margins, inwards positive
    // at the bottom-left, negative at the top-right).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);

    // The actual size, whatever the anchors; setSize keeps the anchors and adjusts sizeDelta.
    Vec2 size() const { return rect().size(); }
    void setSize(Vec2 size);

    // The element's rectangle in its own units with the pivot at the origin.
    UiRect rect() const;
    // The rectangle in canvas space (scales applied), and in screen pixels (x, y the top-left
    // corner, y down) on the canvas above it.
    UiRect GetWorldRect() const;
    UiRect GetScreenRect() const;
    RectGeometry Geometry() const;

    // A screen pixel position in the element's own units (pivot at the origin, y up).
    Vec2 ScreenToLocal(Vec2 screen) const;
    // The element's own point in screen pixels.
    Vec2 LocalToScreen(Vec2 local) const;

    // The canvas this element is drawn on (the nearest Canvas above, or none).
    Canvas* canvas() const;
    // The nearest element above (objects without a RectTransform are looked through).
    RectTransform* parentRect() const;

    void Configure(const Fields& f) override;

    // While one lives, the element's parent rectangle is worked out once instead of at every
    // step of a placement: each step asks for it, and each asking walks up to the canvas (a
    // town's interface is a few thousand elements deep in panels). The parent's rectangle must
    // not change meanwhile.
    class SameParentRect {
      public:
        explicit SameParentRect(RectTransform& rt);
        ~SameParentRect();
        SameParentRect(const SameParentRect&) = delete;
        SameParentRect& operator=(const SameParentRect&) = delete;

      private:
        RectTransform& rt_;
        UiRect rect_;
    };

    // Placement of this element inside a parent placed at `parent` (used by the canvas walk).
    RectGeometry ComputeIn(const RectGeometry& parent) const;
    // Placement of a canvas root on its canvas.
    static RectGeometry CanvasRootGeometry(const Canvas& canvas, Vec2 pivot);

  private:
    // The anchor reference point (where anchoredPosition 0 puts the pivot) in the parent's units.
    Vec2 AnchorReference(const UiRect& parentRect) const;
    UiRect ParentLocalRect() const;
    // Brings the stored anchored position and the Transform's localPosition into agreement:
    // a Transform moved by someone else wins, otherwise the anchored position does.
    Vec3 Sync(const UiRect& parentRect) const;

    mutable Vec3 anchored_{0, 0, 0};
    mutable Vec3 lastLocal_{0, 0, 0};
    const UiRect* knownParentRect_ = nullptr;  // set by a SameParentRect while it lives
};

}  // namespace hw
