#include "platform/render/ShadedBox.h"

#include <cstring>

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

bool ShadedBox::Drawn::Matches(std::uint64_t stamp, const Mat4& m, const ShadedBox& box) const {
    return MatchesMoved(stamp, m, box) && matrix[3] == m[3];
}

bool ShadedBox::Drawn::MatchesMoved(std::uint64_t stamp, const Mat4& m,
                                    const ShadedBox& box) const {
    return stamp != 0 && viewStamp == stamp && matrix[0] == m[0] && matrix[1] == m[1] &&
           matrix[2] == m[2] && size == box.size && center == box.center &&
           color == box.material.color && edges == box.edges;
}

void ShadedBox::Render(RenderContext& ctx) {
    const Mat4& m = transform().localToWorldMatrix();
    Drawn& d = drawn_;
    const std::uint64_t stamp = ctx.viewStamp();
    auto addAgain = [&] {
        ctx.BeginItem(*this, d.pivot);
        if (!d.shape.empty())
            ctx.AddTrianglesAgain(d.shape.vertices(), static_cast<int>(d.shape.vertexCount()),
                                  d.shape.indices(), static_cast<int>(d.shape.indexCount()),
                                  d.culled);
    };
    if (d.Matches(stamp, m, *this)) return addAgain();
    auto remember = [&](const Vec3& pivot) {
        d.viewStamp = stamp;
        d.matrix = m;
        d.size = size;
        d.center = center;
        d.color = material.color;
        d.edges = edges;
        d.pivot = pivot;
    };
    // A box alike in every input to one drawn before it this frame adds what that one added.
    const std::uint64_t key = stamp != 0 ? InputKey(m) : 0;
    if (const auto* other = static_cast<const ShadedBox*>(ctx.FindAlike(key));
        other && other->drawn_.Matches(stamp, m, *this)) {
        const Drawn& o = other->drawn_;
        remember(o.pivot);
        d.shape = o.shape;
        d.culled = o.culled;
        return addAgain();
    }
    Vec3 half = size * 0.5f;
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        Vec3 local(center.x + ((i & 1) ? half.x : -half.x), center.y + ((i & 2) ? size.y : 0.0f),
                   center.z + ((i & 4) ? half.z : -half.z));
        corners[i] = Vec3(m * Vec4(local, 1));
    }
    Vec3 pivot = Vec3(m * Vec4(center, 1));
    ctx.BeginItem(*this, pivot);
    const int culledBefore = ctx.culled();
    // In a flat (orthographic) view a box that differs from one drawn this frame only in its
    // place has that one's outline and faces, moved on screen: a town's walls, and its
    // buildings of one kind and level, are worked out once each. The points differ from those
    // worked out afresh by float rounding only, far below a pixel.
    const std::uint64_t movedKey = ctx.view().orthographic && stamp != 0 ? InputKey(m, true) : 0;
    const auto* moved = static_cast<const ShadedBox*>(ctx.FindAlike(movedKey));
    Vec2 screen[8];
    if (moved && moved->drawn_.MatchesMoved(stamp, m, *this) && !moved->drawn_.shape.empty() &&
        ctx.ProjectAll(corners, 8, screen)) {
        const Drawn& o = moved->drawn_;
        const Vec2 shift = screen[0] - o.firstCorner;
        auto& verts = ctx.scratchVerts;
        verts.assign(o.shape.vertices(), o.shape.vertices() + o.shape.vertexCount());
        for (Vertex2D& v : verts) v.position += shift;
        ctx.AddTriangles(verts.data(), static_cast<int>(verts.size()), o.shape.indices(),
                         static_cast<int>(o.shape.indexCount()));
        remember(pivot);
        d.firstCorner = screen[0];
        d.shape.Keep(verts.data(), static_cast<std::uint32_t>(verts.size()), o.shape.indices(),
                     o.shape.indexCount());
        d.culled = ctx.culled() != culledBefore;
        ctx.KeepAlike(key, this);
        return;
    }
    Vec3 inside = Vec3(m * Vec4(center + Vec3(0, size.y * 0.5f, 0), 1));
    DrawSolid(ctx, corners, 8, kBoxFaces, 6, inside, material.color,
              edges ? EdgeColor(material.color) : Color::Clear());
    remember(pivot);
    if (movedKey != 0 && ctx.ProjectAll(corners, 1, &d.firstCorner))
        ctx.KeepAlike(movedKey, this);
    d.shape.Keep(ctx.scratchVerts.data(), static_cast<std::uint32_t>(ctx.scratchVerts.size()),
                 ctx.scratchIdx.data(), static_cast<std::uint32_t>(ctx.scratchIdx.size()));
    d.culled = ctx.culled() != culledBefore;
    ctx.KeepAlike(key, this);
}

std::uint64_t ShadedBox::InputKey(const Mat4& m, bool moved) const {
    // FNV-1a over the bits of every input; never 0 (0 means "no key").
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const float* f, int n) {
        for (int i = 0; i < n; ++i) {
            std::uint32_t bits;
            std::memcpy(&bits, &f[i], sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
    };
    mix(&m[0][0], moved ? 12 : 16);
    if (moved) h = (h ^ 3u) * 1099511628211ull;
    mix(&size.x, 3);
    mix(&center.x, 3);
    mix(&material.color.r, 4);
    h = (h ^ (edges ? 1u : 2u)) * 1099511628211ull;
    return h ? h : 1;
}

void ShadedBox::Configure(const Fields& f) {
    Renderer::Configure(f);
    f.Get("size", size);
    f.Get("center", center);
    f.Get("edges", edges);
}

}  // namespace hw
