#pragma once
// An interface picture: a sprite from the atlas, or a plain colour rectangle when it has none
// (with rounded corners when cornerRadius is set: the game's panels), tinted by `color`, and
// with type Filled cut horizontally from the left at fillAmount (progress bars).
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace hw {

enum class ImageType { Simple, Filled };

class Image : public Graphic {
    HW_COMPONENT(Image)
  public:
    const Sprite* sprite() const { return sprite_; }
    void setSprite(const Sprite* s) { sprite_ = s; }
    // Looks the sprite up in the atlas; an unknown name leaves a plain colour rectangle.
    void setSprite(const std::string& atlasName);
    float fillAmount() const { return fillAmount_; }
    // Limited to 0…1; a ratio that is not a number (an empty range) reads as 0.
    void setFillAmount(float f) { fillAmount_ = !(f >= 0) ? 0 : (f > 1 ? 1 : f); }
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;  // fit the sprite inside the rectangle, centred
    float cornerRadius = 0;       // units; plain colour rectangles only

    void Configure(const Fields& f) override;

  protected:
    void DrawShape(GraphicDrawContext& ctx, Vec2 offset, const Color* effectColor) override;

  private:
    const Sprite* sprite_ = nullptr;
    float fillAmount_ = 1.0f;
};

}  // namespace hw
