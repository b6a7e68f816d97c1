#pragma once
// A flat rectangle on the ground (its object's local x-z plane): ground tiles, tile grids,
// footprints and selection areas. Optional outline and grid lines (in screen pixels, so they
// stay fine at any zoom) and a checker tint on every other cell.
#include "platform/render/Renderer.h"

namespace hw {

class GroundQuad : public Renderer {
    HW_COMPONENT(GroundQuad)
  public:
    Vec2 size{1, 1};       // along local x and z
    Vec3 center{0, 0, 0};  // local position of the middle
    Color outlineColor = Color::Clear();
    float outlineWidth = 0;    // pixels
    int gridX = 0, gridZ = 0;  // cells; lines between them when above 1
    Color gridColor{0, 0, 0, 0.15f};
    float gridWidth = 1;                  // pixels
    Color checkerColor = Color::Clear();  // laid over every other cell

    bool isFlat() const override { return true; }
    void Render(RenderContext& ctx) override;
    // Fields: size, center, color, outlineColor, outlineWidth, grid ("x z"), gridColor,
    // gridWidth, checkerColor.
    void Configure(const Fields& f) override;
};

}  // namespace hw
