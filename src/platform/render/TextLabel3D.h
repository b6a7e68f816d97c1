#pragma once
// A line of text anchored at a world point, drawn centred on it: names over buildings, damage
// numbers, demo captions. Its size is in screen pixels, or in world units when worldHeight is
// set (it then grows and shrinks with the zoom). The colour is the material tint.
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

namespace hw {

class TextLabel3D : public Renderer {
    HW_COMPONENT(TextLabel3D)
  public:
    std::string text;
    float fontSize = 18;      // pixels
    float worldHeight = 0;    // world units; above zero it replaces fontSize
    Vec3 center{0, 0, 0};     // local offset of the anchor
    Vec2 screenOffset{0, 0};  // pixels, y down
    bool shadow = true;       // a dark copy one pixel down-right, readable on any ground
    Color shadowColor{0, 0, 0, 0.6f};
    bool rightToLeft = false;

    // Text that holds Hebrew or Arabic letters (Persian) is drawn as runs of one direction,
    // in visual order from the left, when the interface layer has installed its splitter
    // (numbers and Latin words inside keep their order; the letters are joined); without one it
    // is a single right-to-left run.
    struct Run {
        std::string text;
        bool rightToLeft = false;
    };
    static std::function<std::vector<Run>(const std::string&)> splitDirections;

    void Render(RenderContext& ctx) override;
    // Fields: text, fontSize, worldHeight, center, screenOffset, shadow, shadowColor, color.
    void Configure(const Fields& f) override;

  private:
    std::string splitText_;  // the text (and direction flag) splitRuns_ was made for
    bool splitRtl_ = false;
    std::vector<Run> splitRuns_;
};

}  // namespace hw
