/*
 * Turns a list of points into a flat ribbon of screen-space quads. Render copies the points to
 * world space, projects them, and measures how far along the line each one lies. From that it
 * takes widths, colours and texture repeats. It then gives each point a sideways offset and cuts
 * each segment where the picture wraps. Configure and the setters only change the fields that the
 * next Render reads.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Sprite.h"

namespace hw {

// An index outside the list is ignored; the list never grows here.
void LineRenderer::SetPosition(int i, const Vec3& p) {
    if (i >= 0 && i < positionCount()) positions[static_cast<std::size_t>(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
    if (i >= 0 && i < positionCount()) return positions[static_cast<std::size_t>(i)];
    return Vec3(0);
}

void LineRenderer::Render(RenderContext& ctx) {
    std::size_t n = positions.size();
    if (n < 2) return;
    const CameraView& view = ctx.view();
    // A copy, because the transform and the closing point below must not change the stored
    // positions.
    std::vector<Vec3> world(positions);
    if (!useWorldSpace) {
        const Mat4& m = transform().localToWorldMatrix();
        for (Vec3& p : world) p = Vec3(m * Vec4(p, 1));
    }
    // Repeating the first point makes the closing segment an ordinary one, and its length counts
    // in the total.
    if (loop) world.push_back(world.front());
    std::size_t count = world.size();
    std::vector<Vec2> s(count);
    std::vector<float> halfPx(count);
    std::vector<float> along(count, 0.0f);  // 0…1 by distance
    for (std::size_t i = 0; i < count; ++i) {
        Vec3 p = view.Project(world[i]);
        // In perspective, one point in front of the near plane drops the whole line. No item has
        // been begun yet, so nothing needs undoing.
        if (!view.orthographic && p.z < view.nearClip) return;
        s[i] = {p.x, p.y};
        if (i > 0) along[i] = along[i - 1] + glm::length(world[i] - world[i - 1]);
    }
    float total = along.back();
    for (std::size_t i = 0; i < count; ++i) {
        // When all points coincide the total is 0, so the index sets the fraction instead. There
        // are at least two points here, so the divisor is not 0.
        float t =
            total > 0 ? along[i] / total : static_cast<float>(i) / static_cast<float>(count - 1);
        along[i] = t;
        float w = startWidth + (endWidth - startWidth) * t;
        // Half the width in pixels at this point's own depth: widths 0.1 to 0.3 at t = 0.5 give
        // 0.2, which at 50 pixels per unit is 5.
        halfPx[i] = 0.5f * w * view.PixelsPerUnit(view.Depth(world[i]));
    }
    // The atlas is asked again on every draw while the sprite is missing, so one added later is
    // found, but the warning comes only when the name changes.
    if (!texture.empty() && (texture != spriteName_ || !sprite_)) {
        bool renamed = texture != spriteName_;
        spriteName_ = texture;
        sprite_ = SpriteAtlas::Get(texture);
        if (!sprite_ && renamed)
            Log::Warning("LineRenderer: no sprite '" + texture + "' in the atlas");
    }
    const Sprite* sp = texture.empty() ? nullptr : sprite_;

    // The sorting anchor is halfway between the two ends, not the middle of the path. In a loop
    // both ends are the first point.
    Vec3 mid = (world.front() + world.back()) * 0.5f;
    ctx.BeginItem(*this, mid);
    auto& verts = ctx.scratchVerts;
    auto& idx = ctx.scratchIdx;
    verts.clear();
    idx.clear();
    auto colourAt = [&](float t) { return Lerp(startColor, endColor, t) * material.color; };
    // Offsets at each point: the mean of the neighbouring segments' normals (a mitre, capped so
    // sharp turns do not spike).
    std::vector<Vec2> offset(count);
    for (std::size_t i = 0; i < count; ++i) {
        Vec2 dPrev(0), dNext(0);
        if (i > 0) dPrev = s[i] - s[i - 1];
        if (i + 1 < count) dNext = s[i + 1] - s[i];
        auto norm = [](Vec2 d) {
            float l = glm::length(d);
            // Repeated points have no direction; a zero normal avoids dividing by zero and leaves
            // the choice to the other neighbour.
            return l > 1e-5f ? Vec2(-d.y, d.x) / l : Vec2(0);
        };
        Vec2 n0 = norm(dPrev), n1 = norm(dNext);
        Vec2 n = n0 + n1;
        float len = glm::length(n);
        // The normals cancel when the line doubles back on itself, so one of them is used alone.
        if (len < 1e-5f)
            n = glm::length(n1) > 0 ? n1 : n0;
        else
            n /= len;
        float miter = 1.0f;
        Vec2 ref = glm::length(n1) > 0 ? n1 : n0;
        float cosHalf = glm::dot(n, ref);
        // The dot product is the cosine of half the turn. A right angle gives 0.707 and a factor
        // of 1.41, which keeps the ribbon's width through the corner. At 0.25 or below the factor
        // stays 1.
        if (cosHalf > 0.25f) miter = 1.0f / cosHalf;
        offset[i] = n * halfPx[i] * std::min(miter, 4.0f);
    }
    Vec2 uvScale = material.textureScale, uvOffset = material.textureOffset;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        float t0 = along[i], t1 = along[i + 1];
        // Splits of the segment where the repeating picture wraps.
        std::vector<float> cuts{0.0f};
        if (sp) {
            float u0 = t0 * uvScale.x + uvOffset.x, u1 = t1 * uvScale.x + uvOffset.x;
            float lo = std::min(u0, u1), hi = std::max(u0, u1);
            int wraps = 0;
            // Cuts fall on the whole numbers strictly between the two ends, at most 256 of them.
            // For u from 0.5 to 2.5, k is 1 and 2 and the cuts are 0.25 and 0.75. When u falls
            // along the segment they come out in descending order, hence the sort below.
            for (float k = std::floor(lo) + 1; k < hi && wraps < 256; k += 1, ++wraps)
                cuts.push_back((k - u0) / (u1 - u0));
        }
        cuts.push_back(1.0f);
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
            float a = cuts[c], b = cuts[c + 1];
            if (b - a < 1e-6f) continue;
            auto lerp2 = [](Vec2 x, Vec2 y, float t) { return x + (y - x) * t; };
            Vec2 pa = lerp2(s[i], s[i + 1], a), pb = lerp2(s[i], s[i + 1], b);
            Vec2 oa = lerp2(offset[i], offset[i + 1], a), ob = lerp2(offset[i], offset[i + 1], b);
            float ta = t0 + (t1 - t0) * a, tb = t0 + (t1 - t0) * b;
            Vec2 uvA0(0), uvA1(0), uvB0(0), uvB1(0);
            if (sp) {
                float ua = ta * uvScale.x + uvOffset.x, ub = tb * uvScale.x + uvOffset.x;
                // Brings the piece back into 0…1, so it stays inside the sprite's rectangle in the
                // atlas: 1 to 2 becomes 0 to 1. The small addition makes an end rounded to just
                // under 2 count as 2.
                float base = std::floor(std::min(ua, ub) + 1e-5f);
                float fa = ua - base, fb = ub - base;
                auto u = [&](float f) { return sp->uv0.x + (sp->uv1.x - sp->uv0.x) * f; };
                uvA0 = {u(fa), sp->uv0.y};
                uvA1 = {u(fa), sp->uv1.y};
                uvB0 = {u(fb), sp->uv0.y};
                uvB1 = {u(fb), sp->uv1.y};
            }
            auto base = static_cast<std::uint32_t>(verts.size());
            Color ca = colourAt(ta), cb = colourAt(tb);
            verts.push_back({pa + oa, ca, uvA0});
            verts.push_back({pb + ob, cb, uvB0});
            verts.push_back({pb - ob, cb, uvB1});
            verts.push_back({pa - oa, ca, uvA1});
            // Corners run a+, b+, b−, a−, and the two triangles share the diagonal from 0 to 2.
            const std::uint32_t q[6] = {0, 1, 2, 0, 2, 3};
            for (std::uint32_t k : q) idx.push_back(base + k);
        }
    }
    if (!idx.empty())
        ctx.AddTriangles(verts.data(), static_cast<int>(verts.size()), idx.data(),
                         static_cast<int>(idx.size()), sp ? sp->texture : -1);
}

// A given positions list replaces the old one, and entries that do not parse as a vector are left
// out. Width is read before startWidth and endWidth, so those win: width 0.2 with endWidth 0
// tapers from 0.2 to nothing.
void LineRenderer::Configure(const Fields& f) {
    Renderer::Configure(f);
    std::vector<std::string> pts;
    if (f.Get("positions", pts)) {
        positions.clear();
        for (const std::string& p : pts) {
            Fields one;
            one.Set("p", p);
            Vec3 v;
            if (one.Get("p", v)) positions.push_back(v);
        }
    }
    f.Get("useWorldSpace", useWorldSpace);
    f.Get("loop", loop);
    float w = 0;
    if (f.Get("width", w)) startWidth = endWidth = w;
    f.Get("startWidth", startWidth);
    f.Get("endWidth", endWidth);
    f.Get("startColor", startColor);
    f.Get("endColor", endColor);
    f.Get("texture", texture);
}

}  // namespace hw
