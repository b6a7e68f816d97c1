#pragma once
// A named picture in the sprite atlas: a texture of the backend and the area of it to draw.
#include <string>

#include "platform/core/Math.h"

namespace hw {

struct Sprite {
    std::string name;
    int texture = -1;
    Vec2 uv0{0, 0}, uv1{1, 1};
    Vec2 pixelSize{64, 64};  // drawn size at 1× in pixels
};

class SpriteAtlas {
public:
    // The procedurally drawn atlas; a missing name yields none.
    static const Sprite* Get(const std::string& name);
    static bool Has(const std::string& name) { return Get(name) != nullptr; }
};

}  // namespace hw
