/*
 * Draws a graphic as its effect copies followed by the shape itself, so the copies lie behind.
 * Subclasses supply only DrawShape, which gets a pixel offset and, for copies, a replacement
 * colour.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace hw {

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

Color Graphic::DrawColor(const GraphicDrawContext& ctx) const {
    Color c = color * tint_;
    c.a *= ctx.alpha;
    return c;
}

void Graphic::Draw(GraphicDrawContext& ctx) {
    DrawWithEffects(ctx);
}

void Graphic::DrawWithEffects(GraphicDrawContext& ctx) {
    if (GameObject* go = gameObject()) {
        for (const auto& component : go->components()) {
            // The cast matches Outline as well, and several effects on one object stack in
            // component order.
            auto* fx = dynamic_cast<const Shadow*>(component.get());
            if (!fx || !fx->enabled() || fx->isDestroying()) continue;
            Vec2 offsets[4];
            int n = fx->Copies(offsets);
            Color c = fx->effectColor;
            c.a *= ctx.alpha;
            if (fx->useGraphicAlpha) c.a *= color.a * tint_.a;
            if (c.a <= 0) continue;
            // At a pixel scale of 2, a distance of (1, -1) becomes (2, 2): right and down on
            // screen.
            for (int i = 0; i < n; ++i) {
                // Effect distances are in units with y up; screen pixels have y down.
                Vec2 px{offsets[i].x * ctx.pixelScale.x, -offsets[i].y * ctx.pixelScale.y};
                DrawShape(ctx, px, &c);
            }
        }
    }
    DrawShape(ctx, {0, 0}, nullptr);
}

void Graphic::Configure(const Fields& f) {
    f.Get("color", color);
    f.Get("raycastTarget", raycastTarget);
}

void Shadow::Configure(const Fields& f) {
    f.Get("effectColor", effectColor);
    f.Get("effectDistance", effectDistance);
    f.Get("useGraphicAlpha", useGraphicAlpha);
}

}  // namespace hw
