#pragma once
// Rich text and line layout for interface texts, as plain functions.
//
// Tags: <color=lime>…</color> (a colour name, or #rgb, #rgba, #rrggbb, #rrggbbaa), <b>…</b>,
// <i>…</i>, <size=30>…</size>; they nest. Bold and italic are accepted and dropped (one face),
// sizes change the run's size. A colour that does not parse keeps the colour around it; a
// closing tag without its opening one is dropped; anything else in angle brackets ("a < b",
// "<unknown>") stays as written.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace hw {

struct RichSpan {
    std::string text;
    Color color;
    float size = 0;
    bool bold = false;
    bool italic = false;
};

// The text split into runs of one style. Tag colours keep the base colour's opacity on top of
// their own, so fading a text fades its coloured parts too.
std::vector<RichSpan> ParseRichText(std::string_view text, const Color& baseColor, float baseSize);
// The text without its tags.
std::string StripRichText(std::string_view text);
// A colour as rich text writes it: a name (red, lime, green, blue, yellow, cyan, magenta, white,
// black, grey/gray, orange, purple, brown, aqua, fuchsia, maroon, navy, olive, silver, teal,
// darkblue, lightblue; any case) or a # code.
bool ParseRichTextColor(std::string_view value, Color& out);

// True when the text's first strong character is Hebrew or Arabic script (Persian included).
bool IsRightToLeftText(std::string_view utf8);

struct TextLayoutRun {
    std::string text;
    Color color;
    float pixelSize = 0;
    float x = 0;  // from the line's left edge, in visual order
    float width = 0;
    float height = 0;
    bool rightToLeft = false;
};

struct TextLayoutLine {
    std::vector<TextLayoutRun> runs;
    float width = 0;
    float height = 0;  // tallest run
};

struct TextLayout {
    std::vector<TextLayoutLine> lines;
    float width = 0;   // widest line
    float height = 0;  // sum of line advances (height × line spacing)
    bool rightToLeft = false;
};

struct TextLayoutOptions {
    float maxWidth = 0;     // wrap at words to this width; 0 or less: no wrapping
    float lineSpacing = 1;  // line advance as a multiple of the line height
    float sizeScale = 1;    // span sizes × this = pixel sizes
};

// Breaks the spans into lines (at "\n", and at spaces to fit maxWidth; a word longer than a
// line is split between characters) and measures every run with the metrics the backend draws
// with. Spaces at a wrapped line's end and start are dropped. In right-to-left text each line's
// runs are placed from the right, numbers and Latin words keeping their left-to-right order.
TextLayout LayoutText(const std::vector<RichSpan>& spans, const TextLayoutOptions& options,
                      const TextMetrics& metrics = TextMetrics::Get());

}  // namespace hw
