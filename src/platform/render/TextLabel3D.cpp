#include "platform/render/TextLabel3D.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderContext.h"

namespace hw {

void TextLabel3D::Render(RenderContext& ctx) {
    if (text.empty() || material.color.a <= 0) return;
    const CameraView& view = ctx.view();
    Vec3 anchor = transform().TransformPoint(center);
    Vec3 p = view.Project(anchor);
    if (!view.orthographic && p.z < view.nearClip) return;
    if (p.z > view.farClip) return;
    float px = worldHeight > 0 ? worldHeight * view.PixelsPerUnit(p.z) : fontSize;
    px = std::clamp(px, 1.0f, 512.0f);
    Vec2 size = TextMetrics::Get().Measure(text, px);
    Vec2 topLeft = Vec2(p.x, p.y) + screenOffset - size * 0.5f;
    if (topLeft.x > view.screen.x || topLeft.y > view.screen.y || topLeft.x + size.x < 0 ||
        topLeft.y + size.y < 0)
        return;
    ctx.BeginItem(*this, anchor);
    if (shadow && shadowColor.a > 0) {
        float d = std::max(1.0f, px / 16.0f);
        TextRun sh;
        sh.utf8 = text;
        sh.position = topLeft + Vec2(d, d);
        sh.pixelSize = px;
        sh.color = shadowColor * Color(1, 1, 1, material.color.a);
        sh.rightToLeft = rightToLeft;
        ctx.AddText(std::move(sh));
    }
    TextRun run;
    run.utf8 = text;
    run.position = topLeft;
    run.pixelSize = px;
    run.color = material.color;
    run.rightToLeft = rightToLeft;
    ctx.AddText(std::move(run));
}

void TextLabel3D::Configure(const Fields& f) {
    Renderer::Configure(f);
    f.Get("text", text);
    f.Get("fontSize", fontSize);
    f.Get("worldHeight", worldHeight);
    f.Get("center", center);
    f.Get("screenOffset", screenOffset);
    f.Get("shadow", shadow);
    f.Get("shadowColor", shadowColor);
    f.Get("rightToLeft", rightToLeft);
}

}  // namespace hw
