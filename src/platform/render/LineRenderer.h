#pragma once
// A ribbon through a list of points that always faces the camera: beams, flames, paths.
// Widths are world units (they shrink with zoom like the world does); colours run from the
// first point to the last and are multiplied by the tint. With a texture sprite, the picture
// repeats along the line `textureScale.x` times per whole line, moved by `textureOffset`.
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

namespace hw {

struct Sprite;

class LineRenderer : public Renderer {
    HW_COMPONENT(LineRenderer)
  public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;  // false: positions are in the object's local space
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();
    std::string texture;  // atlas sprite name; empty: plain colour

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(static_cast<std::size_t>(n < 0 ? 0 : n)); }
    void SetPosition(int i, const Vec3& p);
    Vec3 GetPosition(int i) const;
    void SetPositions(std::vector<Vec3> p) { positions = std::move(p); }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }

    void Render(RenderContext& ctx) override;
    // Fields: positions ("x y z;x y z;…"), useWorldSpace, loop, startWidth, endWidth, width,
    // startColor, endColor, texture, plus the common ones.
    void Configure(const Fields& f) override;

  private:
    const Sprite* sprite_ = nullptr;
    std::string spriteName_;
};

}  // namespace hw
