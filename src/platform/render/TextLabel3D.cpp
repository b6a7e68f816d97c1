/*
 * Turns a world-anchored string into screen-space text runs on every Render call. Render projects
 * the anchor, picks a pixel size, drops labels outside the depth range or the screen, and hands
 * the rest to the context. The split into one-direction runs is kept between calls and redone when
 * the text or its direction flag changes.
 */
#include "platform/render/TextLabel3D.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/RenderContext.h"

namespace hw {

std::function<std::vector<TextLabel3D::Run>(const std::string&)> TextLabel3D::splitDirections;

void TextLabel3D::Render(RenderContext& ctx) {
    if (text.empty() || material.color.a <= 0) return;
    const CameraView& view = ctx.view();
    Vec3 anchor = transform().TransformPoint(center);
    Vec3 p = view.Project(anchor);
    if (!view.orthographic && p.z < view.nearClip) return;
    if (p.z > view.farClip) return;
    // A worldHeight of 2 at 30 pixels per unit gives 60 pixels; the clamp below holds extreme
    // zooms between 1 and 512.
    float px = worldHeight > 0 ? worldHeight * view.PixelsPerUnit(p.z) : fontSize;
    px = std::clamp(px, 1.0f, 512.0f);
    Vec2 size = TextMetrics::Get().Measure(text, px);
    Vec2 topLeft = Vec2(p.x, p.y) + screenOffset - size * 0.5f;
    if (topLeft.x > view.screen.x || topLeft.y > view.screen.y || topLeft.x + size.x < 0 ||
        topLeft.y + size.y < 0)
        return;
    // Because the split is cached, a splitter installed after the first draw is used once text or
    // rightToLeft changes. With no split runs, the whole text becomes one.
    if (splitText_ != text || splitRtl_ != rightToLeft || splitRuns_.empty()) {
        splitText_ = text;
        splitRtl_ = rightToLeft;
        splitRuns_.clear();
        if (FontLibrary::HasRightToLeftLetters(text) && splitDirections)
            splitRuns_ = splitDirections(text);
        if (splitRuns_.empty())
            splitRuns_.push_back({text, rightToLeft || FontLibrary::HasRightToLeftLetters(text)});
    }
    ctx.BeginItem(*this, anchor);
    // Shadows first, then the letters over them.
    const float d = std::max(1.0f, px / 16.0f);
    for (int pass = 0; pass < 2; ++pass) {
        const bool shade = pass == 0;
        if (shade && !(shadow && shadowColor.a > 0)) continue;
        float x = topLeft.x;
        for (const Run& r : splitRuns_) {
            TextRun run;
            run.utf8 = r.text;
            // The shadow's offset grows with the letters: 18 pixels gives 1.125, 48 gives 3.
            run.position = Vec2(x, topLeft.y) + (shade ? Vec2(d, d) : Vec2(0));
            run.pixelSize = px;
            // Multiplying by the material's alpha fades the shadow with the label: 0.6 at half
            // alpha is 0.3.
            run.color = shade ? shadowColor * Color(1, 1, 1, material.color.a) : material.color;
            run.rightToLeft = r.rightToLeft;
            ctx.AddText(std::move(run));
            x += splitRuns_.size() == 1 ? size.x : TextMetrics::Get().Measure(r.text, px).x;
        }
    }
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
