#include "platform/render/Solid.h"

#include <algorithm>

namespace hw {

Color EdgeColor(const Color& c) {
    if (c.a < 0.99f) return Color::Clear();
    // Opaque, so that solids stay opaque batches (cheaper to fill than blended ones).
    return {c.r * 0.62f, c.g * 0.62f, c.b * 0.62f, 1.0f};
}

namespace {
// The polygon moved inwards by `by` pixels on every side (convex, either winding, at most 16
// corners).
int Inset(const Vec2* in, int n, float by, Vec2* out) {
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2& a = in[i];
        const Vec2& b = in[i + 1 < n ? i + 1 : 0];
        area += a.x * b.y - a.y * b.x;
    }
    float side = area >= 0 ? 1.0f : -1.0f;
    // Each side's inward normal once; a corner takes those of the two sides it joins.
    Vec2 normal[16];
    for (int i = 0; i < n; ++i) {
        Vec2 d = in[i + 1 < n ? i + 1 : 0] - in[i];
        float l = glm::length(d);
        normal[i] = l > 1e-5f ? Vec2(-d.y, d.x) / l * side : Vec2(0);
    }
    for (int i = 0; i < n; ++i) {
        const Vec2& cur = in[i];
        Vec2 n0 = normal[i > 0 ? i - 1 : n - 1], n1 = normal[i];
        Vec2 bis = n0 + n1;
        float bl = glm::length(bis);
        if (bl < 1e-5f) {
            out[i] = cur;
            continue;
        }
        bis /= bl;
        float c = glm::dot(bis, n1);
        out[i] = cur + bis * (by / std::max(c, 0.3f));
    }
    return n;
}
// The convex hull of the points (at most 16) into `out` (room for 32), anticlockwise in screen
// terms; its point count.
int ConvexHull(const Vec2* in, int n, Vec2* out) {
    Vec2 p[16];
    std::copy(in, in + n, p);
    std::sort(p, p + n,
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    int k = 0;
    for (int i = 0; i < n; ++i) {  // lower chain
        while (k >= 2 && cross(out[k - 2], out[k - 1], p[i]) <= 0) --k;
        out[k++] = p[i];
    }
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {  // upper chain
        while (k >= lower && cross(out[k - 2], out[k - 1], p[i]) <= 0) --k;
        out[k++] = p[i];
    }
    return std::max(0, k - 1);
}
}  // namespace

void DrawSolid(RenderContext& ctx, const Vec3* corners, int cornerCount, const SolidFace* faces,
               int faceCount, const Vec3& inside, const Color& color, const Color& edge) {
    const CameraView& view = ctx.view();
    auto& verts = ctx.scratchVerts;
    auto& idx = ctx.scratchIdx;
    verts.clear();
    idx.clear();
    Vec2 screen[16];
    if (cornerCount > 16 || !ctx.ProjectAll(corners, cornerCount, screen)) return;
    auto addPolygon = [&](const Vec2* p, int n, const Rgba8 c) {
        auto base = static_cast<std::uint32_t>(verts.size());
        for (int k = 0; k < n; ++k) verts.push_back({p[k], c, {0, 0}});
        ConvexTriangles(p, n, base, idx);
    };
    if (edge.a > 0) {
        // The whole outline in the edge colour, each face a little inside it on top: where
        // two faces meet their two rims make one line, and the rims cost one polygon.
        Vec2 hull[32];
        addPolygon(hull, ConvexHull(screen, cornerCount, hull), edge);
    }
    for (int f = 0; f < faceCount; ++f) {
        const SolidFace& face = faces[f];
        const Vec3& p0 = corners[face.corner[0]];
        Vec3 n =
            glm::cross(corners[face.corner[1]] - p0, corners[face.corner[face.count - 1]] - p0);
        float len = glm::length(n);
        if (len < 1e-9f) continue;
        n /= len;
        // Any point of the face's plane gives the same signs as its centre would.
        if (glm::dot(n, p0 - inside) < 0) n = -n;
        Vec3 toFace = view.orthographic ? view.forward : p0 - view.position;
        if (glm::dot(n, toFace) >= -1e-5f) continue;  // turned away (or seen edge-on)
        Color c = Shaded(color, Shade(n));
        Vec2 pts[4];
        for (int k = 0; k < face.count; ++k) pts[k] = screen[face.corner[k]];
        if (edge.a > 0) {
            Vec2 inner[4];
            Inset(pts, face.count, 0.7f, inner);
            addPolygon(inner, face.count, c);
        } else {
            addPolygon(pts, face.count, c);
        }
    }
    if (idx.empty()) return;
    ctx.AddTriangles(verts.data(), static_cast<int>(verts.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

}  // namespace hw
