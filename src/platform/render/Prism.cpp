/*
 * Draws a gable or pyramid roof as a five-faced solid. Render first offers its inputs and matrix
 * to the kept shape, and if that can be reused nothing else is done. Otherwise it places the
 * corners, draws them through DrawSolid and hands the result to Keep for later frames.
 */
#include "platform/render/Prism.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Solid.h"

namespace hw {
namespace {
// Base corners 0…3 (−x−z, +x−z, +x+z, −x+z); gable ridge ends 4 (low end) and 5, pyramid apex 4.
constexpr SolidFace kGableX[5] = {
    {4, {0, 1, 5, 4}}, {4, {3, 4, 5, 2}}, {3, {0, 4, 3, 0}}, {3, {1, 2, 5, 0}}, {4, {0, 3, 2, 1}},
};
// Each face is its corner count followed by corner indices; triangles fill the unused fourth place
// with 0.
constexpr SolidFace kGableZ[5] = {
    {4, {0, 3, 5, 4}}, {4, {1, 4, 5, 2}}, {3, {0, 1, 4, 0}}, {3, {3, 5, 2, 0}}, {4, {0, 3, 2, 1}},
};
constexpr SolidFace kPyramid[5] = {
    {3, {0, 1, 4, 0}}, {3, {1, 2, 4, 0}}, {3, {2, 3, 4, 0}}, {3, {3, 0, 4, 0}}, {4, {0, 3, 2, 1}},
};
}  // namespace

void Prism::Render(RenderContext& ctx) {
    const Mat4& m = transform().localToWorldMatrix();
    // Whatever besides the matrix changes the picture has to be in here, or a stale shape would be
    // reused after that field changes.
    const Inputs in{{size, center, material.color, edges}, shape, ridgeAlongX, overhang};
    // Overhang is added on both sides: width 1 with overhang 0.1 gives a half width of 0.6, so 1.2
    // in all.
    float hx = size.x * 0.5f + overhang, hz = size.z * 0.5f + overhang, h = size.y;
    Vec3 local[6] = {{-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}};
    auto place = [&] {
        return SolidPlace{
            Vec3(m * Vec4(center, 1)), Vec3(m * Vec4(center + local[0], 1)), {hx, h, hz}};
    };
    if (kept_.Take(ctx, *this, m, in, place)) return;
    int count = 5;
    const SolidFace* faces = kPyramid;
    if (shape == PrismShape::Pyramid) {
        local[4] = {0, h, 0};
    } else if (ridgeAlongX) {
        // The ridge runs the full length of the base, overhang included, so the gable ends stand
        // upright.
        local[4] = {-hx, h, 0};
        local[5] = {hx, h, 0};
        count = 6;
        faces = kGableX;
    } else {
        local[4] = {0, h, -hz};
        local[5] = {0, h, hz};
        count = 6;
        faces = kGableZ;
    }
    Vec3 world[6];
    for (int i = 0; i < count; ++i) world[i] = Vec3(m * Vec4(center + local[i], 1));
    // Must hold the same values as the place lambda above, since both describe this solid to the
    // kept shape.
    const SolidPlace at{Vec3(m * Vec4(center, 1)), world[0], {hx, h, hz}};
    // A point on the axis at 0.3 of the height lies within both the gable and the pyramid.
    Vec3 inside = Vec3(m * Vec4(center + Vec3(0, h * 0.3f, 0), 1));
    ctx.BeginItem(*this, at.pivot);
    const int culledBefore = ctx.culled();
    DrawSolid(ctx, world, count, faces, 5, inside, material.color,
              edges ? EdgeColor(material.color) : Color::Clear());
    kept_.Keep(ctx, m, in, at, culledBefore);
}

void Prism::Configure(const Fields& f) {
    Renderer::Configure(f);
    f.Get("size", size);
    f.Get("center", center);
    f.Get("overhang", overhang);
    f.Get("edges", edges);
    std::string s;
    // An unknown shape keeps the current one and logs a warning, while any ridge value other than
    // "z" means x.
    if (f.Get("shape", s)) {
        if (s == "pyramid")
            shape = PrismShape::Pyramid;
        else if (s == "gable")
            shape = PrismShape::Gable;
        else
            Log::Warning("Prism: unknown shape '" + s + "' (gable or pyramid)");
    }
    if (f.Get("ridge", s)) ridgeAlongX = s != "z";
}

}  // namespace hw
