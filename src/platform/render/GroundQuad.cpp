#include "platform/render/GroundQuad.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderContext.h"

namespace hw {

void GroundQuad::Render(RenderContext& ctx) {
    const Mat4& m = transform().localToWorldMatrix();
    Vec3 hx(size.x * 0.5f, 0, 0), hz(0, 0, size.y * 0.5f);
    Vec3 world[4] = {Vec3(m * Vec4(center - hx - hz, 1)), Vec3(m * Vec4(center + hx - hz, 1)),
                     Vec3(m * Vec4(center + hx + hz, 1)), Vec3(m * Vec4(center - hx + hz, 1))};
    Vec2 s[4];
    if (!ctx.ProjectAll(world, 4, s)) return;
    ctx.BeginItem(*this, Vec3(m * Vec4(center, 1)));
    const Color& c = material.color;
    if (c.a > 0) {
        Vertex2D v[4] = {
            {s[0], c, {0, 0}}, {s[1], c, {0, 0}}, {s[2], c, {0, 0}}, {s[3], c, {0, 0}}};
        const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        ctx.AddTriangles(v, 4, idx, 6);
    }
    // Lines, outline and checker fade with the tint's opacity, so fading the tint fades all.
    // Points on the quad by cell fractions (u along x, w along z).
    auto at = [&](float u, float w) {
        Vec2 a = s[0] + (s[1] - s[0]) * u;
        Vec2 b = s[3] + (s[2] - s[3]) * u;
        return a + (b - a) * w;
    };
    int gx = std::clamp(gridX, 0, 512), gz = std::clamp(gridZ, 0, 512);
    if (checkerColor.a > 0 && gx > 0 && gz > 0) {
        auto& verts = ctx.scratchVerts;
        auto& idx = ctx.scratchIdx;
        verts.clear();
        idx.clear();
        Color cc = checkerColor * Color(1, 1, 1, c.a);
        for (int i = 0; i < gx; ++i)
            for (int k = 0; k < gz; ++k) {
                if ((i + k) % 2 != 0) continue;
                float u0 = static_cast<float>(i) / static_cast<float>(gx);
                float u1 = static_cast<float>(i + 1) / static_cast<float>(gx);
                float w0 = static_cast<float>(k) / static_cast<float>(gz);
                float w1 = static_cast<float>(k + 1) / static_cast<float>(gz);
                auto base = static_cast<std::uint32_t>(verts.size());
                verts.push_back({at(u0, w0), cc, {0, 0}});
                verts.push_back({at(u1, w0), cc, {0, 0}});
                verts.push_back({at(u1, w1), cc, {0, 0}});
                verts.push_back({at(u0, w1), cc, {0, 0}});
                const std::uint32_t q[6] = {0, 1, 2, 0, 2, 3};
                for (std::uint32_t j : q) idx.push_back(base + j);
            }
        if (!idx.empty())
            ctx.AddTriangles(verts.data(), static_cast<int>(verts.size()), idx.data(),
                             static_cast<int>(idx.size()));
    }
    if (gridColor.a > 0 && gridWidth > 0) {
        Color gc = gridColor * Color(1, 1, 1, c.a);
        for (int i = 1; i < gx; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(gx);
            ctx.AddLine(at(u, 0), at(u, 1), gridWidth, gc);
        }
        for (int k = 1; k < gz; ++k) {
            float w = static_cast<float>(k) / static_cast<float>(gz);
            ctx.AddLine(at(0, w), at(1, w), gridWidth, gc);
        }
    }
    if (outlineColor.a > 0 && outlineWidth > 0) {
        Color oc = outlineColor * Color(1, 1, 1, c.a);
        for (int i = 0; i < 4; ++i) ctx.AddLine(s[i], s[(i + 1) % 4], outlineWidth, oc);
    }
}

void GroundQuad::Configure(const Fields& f) {
    Renderer::Configure(f);
    f.Get("size", size);
    f.Get("center", center);
    f.Get("outlineColor", outlineColor);
    f.Get("outlineWidth", outlineWidth);
    Vec2 grid;
    if (f.Get("grid", grid)) {
        gridX = static_cast<int>(grid.x);
        gridZ = static_cast<int>(grid.y);
    }
    f.Get("gridColor", gridColor);
    f.Get("gridWidth", gridWidth);
    f.Get("checkerColor", checkerColor);
}

}  // namespace hw
