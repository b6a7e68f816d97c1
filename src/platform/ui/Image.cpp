/*
 * Turns an image into a single draw command: a textured quad when the sprite has a texture,
 * otherwise a plain rectangle or a rounded polygon. Fill and the effect offset are applied to the
 * pixel rectangle first, and nothing is queued when the colour or the fill comes to zero.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace hw {

namespace {
constexpr int kCornerSegments = 5;

// Outline of a rounded rectangle, clockwise on screen (y down); convex.
int RoundedRect(const UiRect& r, float radius, Vec2* out) {
    const Vec2 centres[4] = {{r.x + radius, r.y + radius},
                             {r.x + r.width - radius, r.y + radius},
                             {r.x + r.width - radius, r.y + r.height - radius},
                             {r.x + radius, r.y + r.height - radius}};
    // With y down, angle pi points left and 1.5 pi points up, so the top-left corner runs from its
    // left edge to its top. Each corner gives 6 points, both ends included, 24 in all.
    const float starts[4] = {math::kPi, math::kPi * 1.5f, 0, math::kPi * 0.5f};
    int n = 0;
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= kCornerSegments; ++i) {
            float a = starts[c] + (math::kPi * 0.5f) * static_cast<float>(i) / kCornerSegments;
            out[n++] = centres[c] + radius * Vec2(std::cos(a), std::sin(a));
        }
    }
    return n;
}

// Keeps the part of a convex polygon left of x = limit.
int ClipRight(const Vec2* in, int count, float limit, Vec2* out) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        Vec2 a = in[i], b = in[(i + 1) % count];
        bool ina = a.x <= limit, inb = b.x <= limit;
        if (ina) out[n++] = a;
        if (ina != inb) {
            // The ends lie on different sides of the limit, so the divisor is not zero. An edge
            // from x 0 to 10 cut at 4 gives t = 0.4.
            float t = (limit - a.x) / (b.x - a.x);
            out[n++] = {limit, a.y + (b.y - a.y) * t};
        }
    }
    return n;
}
}  // namespace

void Image::setSprite(const std::string& atlasName) {
    sprite_ = atlasName.empty() ? nullptr : SpriteAtlas::Get(atlasName);
}

void Image::DrawShape(GraphicDrawContext& ctx, Vec2 offset, const Color* effectColor) {
    Color c = effectColor ? *effectColor : DrawColor(ctx);
    if (c.a <= 0) return;
    float fill = type == ImageType::Filled ? fillAmount_ : 1.0f;
    if (fill <= 0) return;
    UiRect r = ctx.screenRect;
    r.x += offset.x;
    r.y += offset.y;
    const Sprite* s = sprite_;
    if (preserveAspect && s && s->pixelSize.x > 0 && s->pixelSize.y > 0 && r.width > 0 &&
        r.height > 0) {
        float aspect = s->pixelSize.x / s->pixelSize.y;
        // The rectangle is wider than the sprite, so height decides: a 200×100 sprite in a 300×100
        // area is drawn 200 wide, shifted right by 50.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    if (s && s->texture >= 0) {
        // Texture and quad shrink by the same fraction, so a fill of 0.25 shows the left quarter
        // of the picture instead of squeezing it.
        Vec2 uv1{s->uv0.x + (s->uv1.x - s->uv0.x) * fill, s->uv1.y};
        ctx.list->AddImage(r.x, r.y, r.width * fill, r.height, s->texture, s->uv0, uv1, c,
                           DrawPass::Interface, ctx.NextOrder(), ctx.clip);
        return;
    }
    // Capped at half of each side so that opposite corners cannot overlap.
    float radius = std::min({cornerRadius * ctx.pixelScale.y, r.width * 0.5f, r.height * 0.5f});
    if (radius < 0.5f) {
        ctx.list->AddRect(r.x, r.y, r.width * fill, r.height, c, DrawPass::Interface,
                          ctx.NextOrder(), ctx.clip);
        return;
    }
    Vec2 outline[4 * (kCornerSegments + 1)];
    int n = RoundedRect(r, radius, outline);
    if (fill >= 1) {
        ctx.list->AddPolygon(outline, n, c, DrawPass::Interface, ctx.NextOrder(), ctx.clip);
        return;
    }
    // Clipping emits at most two points for each input point, hence twice the outline's size.
    Vec2 cut[2 * 4 * (kCornerSegments + 1)];
    int m = ClipRight(outline, n, r.x + r.width * fill, cut);
    ctx.list->AddPolygon(cut, m, c, DrawPass::Interface, ctx.NextOrder(), ctx.clip);
}

void Image::Configure(const Fields& f) {
    Graphic::Configure(f);
    std::string s;
    if (f.Get("type", s)) {
        if (s == "Filled")
            type = ImageType::Filled;
        else if (s == "Simple")
            type = ImageType::Simple;
        else
            Log::Warning("Image: unknown type '" + s + "', kept Simple");
    }
    float fill = fillAmount_;
    // Goes through the setter to keep the value within 0…1.
    if (f.Get("fillAmount", fill)) setFillAmount(fill);
    f.Get("preserveAspect", preserveAspect);
    f.Get("cornerRadius", cornerRadius);
    if (f.Get("sprite", s)) setSprite(s);
}

}  // namespace hw
