#pragma once
// The root of an interface tree. A canvas lays its children out on a reference resolution
// (1280×720 by default) scaled to the screen, and each frame adds them to the draw list in tree
// order: parents before children, earlier siblings before later ones, so later siblings lie on
// top. Canvases with a higher sortingOrder draw over (and take pointers before) lower ones.
//
// Canvas space has its origin at the bottom-left of the screen, y up, in reference units;
// screen pixels have their origin at the top-left, y down.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Drawer.h"
#include "platform/ui/RectTransform.h"

namespace hw {

class DrawList;
class Graphic;
class GameObject;

// State handed down the tree while walking a canvas.
struct CanvasWalkState {
    RectGeometry geometry;
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    bool clipped = false;
    UiRect clip;  // screen pixels (top-left, y down), valid when clipped
};

class Canvas : public Component, public Drawer {
    HW_COMPONENT(Canvas)
  public:
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 1;  // 0: scale with the screen's width, 1: with its height
    // Scale by the smaller of the width and height ratios instead, so the reference area always
    // fits: a narrow window shrinks the layout rather than pushing its corners together.
    bool fitInside = true;
    int sortingOrder = 0;

    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // Size of the canvas in canvas units (the screen divided by the scale).
    Vec2 size() const;
    // A canvas inside another one is laid out as a plain element of the outer one.
    bool isRootCanvas() const;

    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    Vec2 ScreenToCanvas(Vec2 screen) const;
    UiRect CanvasToScreen(const UiRect& r) const;

    void Draw(DrawList& list) override;

    // The top-most raycast target under a screen point on this canvas, or none.
    Graphic* Raycast(Vec2 screen) const;

    // Visits every active graphic in draw order with the state above it.
    void Walk(const std::function<void(Graphic&, const CanvasWalkState&)>& visit) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Configure(const Fields& f) override;

    // Enabled root canvases, in the order they were enabled.
    static const std::vector<Canvas*>& all();
    // Enabled root canvases from the top-most down (the order pointers try them).
    static std::vector<Canvas*> TopFirst();
    // Scale of a canvas with the default settings on the current screen.
    static float DefaultScale();

  private:
    void Unregister();
    bool registered_ = false;
};

}  // namespace hw
