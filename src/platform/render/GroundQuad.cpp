/*
 * Draws a rectangle in layers: fill, checker cells, grid lines, then outline, all under one item.
 * Corners are taken to world space once, and cells and lines are interpolated between them, then
 * cut at the near plane and projected. Each layer gathers in the context's scratch buffers and is
 * flushed before the next, since triangles and lines use the same buffers and indices count from
 * the start of the current batch.
 */
#include "platform/render/GroundQuad.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderContext.h"

namespace hw {

namespace {
// Points in front of the near plane only (a perspective camera can stand over a large ground
// quad, part of which is then behind it). Convex polygon in, convex polygon out.
int ClipNear(const CameraView& view, const Vec3* in, int n, Vec3* out, int maxOut) {
    // An orthographic view skips the cut, so the points pass through as they are, up to maxOut.
    if (view.orthographic) {
        for (int i = 0; i < n && i < maxOut; ++i) out[i] = in[i];
        return std::min(n, maxOut);
    }
    // The cut lies slightly beyond the near plane, so that points made by it are not left exactly
    // on the plane.
    const float near = view.nearClip + 1e-3f;
    // Walks the edges in order, keeping each start point that is in front and adding a point where
    // an edge crosses. With da = 3 and db = -1 the crossing is 3 / 4 of the way from a to b. The
    // signs differ there, so da - db cannot be zero.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vec3& a = in[i];
        const Vec3& b = in[(i + 1) % n];
        float da = view.Depth(a) - near, db = view.Depth(b) - near;
        if (da >= 0 && m < maxOut) out[m++] = a;
        if ((da >= 0) != (db >= 0) && m < maxOut) out[m++] = a + (b - a) * (da / (da - db));
    }
    return m;
}

// Moves the end that is behind up to the cut, in place, and returns false when both ends are
// behind.
bool ClipSegmentNear(const CameraView& view, Vec3& a, Vec3& b) {
    if (view.orthographic) return true;
    const float near = view.nearClip + 1e-3f;
    float da = view.Depth(a) - near, db = view.Depth(b) - near;
    if (da < 0 && db < 0) return false;
    // With both ends behind ruled out, at most one of these two lines acts, so neither works from
    // a distance the other made stale. For da = -1 and db = 3, a moves a quarter of the way to b.
    if (da < 0) a = a + (b - a) * (da / (da - db));
    if (db < 0) b = b + (a - b) * (db / (db - da));
    return true;
}
}  // namespace

void GroundQuad::Render(RenderContext& ctx) {
    const CameraView& view = ctx.view();
    const Mat4& m = transform().localToWorldMatrix();
    // The corners go round the rectangle, from low x and low z to high x, high z and back; the
    // fill, the interpolation and the outline all rely on that order.
    Vec3 hx(size.x * 0.5f, 0, 0), hz(0, 0, size.y * 0.5f);
    const Vec3 w0 = Vec3(m * Vec4(center - hx - hz, 1)), w1 = Vec3(m * Vec4(center + hx - hz, 1)),
               w2 = Vec3(m * Vec4(center + hx + hz, 1)), w3 = Vec3(m * Vec4(center - hx + hz, 1));
    // World point at cell fractions u (along local x) and w (along local z).
    auto at = [&](float u, float w) {
        // Runs along the two edges of constant z first, then between them: (0, 0) is w0, (1, 0) is
        // w1 and (1, 1) is w2.
        Vec3 a = w0 + (w1 - w0) * u;
        Vec3 b = w3 + (w2 - w3) * u;
        return a + (b - a) * w;
    };
    auto screen = [&](const Vec3& p) { return Vec2(view.Project(p)); };
    auto& verts = ctx.scratchVerts;
    auto& idx = ctx.scratchIdx;
    auto addPolygon = [&](const Vec3* pts, int n, const Color& c) {
        // Eight places are ample: one plane cuts a four-sided polygon to five points at most, when
        // a single corner is behind.
        Vec3 clipped[8];
        int k = ClipNear(view, pts, n, clipped, 8);
        if (k < 3) return;
        // Indices are relative to the whole batch, so each polygon starts from the number of
        // vertices already gathered.
        auto base = static_cast<std::uint32_t>(verts.size());
        Vec2 s[8];
        for (int i = 0; i < k; ++i) {
            s[i] = screen(clipped[i]);
            verts.push_back({s[i], c, {0, 0}});
        }
        ConvexTriangles(s, k, base, idx);
    };
    auto flush = [&]() {
        if (!idx.empty())
            ctx.AddTriangles(verts.data(), static_cast<int>(verts.size()), idx.data(),
                             static_cast<int>(idx.size()));
        verts.clear();
        idx.clear();
    };
    // Lines gather into the scratch buffers and go out as one command per width.
    auto addLine = [&](Vec3 a, Vec3 b, const Color& col) {
        // The ends are taken by value, so clipping here leaves the caller's corners untouched.
        if (!ClipSegmentNear(view, a, b)) return;
        auto base = static_cast<std::uint32_t>(verts.size());
        verts.push_back({screen(a), col, {0, 0}});
        verts.push_back({screen(b), col, {0, 0}});
        idx.insert(idx.end(), {base, base + 1});
    };
    auto flushLines = [&](float width) {
        if (!idx.empty())
            ctx.AddLines(verts.data(), static_cast<int>(verts.size()), idx.data(),
                         static_cast<int>(idx.size()), width);
        verts.clear();
        idx.clear();
    };

    ctx.BeginItem(*this, Vec3(m * Vec4(center, 1)));
    verts.clear();
    idx.clear();
    const Color& c = material.color;
    if (c.a > 0) {
        const Vec3 quad[4] = {w0, w1, w2, w3};
        addPolygon(quad, 4, c);
        flush();
    }
    // Lines, outline and checker fade with the tint's opacity, so fading the tint fades all.
    int gx = std::clamp(gridX, 0, 512), gz = std::clamp(gridZ, 0, 512);
    if (checkerColor.a > 0 && gx > 0 && gz > 0) {
        // A black checker of alpha 0.25 is halved to 0.125 under a tint of alpha 0.5, while over
        // opaque white it becomes an opaque 0.75 grey, the same as blending would give.
        Color cc = checkerColor * Color(1, 1, 1, c.a);
        // Over an opaque quad the checker is a colour of its own: opaque cells fill without
        // blending, which the software renderer does several times faster.
        if (c.a >= 1) cc = Lerp(c, Color(cc.r, cc.g, cc.b, 1), cc.a);
        for (int i = 0; i < gx; ++i)
            for (int k = 0; k < gz; ++k) {
                // Cells whose indices add up to an even number are tinted, starting with the
                // corner at w0: a 3 by 3 grid tints five.
                if ((i + k) % 2 != 0) continue;
                float u0 = static_cast<float>(i) / static_cast<float>(gx);
                // The same division gives the next cell its start, so neighbours meet on exactly
                // equal fractions.
                float u1 = static_cast<float>(i + 1) / static_cast<float>(gx);
                float v0 = static_cast<float>(k) / static_cast<float>(gz);
                float v1 = static_cast<float>(k + 1) / static_cast<float>(gz);
                const Vec3 cell[4] = {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
                addPolygon(cell, 4, cc);
            }
        flush();
    }
    if (gridColor.a > 0 && gridWidth > 0) {
        Color gc = gridColor * Color(1, 1, 1, c.a);
        // Inner lines only, the border being the outline's part: four cells give lines at 0.25,
        // 0.5 and 0.75, and zero or one cell gives none.
        for (int i = 1; i < gx; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(gx);
            addLine(at(u, 0), at(u, 1), gc);
        }
        for (int k = 1; k < gz; ++k) {
            float w = static_cast<float>(k) / static_cast<float>(gz);
            addLine(at(0, w), at(1, w), gc);
        }
        flushLines(gridWidth);
    }
    if (outlineColor.a > 0 && outlineWidth > 0) {
        Color oc = outlineColor * Color(1, 1, 1, c.a);
        const Vec3 quad[4] = {w0, w1, w2, w3};
        for (int i = 0; i < 4; ++i) addLine(quad[i], quad[(i + 1) % 4], oc);
        flushLines(outlineWidth);
    }
}

void GroundQuad::Configure(const Fields& f) {
    Renderer::Configure(f);
    f.Get("size", size);
    f.Get("center", center);
    f.Get("outlineColor", outlineColor);
    f.Get("outlineWidth", outlineWidth);
    Vec2 grid;
    // The counts change only when the field is read, and fractions are cut off, so 4.9 means 4
    // cells.
    if (f.Get("grid", grid)) {
        gridX = static_cast<int>(grid.x);
        gridZ = static_cast<int>(grid.y);
    }
    f.Get("gridColor", gridColor);
    f.Get("gridWidth", gridWidth);
    f.Get("checkerColor", checkerColor);
}

}  // namespace hw
