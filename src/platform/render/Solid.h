#pragma once
// Drawing of small convex solids (boxes, roofs): faces turned away from the camera are left
// out, the rest are shaded by their direction; a convex solid's visible faces never overlap,
// so they need no order among themselves.
#include <cstdint>
#include <vector>

#include "platform/render/RenderContext.h"

namespace hw {

struct SolidFace {
    std::uint8_t count = 4;  // 3 or 4 corners
    std::uint8_t corner[4] = {0, 0, 0, 0};
};

// corners: world points; inside: a world point inside the solid (faces are turned outwards
// from it). Edges of the drawn faces get `edge` colour lines when its alpha is above zero.
// What it added is left in the context's scratch buffers (empty when nothing).
void DrawSolid(RenderContext& ctx, const Vec3* corners, int cornerCount, const SolidFace* faces,
               int faceCount, const Vec3& inside, const Color& color, const Color& edge);

// Darker edge colour for a face colour (clear when the solid is see-through, where doubled
// lines would show).
Color EdgeColor(const Color& c);

}  // namespace hw
