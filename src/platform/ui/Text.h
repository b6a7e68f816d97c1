#pragma once
// An interface text: rich-text colour tags ("<color=lime>12</color>", see RichText.h), aligned
// in its rectangle, wrapped at words to the rectangle's width, measured with the font the
// backend draws with. Text in Hebrew or Arabic script (Persian) is laid out right to left and
// its runs are flagged for the backend's shaping.
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace hw {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
    HW_COMPONENT(Text)
  public:
    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    float fontSize = 20;  // units (pixels on the reference layout)
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool wrap = true;  // false: lines run past the rectangle's width
    float lineSpacing = 1;
    // Shrinks the size (down to minFontSize) until the text fits its rectangle.
    bool bestFit = false;
    float minFontSize = 10;

    // Layout at the reference scale, in units: the width the text needs on one line per
    // paragraph, and the height it needs wrapped to its rectangle's width.
    float preferredWidth() const;
    float preferredHeight() const;
    // Lays the text out for a width in units (0: no wrapping), sizes in units.
    TextLayout LayoutFor(float width, float sizeScale = 1, float size = -1) const;

    // Input fields show their caret through the text: a bar after the last character.
    void SetCaret(bool shown, bool blinkOn) {
        caret_ = shown;
        caretOn_ = blinkOn;
    }

    void Draw(GraphicDrawContext& ctx) override;
    void Configure(const Fields& f) override;

  protected:
    void DrawShape(GraphicDrawContext& ctx, Vec2 offset, const Color* effectColor) override;

  private:
    // Everything the layout depends on: texts are laid out again only when one changes.
    struct LayoutKey {
        std::string text;
        Color color;
        float fontSize = 0, minFontSize = 0, lineSpacing = 0, scale = 0, width = 0, height = 0;
        bool richText = false, bestFit = false, wrap = false;
        const TextMetrics* metrics = nullptr;
        bool operator==(const LayoutKey&) const = default;
    };

    std::string text_;
    bool caret_ = false;
    bool caretOn_ = false;
    TextLayout layout_;  // of the frame being drawn
    LayoutKey key_;
    bool laidOut_ = false;
};

}  // namespace hw
