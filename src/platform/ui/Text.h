#pragma once
// An interface text with rich-text colour tags ("<color=lime>12</color>").
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hw {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
    HW_COMPONENT(Text)
public:
    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    Color color = Color::White();
    float fontSize = 20;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool wrap = true;

private:
    std::string text_;
};

}  // namespace hw
