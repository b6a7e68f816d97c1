#pragma once
// A flat disc, or a ring when innerRadius is above zero, on the ground (its object's local x-z
// plane): range rings, shadows, area markers. Scaling the object scales the disc.
#include "platform/render/Renderer.h"

namespace hw {

class GroundDisc : public Renderer {
    HW_COMPONENT(GroundDisc)
  public:
    float radius = 0.5f;
    float innerRadius = 0;
    int segments = 48;
    Vec3 center{0, 0, 0};
    Color outlineColor = Color::Clear();  // a thin line along the outer (and inner) edge
    float outlineWidth = 1;               // pixels

    bool isFlat() const override { return true; }
    void Render(RenderContext& ctx) override;
    // Fields: radius, innerRadius, segments, center, color, outlineColor, outlineWidth.
    void Configure(const Fields& f) override;
};

}  // namespace hw
