/*
 * Draws a sprite as two textured triangles. Render gets the sprite through the cached lookup in
 * sprite(), derives four screen corners from size and pivot according to the mode, and passes them
 * to the context with one anchor point. Setting a sprite by name drops the cached pointer, so the
 * atlas is asked again at the next use.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Sprite.h"

namespace hw {

const Sprite* SpriteRenderer::sprite() const {
    // A missing name is looked up again each time (content may add it later), said once.
    if (!sprite_ && !spriteName_.empty()) {
        sprite_ = SpriteAtlas::Get(spriteName_);
        if (!sprite_ && !warned_) {
            warned_ = true;
            Log::Warning("SpriteRenderer: no sprite '" + spriteName_ + "' in the atlas");
        }
    }
    return sprite_;
}

void SpriteRenderer::setSprite(const Sprite* s) {
    sprite_ = s;
    // Null clears the name as well, so nothing is drawn and no warning is logged.
    spriteName_ = s ? s->name : std::string();
    warned_ = false;
}

void SpriteRenderer::setSprite(const std::string& name) {
    spriteName_ = name;
    sprite_ = nullptr;
    warned_ = false;
}

void SpriteRenderer::Render(RenderContext& ctx) {
    const Sprite* sp = sprite();
    if (!sp) return;
    const CameraView& view = ctx.view();
    const Transform& t = transform();
    Vec3 scale = t.lossyScale();
    // Extents around the pivot: width 2 with pivot 0.25 runs from -0.5 to 1.5.
    float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
    // Corners: bottom-left, bottom-right, top-right, top-left of the picture.
    Vec2 s[4];
    Vec3 anchor;
    if (mode == SpriteMode::Billboard) {
        anchor = t.TransformPoint(center);
        Vec3 p = view.Project(anchor);
        if (!view.orthographic && p.z < view.nearClip) return;
        if (p.z > view.farClip) return;
        // One scale, taken at the anchor's depth, serves all four corners, so a billboard stays an
        // upright rectangle.
        float ppu = view.PixelsPerUnit(p.z);
        float sx = ppu * scale.x, sy = ppu * scale.y;
        Vec2 c(p.x, p.y);
        // The minus turns the picture's upward y into the screen's downward y.
        s[0] = c + Vec2(x0 * sx, -y0 * sy);
        s[1] = c + Vec2(x1 * sx, -y0 * sy);
        s[2] = c + Vec2(x1 * sx, -y1 * sy);
        s[3] = c + Vec2(x0 * sx, -y1 * sy);
    } else {
        const Mat4& m = t.localToWorldMatrix();
        Vec3 local[4];
        if (mode == SpriteMode::Ground) {
            local[0] = {x0, 0, y0};
            local[1] = {x1, 0, y0};
            local[2] = {x1, 0, y1};
            local[3] = {x0, 0, y1};
        } else {
            local[0] = {x0, y0, 0};
            local[1] = {x1, y0, 0};
            local[2] = {x1, y1, 0};
            local[3] = {x0, y1, 0};
        }
        Vec3 world[4];
        for (int i = 0; i < 4; ++i) world[i] = Vec3(m * Vec4(center + local[i], 1));
        // Leaves before BeginItem, as the earlier returns do, so a skipped sprite starts no item.
        if (!ctx.ProjectAll(world, 4, s)) return;
        anchor = Vec3(m * Vec4(center, 1));
    }
    float u0 = sp->uv0.x, u1 = sp->uv1.x, v0 = sp->uv0.y, v1 = sp->uv1.y;
    // Flipping swaps texture coordinates and not corners, so the quad keeps its place around the
    // pivot.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    Color c = color * material.color;
    // v1 belongs to the bottom corners because atlas rows run downwards from uv0.
    Vertex2D v[4] = {
        {s[0], c, {u0, v1}}, {s[1], c, {u1, v1}}, {s[2], c, {u1, v0}}, {s[3], c, {u0, v0}}};
    const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    ctx.BeginItem(*this, anchor);
    ctx.AddTriangles(v, 4, idx, 6, sp->texture);
}

void SpriteRenderer::Configure(const Fields& f) {
    // For a sprite "color" is the sprite's own colour; the material tint is "tint".
    Color tint = material.color;
    Renderer::Configure(f);
    // Undoes any change the base Configure made to the material colour, so that "color" does not
    // tint the picture twice.
    material.color = tint;
    f.Get("tint", material.color);
    f.Get("color", color);
    std::string name;
    if (f.Get("sprite", name)) setSprite(name);
    f.Get("flipX", flipX);
    f.Get("flipY", flipY);
    f.Get("size", size);
    f.Get("pivot", pivot);
    f.Get("center", center);
    std::string m;
    // An unknown mode name leaves the current mode in place.
    if (f.Get("mode", m)) {
        if (m == "billboard")
            mode = SpriteMode::Billboard;
        else if (m == "ground")
            mode = SpriteMode::Ground;
        else if (m == "transform")
            mode = SpriteMode::Transform;
        else
            Log::Warning("SpriteRenderer: unknown mode '" + m + "' (billboard, ground, transform)");
    }
}

}  // namespace hw
