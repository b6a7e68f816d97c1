#pragma once
// A small bar over a world point, drawn in screen pixels on top of the world: health bars over
// damaged troops and buildings. It keeps its size at every zoom so it reads at a glance.
#include "platform/render/Renderer.h"

namespace hw {

class WorldBar : public Renderer {
    HW_COMPONENT(WorldBar)
  public:
    float fill = 1;           // 0 … 1
    float fill2 = -1;         // a second, thinner bar under it (shield); < 0: none
    Vec2 size{36, 6};         // pixels
    Vec3 center{0, 1.5f, 0};  // local offset of the anchor
    Color backColor{0.05f, 0.05f, 0.05f, 0.85f};
    Color lowColor{0.9f, 0.2f, 0.15f, 1};  // fill colour when nearly empty; the material colour
                                           // is the colour when full
    Color fill2Color{0.55f, 0.75f, 1, 1};

    void Render(RenderContext& ctx) override;
    // Fields: fill, size, center, backColor, lowColor, color.
    void Configure(const Fields& f) override;
};

}  // namespace hw
