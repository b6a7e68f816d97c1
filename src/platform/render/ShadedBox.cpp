/*
 * Draws a box as a lit solid. Render offers the draw to kept_ first; only when Take declines does
 * it work out the eight corners, pass them to DrawSolid and give the result to Keep.
 */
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
    const SolidLook in{size, center, material.color, edges};
    const Vec3 half = size * 0.5f;
    // The bits of i choose the sides, and y starts at the base: with size 2 1 2 and center 0 0 0,
    // corner 5 is (1, 0, 1) before the transform.
    auto corner = [&](int i) {
        Vec3 local(center.x + ((i & 1) ? half.x : -half.x), center.y + ((i & 2) ? size.y : 0.0f),
                   center.z + ((i & 4) ? half.z : -half.z));
        return Vec3(m * Vec4(local, 1));
    };
    auto place = [&] {
        return SolidPlace{Vec3(m * Vec4(center, 1)), corner(0), {half.x, size.y, half.z}};
    };
    if (kept_.Take(ctx, *this, m, in, place)) return;
    const SolidPlace at = place();
    Vec3 corners[8];
    corners[0] = at.first;
    for (int i = 1; i < 8; ++i) corners[i] = corner(i);
    ctx.BeginItem(*this, at.pivot);
    const int culledBefore = ctx.culled();
    // The middle of the box, half its height above the base. DrawSolid turns each face's normal
    // away from this point, so the winding in kBoxFaces does not matter.
    Vec3 inside = Vec3(m * Vec4(center + Vec3(0, size.y * 0.5f, 0), 1));
    DrawSolid(ctx, corners, 8, kBoxFaces, 6, inside, material.color,
              edges ? EdgeColor(material.color) : Color::Clear());
    kept_.Keep(ctx, m, in, at, culledBefore);
}

void ShadedBox::Configure(const Fields& f) {
    Renderer::Configure(f);
    f.Get("size", size);
    f.Get("center", center);
    f.Get("edges", edges);
}

}  // namespace hw
