/*
 * Mirrors a row's layout when its text reads from right to left, and returns it unchanged
 * otherwise. MakeReadingText picks the text that decides the direction, then passes it to both
 * ForReading overloads, so that place and alignment turn together. No state is kept; each call
 * decides afresh.
 */
#include "ui/ReadingSide.h"

#include <utility>

#include "platform/ui/RichText.h"

namespace hw::ui {

namespace {

// Anchors without a left or right side, such as Top, come back as they are.
Anchor Mirrored(Anchor a) {
    switch (a) {
        case Anchor::TopLeft:
            return Anchor::TopRight;
        case Anchor::TopRight:
            return Anchor::TopLeft;
        case Anchor::Left:
            return Anchor::Right;
        case Anchor::Right:
            return Anchor::Left;
        case Anchor::BottomLeft:
            return Anchor::BottomRight;
        case Anchor::BottomRight:
            return Anchor::BottomLeft;
        case Anchor::StretchLeft:
            return Anchor::StretchRight;
        case Anchor::StretchRight:
            return Anchor::StretchLeft;
        default:
            return a;
    }
}

}  // namespace

// At(TopLeft, {16, -4}) becomes TopRight with {-16, -4}: still 16 inwards, now from the other
// edge. The vertical offset is kept.
Place ForReading(const Place& place, std::string_view text) {
    if (!IsRightToLeftText(text)) return place;
    Place p = place;
    p.anchor = Mirrored(place.anchor);
    if (place.margins)
        std::swap(p.position.x, p.size.x);  // the left and right margins change places
    else
        p.position.x = -place.position.x;
    // A pivot 0.25 from the left becomes 0.75. An unset pivot stays unset.
    if (place.pivot) p.pivot = Vec2(1 - place.pivot->x, place.pivot->y);
    return p;
}

Text* MakeReadingText(GameObject* parent, const std::string& name, const std::string& text,
                      float size, const Place& place, TextAnchor alignment, Color color,
                      std::string_view language) {
    // An empty text gives no direction, so a label filled later needs the sample in `language`.
    const std::string_view reads = language.empty() ? std::string_view(text) : language;
    return MakeText(parent, name, text, size, ForReading(place, reads),
                    ForReading(alignment, reads), color);
}

TextAnchor ForReading(TextAnchor alignment, std::string_view text) {
    if (!IsRightToLeftText(text)) return alignment;
    switch (alignment) {
        case TextAnchor::UpperLeft:
            return TextAnchor::UpperRight;
        case TextAnchor::UpperRight:
            return TextAnchor::UpperLeft;
        case TextAnchor::MiddleLeft:
            return TextAnchor::MiddleRight;
        case TextAnchor::MiddleRight:
            return TextAnchor::MiddleLeft;
        case TextAnchor::LowerLeft:
            return TextAnchor::LowerRight;
        case TextAnchor::LowerRight:
            return TextAnchor::LowerLeft;
        default:
            return alignment;
    }
}

}  // namespace hw::ui
