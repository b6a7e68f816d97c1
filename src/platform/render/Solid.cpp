#include "platform/render/Solid.h"

#include <algorithm>

namespace hw {

Color EdgeColor(const Color& c) {
    if (c.a < 0.99f) return Color::Clear();
    return {c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 0.55f};
}

void DrawSolid(RenderContext& ctx, const Vec3* corners, int cornerCount, const SolidFace* faces,
               int faceCount, const Vec3& inside, const Color& color, const Color& edge) {
    const CameraView& view = ctx.view();
    Vec2 screen[16];
    if (cornerCount > 16 || !ctx.ProjectAll(corners, cornerCount, screen)) return;
    auto& verts = ctx.scratchVerts;
    auto& idx = ctx.scratchIdx;
    verts.clear();
    idx.clear();
    struct Edge {
        std::uint8_t a, b;
    };
    Edge edges[32];
    int edgeCount = 0;
    for (int f = 0; f < faceCount; ++f) {
        const SolidFace& face = faces[f];
        const Vec3& p0 = corners[face.corner[0]];
        Vec3 n =
            glm::cross(corners[face.corner[1]] - p0, corners[face.corner[face.count - 1]] - p0);
        float len = glm::length(n);
        if (len < 1e-9f) continue;
        n /= len;
        Vec3 centre(0);
        for (int k = 0; k < face.count; ++k) centre += corners[face.corner[k]];
        centre /= static_cast<float>(face.count);
        if (glm::dot(n, centre - inside) < 0) n = -n;
        Vec3 toFace = view.orthographic ? view.forward : centre - view.position;
        if (glm::dot(n, toFace) >= -1e-5f) continue;  // turned away (or seen edge-on)
        Color c = Shaded(color, Shade(n));
        auto base = static_cast<std::uint32_t>(verts.size());
        for (int k = 0; k < face.count; ++k) verts.push_back({screen[face.corner[k]], c, {0, 0}});
        for (int k = 1; k + 1 < face.count; ++k) {
            idx.push_back(base);
            idx.push_back(base + static_cast<std::uint32_t>(k));
            idx.push_back(base + static_cast<std::uint32_t>(k + 1));
        }
        if (edge.a > 0) {
            for (int k = 0; k < face.count; ++k) {
                std::uint8_t a = face.corner[k], b = face.corner[(k + 1) % face.count];
                if (a > b) std::swap(a, b);
                bool seen = false;
                for (int e = 0; e < edgeCount && !seen; ++e)
                    seen = edges[e].a == a && edges[e].b == b;
                if (!seen && edgeCount < 32) edges[edgeCount++] = {a, b};
            }
        }
    }
    if (idx.empty()) return;
    // Edges as thin quads in the same command as the faces, so a solid stays one command.
    for (int e = 0; e < edgeCount; ++e) {
        Vec2 a = screen[edges[e].a], b = screen[edges[e].b];
        Vec2 d = b - a;
        float len = glm::length(d);
        if (len < 0.5f) continue;
        Vec2 n = Vec2(-d.y, d.x) / len * 0.5f;
        auto base = static_cast<std::uint32_t>(verts.size());
        verts.push_back({a + n, edge, {0, 0}});
        verts.push_back({b + n, edge, {0, 0}});
        verts.push_back({b - n, edge, {0, 0}});
        verts.push_back({a - n, edge, {0, 0}});
        const std::uint32_t q[6] = {0, 1, 2, 0, 2, 3};
        for (std::uint32_t k : q) idx.push_back(base + k);
    }
    ctx.AddTriangles(verts.data(), static_cast<int>(verts.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

}  // namespace hw
