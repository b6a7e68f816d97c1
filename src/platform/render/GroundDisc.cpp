/*
 * Draws a circle or ring by placing points round it in local space, taking them through the
 * object's matrix to the screen, and joining them into triangles and then outline lines. The
 * number of points is chosen first, from the size on screen, and every later index depends on it.
 * Fill and outline share one set of vertices in the context's scratch buffers, so the fill has to
 * be added before they are recoloured.
 */
#include "platform/render/GroundDisc.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderContext.h"

namespace hw {

void GroundDisc::Render(RenderContext& ctx) {
    if (!(radius > 0)) return;
    const Mat4& m = transform().localToWorldMatrix();
    // The early return leaves radius above zero, so the clamp's bounds are in order; a negative
    // inner radius makes a full disc.
    float inner = std::clamp(innerRadius, 0.0f, radius);
    bool ring = inner > 0;
    const Vec3 mid = Vec3(m * Vec4(center, 1));
    // As many segments as keep the edge within a quarter pixel of the circle on screen: small
    // discs (shadows under troops) need few, and each triangle costs the software renderer
    // more than its pixels.
    int n = std::clamp(segments, 6, 256);
    {
        const CameraView& view = ctx.view();
        const Vec3 c = view.Project(mid);
        // The longer of the local x and z radii as seen on screen, which takes in the object's
        // scale and the view's slant.
        const float px = std::max(
            glm::length(Vec2(view.Project(Vec3(m * Vec4(center + Vec3(radius, 0, 0), 1))) - c)),
            glm::length(Vec2(view.Project(Vec3(m * Vec4(center + Vec3(0, 0, radius), 1))) - c)));
        if (std::isfinite(px) && px > 0.25f) {
            // A chord spanning twice this angle strays a quarter pixel from a circle of radius px,
            // so a half turn divided by it gives the count: px = 25 gives about 0.1415, hence 23
            // segments. This only ever lowers n. For a huge px the cosine rounds to 1 and step to
            // 0, and n is left alone.
            const float step = std::acos(1.0f - 0.25f / px);
            if (step > 0)
                n = std::min(n, std::max(8, static_cast<int>(std::ceil(math::kPi / step))));
        } else if (std::isfinite(px)) {
            n = std::min(n, 8);
        }
    }
    // A ring stores outer and inner points in turn, outer at even places and inner at odd; a disc
    // stores its n rim points first and the middle last. The index arithmetic below relies on this
    // order.
    std::vector<Vec3> world;
    world.reserve(static_cast<std::size_t>(n) * 2 + 1);
    for (int i = 0; i < n; ++i) {
        float a = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(n);
        Vec3 dir(std::cos(a), 0, std::sin(a));
        world.push_back(Vec3(m * Vec4(center + dir * radius, 1)));
        if (ring) world.push_back(Vec3(m * Vec4(center + dir * inner, 1)));
    }
    if (!ring) world.push_back(mid);
    std::vector<Vec2> s(world.size());
    // A failed projection drops the whole disc, before any item has been started.
    if (!ctx.ProjectAll(world.data(), static_cast<int>(world.size()), s.data())) return;
    ctx.BeginItem(*this, mid);
    const Color& c = material.color;
    const Rgba8 fill = c;
    auto& verts = ctx.scratchVerts;
    auto& idx = ctx.scratchIdx;
    verts.clear();
    idx.clear();
    for (const Vec2& p : s) verts.push_back({p, fill, {0, 0}});
    auto un = static_cast<std::uint32_t>(n);
    if (ring) {
        for (std::uint32_t i = 0; i < un; ++i) {
            std::uint32_t j = (i + 1) % un;
            // Two triangles per segment, wrapping at the end: with n = 8, segment 7 joins points
            // 14 and 15 to 0 and 1.
            std::uint32_t o0 = i * 2, i0 = i * 2 + 1, o1 = j * 2, i1 = j * 2 + 1;
            idx.insert(idx.end(), {o0, o1, i1, o0, i1, i0});
        }
    } else {
        ConvexTriangles(s.data(), n, 0, idx);
    }
    if (c.a > 0)
        ctx.AddTriangles(verts.data(), static_cast<int>(verts.size()), idx.data(),
                         static_cast<int>(idx.size()));
    if (outlineColor.a > 0 && outlineWidth > 0) {
        const Rgba8 oc = outlineColor * Color(1, 1, 1, c.a);
        for (Vertex2D& v : verts) v.color = oc;
        idx.clear();
        // Steps from one outer point to the next, past the inner points of a ring.
        const std::uint32_t stride = ring ? 2 : 1;
        for (std::uint32_t i = 0; i < un; ++i) {
            std::uint32_t j = (i + 1) % un;
            idx.insert(idx.end(), {i * stride, j * stride});
            if (ring) idx.insert(idx.end(), {i * 2 + 1, j * 2 + 1});
        }
        ctx.AddLines(verts.data(), static_cast<int>(verts.size()), idx.data(),
                     static_cast<int>(idx.size()), outlineWidth);
    }
}

void GroundDisc::Configure(const Fields& f) {
    Renderer::Configure(f);
    f.Get("radius", radius);
    f.Get("innerRadius", innerRadius);
    f.Get("segments", segments);
    f.Get("center", center);
    f.Get("outlineColor", outlineColor);
    f.Get("outlineWidth", outlineWidth);
}

}  // namespace hw
