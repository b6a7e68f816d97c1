#include "platform/render/ShadedBox.h"

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/render/Solid.h"

namespace hw {
namespace {
// Corner i has x = bit 0, y = bit 1, z = bit 2.
constexpr SolidFace kBoxFaces[6] = {
    {4, {0, 2, 6, 4}}, {4, {1, 5, 7, 3}}, {4, {0, 4, 5, 1}},
    {4, {2, 3, 7, 6}}, {4, {0, 1, 3, 2}}, {4, {4, 6, 7, 5}},
};
}  // namespace

void ShadedBox::Render(RenderContext& ctx) {
    const Mat4& m = transform().localToWorldMatrix();
    Drawn& d = drawn_;
    if (ctx.viewStamp() != 0 && d.viewStamp == ctx.viewStamp() && d.matrix == m && d.size == size &&
        d.center == center && d.color == material.color && d.edges == edges) {
        ctx.BeginItem(*this, d.pivot);
        if (!d.idx.empty())
            ctx.AddTriangles(d.verts.data(), static_cast<int>(d.verts.size()), d.idx.data(),
                             static_cast<int>(d.idx.size()));
        return;
    }
    Vec3 half = size * 0.5f;
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        Vec3 local(center.x + ((i & 1) ? half.x : -half.x), center.y + ((i & 2) ? size.y : 0.0f),
                   center.z + ((i & 4) ? half.z : -half.z));
        corners[i] = Vec3(m * Vec4(local, 1));
    }
    Vec3 pivot = Vec3(m * Vec4(center, 1));
    Vec3 inside = Vec3(m * Vec4(center + Vec3(0, size.y * 0.5f, 0), 1));
    ctx.BeginItem(*this, pivot);
    DrawSolid(ctx, corners, 8, kBoxFaces, 6, inside, material.color,
              edges ? EdgeColor(material.color) : Color::Clear());
    d.viewStamp = ctx.viewStamp();
    d.matrix = m;
    d.size = size;
    d.center = center;
    d.color = material.color;
    d.edges = edges;
    d.pivot = pivot;
    d.verts = ctx.scratchVerts;
    d.idx = ctx.scratchIdx;
}

void ShadedBox::Configure(const Fields& f) {
    Renderer::Configure(f);
    f.Get("size", size);
    f.Get("center", center);
    f.Get("edges", edges);
}

}  // namespace hw
