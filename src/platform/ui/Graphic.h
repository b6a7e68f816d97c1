#pragma once
// Base of everything the canvas draws (images and texts): a colour, whether pointers hit it,
// and the tint that buttons lay over it to show their pressed and disabled states.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/ui/RectTransform.h"

namespace hw {

class RectTransform;

// What a graphic needs to add itself to the frame's draw list.
struct GraphicDrawContext {
    DrawList* list = nullptr;
    double order = 0;  // draw order of the last command added
    double orderBase = 0;
    ClipRect clip;          // screen pixels
    float alpha = 1;        // opacity of the groups above
    UiRect screenRect;      // the element in screen pixels: x, y the top-left corner, y down
    Vec2 pixelScale{1, 1};  // screen pixels per unit of the element
    double NextOrder() { return orderBase + (order += 1); }
};

class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;  // pointers hit it (and stop at it)

    // Multiplied over `color` when drawn; selectables use it for their transitions so that the
    // colour itself stays the game's to set and tween.
    const Color& tint() const { return tint_; }
    void setTint(const Color& c) { tint_ = c; }

    RectTransform* rectTransform() const;

    // Adds the graphic (with its Shadow or Outline copies first) to the draw list.
    virtual void Draw(GraphicDrawContext& ctx);

    void Configure(const Fields& f) override;

  protected:
    // One copy of the shape moved by `offset` pixels; with an effect colour it replaces the
    // graphic's own colours (shadow and outline copies).
    virtual void DrawShape(GraphicDrawContext& ctx, Vec2 offset, const Color* effectColor) = 0;
    // Draws the Shadow/Outline copies, then the graphic itself.
    void DrawWithEffects(GraphicDrawContext& ctx);
    Color DrawColor(const GraphicDrawContext& ctx) const;

    Color tint_ = Color::White();
};

// A copy of the graphic drawn behind it, moved by effectDistance (units; y up).
class Shadow : public Component {
    HW_COMPONENT(Shadow)
  public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
    bool useGraphicAlpha = true;  // the copy fades with the graphic
    void Configure(const Fields& f) override;
    // Offsets (units, y up) of the copies.
    virtual int Copies(Vec2 out[4]) const {
        out[0] = effectDistance;
        return 1;
    }
};

// Four copies around the graphic: a cheap outline for texts on busy backgrounds.
class Outline : public Shadow {
    HW_COMPONENT(Outline)
  public:
    int Copies(Vec2 out[4]) const override {
        Vec2 d = effectDistance;
        out[0] = {d.x, d.y};
        out[1] = {-d.x, d.y};
        out[2] = {d.x, -d.y};
        out[3] = {-d.x, -d.y};
        return 4;
    }
};

}  // namespace hw
