#pragma once
// A picture from the sprite atlas in the world, tinted by its colour times the material tint.
// Billboard: upright and facing the camera at the object's position (units, icons over
// buildings). Ground: lying in the object's local x-z plane, top of the picture towards +z
// (shadows, markers). Transform: in the object's local x-y plane, as the object turns it (the
// isometric sprites whose objects are turned to (30, 45, angle)).
#include <string>

#include "platform/render/Renderer.h"

namespace hw {

struct Sprite;

enum class SpriteMode { Billboard, Ground, Transform };

class SpriteRenderer : public Renderer {
    HW_COMPONENT(SpriteRenderer)
  public:
    Color color = Color::White();
    bool flipX = false, flipY = false;
    Vec2 size{1, 1};         // world units, before the object's scale
    Vec2 pivot{0.5f, 0.5f};  // point of the picture at the object's position (0, 0) bottom-left
    Vec3 center{0, 0, 0};    // local offset of that point
    SpriteMode mode = SpriteMode::Billboard;

    const Sprite* sprite() const;
    void setSprite(const Sprite* s);
    // By atlas name; a missing name draws nothing (and is logged once).
    void setSprite(const std::string& name);
    const std::string& spriteName() const { return spriteName_; }

    bool isFlat() const override { return mode == SpriteMode::Ground; }
    void Render(RenderContext& ctx) override;
    // Fields: sprite, color (the sprite colour), tint (the material colour), flipX, flipY,
    // size, pivot, center, mode ("billboard" | "ground" | "transform").
    void Configure(const Fields& f) override;

  private:
    std::string spriteName_;
    mutable const Sprite* sprite_ = nullptr;
    mutable bool warned_ = false;
};

}  // namespace hw
