#pragma once
// A named picture in the sprite atlas: a texture of the backend and the area of it to draw.
//
// The atlas is filled at start-up with icons drawn from code (no image files). Content code adds
// its own (building and troop icons) with SpriteAtlas::Add and a painter function that draws with
// SpriteCanvas shapes; the pixels are painted only when a backend first needs them, so headless
// runs keep names, sizes and texture ids without painting anything.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hw {

class SpriteCanvas;

struct Sprite {
    std::string name;
    int texture = -1;
    Vec2 uv0{0, 0}, uv1{1, 1};
    Vec2 pixelSize{64, 64};  // drawn size at 1× in pixels
};

using SpritePainter = std::function<void(SpriteCanvas&)>;

class SpriteAtlas {
  public:
    // Icons are painted at this many texture pixels per 1× pixel.
    static constexpr float kPaintScale = 2.0f;
    // The name of the generic icon content can show when its own is missing.
    static constexpr const char* kFallbackName = "Unknown";

    // The procedurally drawn atlas; a missing name yields none.
    static const Sprite* Get(const std::string& name);
    static bool Has(const std::string& name) { return Get(name) != nullptr; }
    // The sprite, or the generic "Unknown" icon when the name is missing.
    static const Sprite* GetOrFallback(const std::string& name);

    // Adds a sprite of `size` pixels (at 1×) drawn by `painter`, or redraws an existing one.
    // The returned pointer stays valid for the whole run, also across a redraw.
    static const Sprite* Add(const std::string& name, Vec2 size, SpritePainter painter);
    // Adds a sprite from straight RGBA bytes (width × height, row by row), shown at `size`
    // pixels at 1× (zero: the picture's own size divided by the paint scale).
    static const Sprite* AddPixels(const std::string& name, int width, int height,
                                   const std::uint8_t* rgba, Vec2 size = {0, 0});
    static std::vector<std::string> Names();
};

}  // namespace hw
