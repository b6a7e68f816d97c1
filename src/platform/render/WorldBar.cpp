/*
 * Draws a bar as flat rectangles centred on a projected world point. Render first skips bars that
 * are too near in perspective or fully off screen. It then adds the backing, the main fill and the
 * optional second fill, backing first so that the fills lie over it.
 */
#include "platform/render/WorldBar.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderContext.h"

namespace hw {

namespace {
void Rect(RenderContext& ctx, float x, float y, float w, float h, const Color& c) {
    Vertex2D v[4] = {{{x, y}, c, {0, 0}},
                     {{x + w, y}, c, {0, 0}},
                     {{x + w, y + h}, c, {0, 0}},
                     {{x, y + h}, c, {0, 0}}};
    const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    ctx.AddTriangles(v, 4, idx, 6);
}
}  // namespace

void WorldBar::Render(RenderContext& ctx) {
    const CameraView& view = ctx.view();
    const Vec3 anchor = transform().TransformPoint(center);
    const Vec3 p = view.Project(anchor);
    if (!view.orthographic && p.z < view.nearClip) return;
    const float w = size.x, h = size.y;
    const float x = p.x - w * 0.5f, y = p.y - h * 0.5f;
    // Room for the second bar: a one-pixel gap and two pixels of height. At the default height of
    // 6 the backing is then 6 + 2 + 3 = 11 pixels tall, which leaves a one-pixel rim.
    const float extra = fill2 >= 0 ? 3 : 0;
    if (x > view.screen.x || y > view.screen.y || x + w < 0 || y + h + extra < 0) return;
    ctx.BeginItem(*this, anchor);
    Rect(ctx, x - 1, y - 1, w + 2, h + 2 + extra, backColor);
    const float f = std::clamp(fill, 0.0f, 1.0f);
    // Green when whole, through yellow, to red when nearly gone.
    const Color c = Lerp(lowColor, material.color, f);
    if (f > 0) Rect(ctx, x, y, w * f, h, c);
    if (fill2 >= 0) Rect(ctx, x, y + h + 1, w * std::clamp(fill2, 0.0f, 1.0f), 2, fill2Color);
}

void WorldBar::Configure(const Fields& f) {
    Renderer::Configure(f);
    f.Get("fill", fill);
    f.Get("size", size);
    f.Get("center", center);
    f.Get("backColor", backColor);
    f.Get("lowColor", lowColor);
}

}  // namespace hw
