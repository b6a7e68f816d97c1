/*
 * Lays out a string and adds it to the frame's draw list as positioned runs. Draw keeps one cached
 * layout and rebuilds it only when an input of the layout has changed; DrawShape then aligns
 * whatever layout_ holds, so Draw has to refresh it first. The preferred sizes go through
 * LayoutFor on their own and leave the cache untouched.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

namespace hw {

namespace {
// TextAnchor runs row by row, three to a row, so LowerCenter (7) gives column 7 % 3 = 1 and row 7
// / 3 = 2. Reordering the enum breaks both helpers.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower

// Indexed by the TextAnchor value, so the order must match the enum, and Configure's loop bound
// must match the length.
const char* kAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                              "MiddleLeft", "MiddleCenter", "MiddleRight",
                              "LowerLeft",  "LowerCenter",  "LowerRight"};
}  // namespace

TextLayout Text::LayoutFor(float width, float sizeScale, float size) const {
    // A size of zero or less, such as the default -1, means the component's own fontSize.
    float base = size > 0 ? size : fontSize;
    std::vector<RichSpan> spans =
        richText ? ParseRichText(text_, color, base)
                 : std::vector<RichSpan>{RichSpan{text_, color, base, false, false}};
    TextLayoutOptions opt;
    opt.maxWidth = width;
    opt.lineSpacing = lineSpacing;
    opt.sizeScale = sizeScale;
    return LayoutText(spans, opt);
}

float Text::preferredWidth() const {
    return LayoutFor(0).width;
}

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    return LayoutFor(wrap && rt ? rt->rect().width : 0).height;
}

void Text::Draw(GraphicDrawContext& ctx) {
    const UiRect& r = ctx.screenRect;
    float scale = ctx.pixelScale.y;
    float width = wrap ? std::max(r.width, 1.0f) : 0;
    // Positional, so the values must follow LayoutKey's field order. Tint and alpha are left out
    // because DrawShape applies them afterwards: a fade does not cause a new layout.
    LayoutKey key{text_, color,    fontSize, minFontSize, lineSpacing, scale,
                  width, r.height, richText, bestFit,     wrap,        &TextMetrics::Get()};
    if (laidOut_ && key == key_) {
        DrawWithEffects(ctx);
        return;
    }
    key_ = std::move(key);
    laidOut_ = true;
    layout_ = LayoutFor(width, scale);
    if (bestFit) {
        // Each pass first judges the layout made before it, then tries one unit smaller: 20, 19,
        // 18 and so on down to minFontSize. The last size tried is kept even if it still
        // overflows. With wrapping on, only the height counts.
        for (float size = fontSize - 1; size >= minFontSize; size -= 1) {
            bool fits =
                layout_.height <= r.height + 0.01f && (wrap || layout_.width <= r.width + 0.01f);
            if (fits) break;
            layout_ = LayoutFor(width, scale, size);
        }
    }
    DrawWithEffects(ctx);
}

void Text::DrawShape(GraphicDrawContext& ctx, Vec2 offset, const Color* effectColor) {
    const UiRect& r = ctx.screenRect;
    float y = r.y;
    // A layout 40 high in a rectangle 100 high starts 30 down; one that is taller gets a negative
    // offset and sticks out equally at both ends.
    if (Row(alignment) == 1) y += (r.height - layout_.height) * 0.5f;
    if (Row(alignment) == 2) y += r.height - layout_.height;
    float lastX = r.x, lastY = y, lastH = 0;
    for (const TextLayoutLine& line : layout_.lines) {
        float x = r.x;
        if (Column(alignment) == 1) x += (r.width - line.width) * 0.5f;
        if (Column(alignment) == 2) x += r.width - line.width;
        for (const TextLayoutRun& run : line.runs) {
            Color c;
            if (effectColor) {
                c = *effectColor;
            } else {
                c = run.color * tint_;
                c.a *= ctx.alpha;
            }
            if (c.a <= 0) continue;
            TextRun out;
            out.utf8 = run.text;
            // Runs of different sizes share the line's bottom.
            out.position = {x + run.x + offset.x, y + (line.height - run.height) + offset.y};
            out.pixelSize = run.pixelSize;
            out.color = c;
            out.rightToLeft = run.rightToLeft;
            ctx.list->AddText(std::move(out), DrawPass::Interface, ctx.NextOrder(), ctx.clip);
        }
        // Remembers where the last line ends for the caret, which is its left edge in
        // right-to-left text.
        lastX = layout_.rightToLeft ? x : x + line.width;
        lastY = y;
        lastH = line.height;
        y += line.height * lineSpacing;
    }
    // Passes with an effect colour skip the caret, so a shadow or outline does not repeat it.
    if (caret_ && caretOn_ && !effectColor) {
        Color c = color * tint_;
        c.a *= ctx.alpha;
        float w = std::max(1.0f, 2.0f * ctx.pixelScale.x);
        float cx = layout_.rightToLeft ? lastX - w - 1 : lastX + 1;
        ctx.list->AddRect(cx, lastY, w, lastH, c, DrawPass::Interface, ctx.NextOrder(), ctx.clip);
    }
}

void Text::Configure(const Fields& f) {
    Graphic::Configure(f);
    std::string s;
    if (f.Get("text", s)) text_ = s;
    f.Get("fontSize", fontSize);
    if (f.Get("alignment", s)) {
        bool known = false;
        for (int i = 0; i < 9; ++i) {
            if (s == kAnchorNames[i]) {
                alignment = static_cast<TextAnchor>(i);
                known = true;
            }
        }
        if (!known) Log::Warning("Text: unknown alignment '" + s + "'");
    }
    f.Get("richText", richText);
    f.Get("wrap", wrap);
    f.Get("lineSpacing", lineSpacing);
    f.Get("bestFit", bestFit);
    f.Get("minFontSize", minFontSize);
}

}  // namespace hw
