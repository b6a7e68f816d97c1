#include "platform/render/ShadedBox.h"

#include <cmath>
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
    // What the box found off screen stays off screen under the same view.
    auto addAgain = [&] {
        if (d.culled) return ctx.CountCulled();
        ctx.BeginItem(*this, d.pivot);
        ctx.AddShape(d.shape, d.moved ? &d.shift : nullptr);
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
    const Keys keys = stamp != 0 ? InputKeys(m, ctx.view().orthographic) : Keys{};
    // A box alike in every input to one drawn before it this frame adds what that one added.
    if (const auto* other = static_cast<const ShadedBox*>(ctx.FindAlike(keys.exact));
        other && other->drawn_.Matches(stamp, m, *this)) {
        const Drawn& o = other->drawn_;
        remember(o.pivot);
        d.shape = o.shape;
        d.moved = o.moved;
        d.shift = o.shift;
        d.culled = o.culled;
        return addAgain();
    }
    const Vec3 half = size * 0.5f;
    Vec3 corners[8];
    auto corner = [&](int i) {
        Vec3 local(center.x + ((i & 1) ? half.x : -half.x), center.y + ((i & 2) ? size.y : 0.0f),
                   center.z + ((i & 4) ? half.z : -half.z));
        return Vec3(m * Vec4(local, 1));
    };
    corners[0] = corner(0);
    auto allCorners = [&] {
        for (int i = 1; i < 8; ++i) corners[i] = corner(i);
    };
    Vec3 pivot = Vec3(m * Vec4(center, 1));
    // In a flat (orthographic) view a box that differs from one drawn this frame only in its
    // place has that one's outline and faces, moved on screen: a town's walls, and its
    // buildings of one kind and level, are worked out once each. The points differ from those
    // worked out afresh by float rounding only, far below a pixel.
    const auto* moved = static_cast<const ShadedBox*>(ctx.FindAlike(keys.moved));
    bool cornersMade = false;
    if (moved && moved->drawn_.MatchesMoved(stamp, m, *this) && !moved->drawn_.shape.empty()) {
        Vec2 screen[8];
        bool inView;
        if (SurelyBeforeFarPlane(ctx.view(), m, pivot)) {
            inView = ctx.ProjectAll(corners, 1, screen);
        } else {
            allCorners();
            cornersMade = true;
            inView = ctx.ProjectAll(corners, 8, screen);
        }
        if (inView) {
            const Drawn& o = moved->drawn_;
            remember(pivot);
            d.firstCorner = screen[0];
            d.shape = o.shape;
            d.moved = true;
            d.shift = screen[0] - o.firstCorner;
            // An empty shape was never taken, so it is never counted as dropped.
            d.culled = ctx.OffScreen(d.shape, &d.shift);
            ctx.KeepAlike(keys.exact, this);
            return addAgain();
        }
    }
    if (!cornersMade) allCorners();
    ctx.BeginItem(*this, pivot);
    const int culledBefore = ctx.culled();
    Vec3 inside = Vec3(m * Vec4(center + Vec3(0, size.y * 0.5f, 0), 1));
    DrawSolid(ctx, corners, 8, kBoxFaces, 6, inside, material.color,
              edges ? EdgeColor(material.color) : Color::Clear());
    remember(pivot);
    if (keys.moved != 0 && ctx.ProjectAll(corners, 1, &d.firstCorner))
        ctx.KeepAlike(keys.moved, this);
    d.shape.Keep(ctx.scratchVerts.data(), static_cast<std::uint32_t>(ctx.scratchVerts.size()),
                 ctx.scratchIdx.data(), static_cast<std::uint32_t>(ctx.scratchIdx.size()));
    d.moved = false;
    d.culled = ctx.culled() != culledBefore;
    ctx.KeepAlike(keys.exact, this);
}

ShadedBox::Keys ShadedBox::InputKeys(const Mat4& m, bool flat) const {
    // FNV-1a over the bits of every input; never 0 (0 means "no key").
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const float* f, int n) {
        for (int i = 0; i < n; ++i) {
            std::uint32_t bits;
            std::memcpy(&bits, &f[i], sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
    };
    mix(&size.x, 3);
    mix(&center.x, 3);
    mix(&material.color.r, 4);
    h = (h ^ (edges ? 1u : 2u)) * 1099511628211ull;
    mix(&m[0][0], 12);
    const std::uint64_t moved = (h ^ 3u) * 1099511628211ull;
    mix(&m[3][0], 4);
    return {h ? h : 1, !flat ? 0 : moved ? moved : 1};
}

bool ShadedBox::SurelyBeforeFarPlane(const CameraView& view, const Mat4& m,
                                     const Vec3& pivot) const {
    // No corner is farther from the pivot than the columns' lengths (bounded by their sums of
    // magnitudes) times the box's extent along each; the margin dwarfs any rounding.
    auto reach = [&m](int c) {
        return std::fabs(m[c][0]) + std::fabs(m[c][1]) + std::fabs(m[c][2]);
    };
    const float far = reach(0) * std::fabs(size.x * 0.5f) + reach(1) * std::fabs(size.y) +
                      reach(2) * std::fabs(size.z * 0.5f);
    return view.Depth(pivot) + far * 1.01f + 1.0f < view.farClip;
}

void ShadedBox::Configure(const Fields& f) {
    Renderer::Configure(f);
    f.Get("size", size);
    f.Get("center", center);
    f.Get("edges", edges);
}

}  // namespace hw
