#pragma once
// An interface picture: a sprite from the atlas (or a plain colour), tinted, optionally filled
// horizontally from the left by fillAmount (progress bars).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace hw {

enum class ImageType { Simple, Filled };

class Image : public Component {
    HW_COMPONENT(Image)
public:
    const Sprite* sprite() const { return sprite_; }
    void setSprite(const Sprite* s) { sprite_ = s; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f) { fillAmount_ = f < 0 ? 0 : (f > 1 ? 1 : f); }
    Color color = Color::White();
    ImageType type = ImageType::Simple;

private:
    const Sprite* sprite_ = nullptr;
    float fillAmount_ = 1.0f;
};

}  // namespace hw
