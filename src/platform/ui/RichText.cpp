/*
 * Turns tagged text into styled spans and lays those out as lines of positioned runs.
 * ParseRichText tracks nested colours, sizes and styles and cuts a span where the style changes.
 * LayoutText splits the spans into words, spaces and breaks, fills lines up to the width limit,
 * and hands each finished line to BuildRuns, which settles reading direction and x positions.
 * Pieces refer to spans by index, so the span list must stay unchanged throughout a layout. Text
 * is handled by whole UTF-8 characters, so a wrap does not split a well-formed one.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/core/Fields.h"

namespace hw {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of non-ASCII text can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // Removes one matching pair of quotes after the outer blanks. Blanks inside the quotes
    // survive, and a lone or mismatched quote stays.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}

// Colours are packed with red in the highest byte and alpha in the lowest, the order FromRgba
// unpacks.
struct NamedColor {
    const char* name;
    unsigned rgba;
};

// The names rich text has always known, with their usual values.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},     {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},   {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},     {"grey", 0x808080ff},
    {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},    {"navy", 0x000080ff},
    {"olive", 0x808000ff},   {"orange", 0xffa500ff},    {"purple", 0x800080ff},
    {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},
    {"white", 0xffffffff},   {"yellow", 0xffff00ff},
};

Color FromRgba(unsigned v) {
    return Color::FromBytes(static_cast<int>((v >> 24) & 0xff), static_cast<int>((v >> 16) & 0xff),
                            static_cast<int>((v >> 8) & 0xff), static_cast<int>(v & 0xff));
}

// Accepts only a view made up entirely of hex digits. from_chars stops at the first foreign
// character, so "12g4" fails the end check, while an empty view or a value too large for unsigned
// fails through the error code.
bool HexDigits(std::string_view s, unsigned& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty() &&
           std::all_of(s.begin(), s.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// ---- UTF-8 ----

std::size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray byte counts as one character
}

// Joins the payload bits of the bytes: E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC. Continuation
// bytes are not verified, only masked.
char32_t Decode(std::string_view s, std::size_t i, std::size_t len) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    // Must come before any byte is read, since b() does no bounds check of its own.
    if (i + len > s.size()) return 0xFFFD;
    switch (len) {
        case 1:
            return b(0);
        case 2:
            return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
        case 3:
            return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
        default:
            return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) |
                   (b(3) & 0x3Fu);
    }
}

enum class Dir { Left, Right, Number, Neutral };

// Sorts characters into coarse direction classes by range. The order of tests matters: what is
// neither right-to-left, digit nor neutral ends up as Left, including accented Latin letters and
// East Asian scripts.
Dir Classify(char32_t c) {
    if ((c >= 0x0590 && c <= 0x05FF) || (c >= 0x0600 && c <= 0x065F) ||
        (c >= 0x066A && c <= 0x06EF) || (c >= 0x06FA && c <= 0x08FF) ||
        (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
        return Dir::Right;
    // The gaps left in the ranges above are these Arabic digits, which count as numbers although
    // the letters around them run right to left.
    if ((c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9))
        return Dir::Number;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return Dir::Left;
    if (c < 0xC0) return Dir::Neutral;                    // ASCII and Latin-1 punctuation
    if (c >= 0x2000 && c <= 0x2BFF) return Dir::Neutral;  // punctuation, symbols, arrows
    if (c >= 0x3000 && c <= 0x303F) return Dir::Neutral;
    return Dir::Left;
}

// ---- layout ----

enum class PieceKind { Word, Space, Newline };

// A stretch of text of one kind from one span. span is an index into the span list, from which
// size and colour are looked up later.
struct Piece {
    int span;
    PieceKind kind;
    std::string text;
};

// Holds references, so the spans and metrics must outlive it. Widths of several pieces are
// measured one by one and added, because each piece can have its own font size.
struct Measurer {
    const std::vector<RichSpan>& spans;
    const TextMetrics& metrics;
    float scale;
    float Size(int span) const { return spans[static_cast<std::size_t>(span)].size * scale; }
    float Width(const Piece& p) const { return metrics.Measure(p.text, Size(p.span)).x; }
    float Width(const std::vector<Piece>& ps) const {
        float w = 0;
        for (const Piece& p : ps) w += Width(p);
        return w;
    }
};

// Neighbouring characters merge while kind and span stay the same, but each break remains its own
// piece. A word that changes style midway therefore yields several Word pieces in a row, which
// LayoutText joins again for wrapping.
std::vector<Piece> Tokenise(const std::vector<RichSpan>& spans) {
    std::vector<Piece> out;
    for (std::size_t s = 0; s < spans.size(); ++s) {
        const std::string& t = spans[s].text;
        for (std::size_t i = 0; i < t.size();) {
            std::size_t len =
                std::min(CodePointLength(static_cast<unsigned char>(t[i])), t.size() - i);
            char c = t[i];
            PieceKind kind = c == '\n'                 ? PieceKind::Newline
                             : (c == ' ' || c == '\t') ? PieceKind::Space
                                                       : PieceKind::Word;
            if (c == '\r') {  // Windows line ends read as one break
                i += len;
                continue;
            }
            // Tabs lay out as single spaces.
            std::string_view ch = kind == PieceKind::Space ? std::string_view(" ")
                                                           : std::string_view(t.data() + i, len);
            if (kind != PieceKind::Newline && !out.empty() && out.back().kind == kind &&
                out.back().span == static_cast<int>(s))
                out.back().text.append(ch);
            else
                out.push_back({static_cast<int>(s), kind, std::string(ch)});
            i += len;
        }
    }
    return out;
}

// One character with its class. The text is a view into a piece, so the pieces must stay put while
// these are in use.
struct CharInfo {
    int span;
    std::string_view text;
    Dir dir;
};

// Fills one line with runs, each of a single span and direction. It first splits the pieces into
// characters, then resolves directions, groups equal neighbours and finally assigns positions.
void BuildRuns(const std::vector<Piece>& pieces, bool rtlParagraph, const Measurer& m,
               const std::vector<RichSpan>& spans, TextLayoutLine& line) {
    std::vector<CharInfo> chars;
    for (const Piece& p : pieces) {
        for (std::size_t i = 0; i < p.text.size();) {
            std::size_t len =
                std::min(CodePointLength(static_cast<unsigned char>(p.text[i])), p.text.size() - i);
            Dir d = Classify(Decode(p.text, i, len));
            chars.push_back({p.span, std::string_view(p.text).substr(i, len), d});
            i += len;
        }
    }
    // Resolve directions: numbers read left to right; neutrals between two characters of the
    // same direction take it, others take the paragraph's.
    Dir para = rtlParagraph ? Dir::Right : Dir::Left;
    std::vector<Dir> resolved(chars.size(), para);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        Dir d = chars[i].dir == Dir::Number ? Dir::Left : chars[i].dir;
        if (d != Dir::Neutral) {
            resolved[i] = d;
            continue;
        }
        // The paragraph direction stands in where no deciding neighbour exists, at the start or
        // end of the line.
        Dir before = para, after = para;
        for (std::size_t k = i; k-- > 0;)
            if (chars[k].dir != Dir::Neutral) {
                before = chars[k].dir == Dir::Number ? Dir::Left : chars[k].dir;
                break;
            }
        for (std::size_t k = i + 1; k < chars.size(); ++k)
            if (chars[k].dir != Dir::Neutral) {
                after = chars[k].dir == Dir::Number ? Dir::Left : chars[k].dir;
                break;
            }
        // In a right-to-left paragraph, a space between a Hebrew word and "12" sees Right before
        // and Left after, so it takes the paragraph's Right and joins the word's run.
        resolved[i] = before == after ? before : para;
    }
    std::vector<TextLayoutRun> runs;
    int lastSpan = -1;
    Dir lastDir = Dir::Neutral;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // A new run starts on a change of span or direction. Testing runs.empty() first covers the
        // first character.
        if (runs.empty() || chars[i].span != lastSpan || resolved[i] != lastDir) {
            const RichSpan& s = spans[static_cast<std::size_t>(chars[i].span)];
            TextLayoutRun r;
            r.color = s.color;
            r.pixelSize = m.Size(chars[i].span);
            r.rightToLeft = resolved[i] == Dir::Right;
            runs.push_back(std::move(r));
            lastSpan = chars[i].span;
            lastDir = resolved[i];
        }
        runs.back().text.append(chars[i].text);
    }
    // A right-to-left line begins at its right edge, so the first run must be placed last. Only
    // the order of runs turns; the text inside each keeps its reading order, with rightToLeft as
    // the marker.
    if (rtlParagraph) std::reverse(runs.begin(), runs.end());
    float x = 0;
    for (TextLayoutRun& r : runs) {
        Vec2 size = m.metrics.Measure(r.text, r.pixelSize);
        r.x = x;
        r.width = size.x;
        r.height = size.y;
        x += size.x;
        // The tallest run sets the line height, so mixed sizes share a line without being cut.
        line.height = std::max(line.height, size.y);
    }
    line.width = x;
    line.runs = std::move(runs);
}

}  // namespace

// Accepts # with 3, 4, 6 or 8 hex digits, or a colour name in any letter case. out is written only
// on success, which lets callers preset a fallback.
bool ParseRichTextColor(std::string_view value, Color& out) {
    value = Trim(value);
    if (value.empty()) return false;
    if (value[0] == '#') {
        std::string_view hex = value.substr(1);
        unsigned v = 0;
        if (!HexDigits(hex, v)) return false;
        if (hex.size() == 3 || hex.size() == 4) {
            // Alpha starts at 0xF, so the three-digit form is opaque.
            unsigned parts[4] = {0, 0, 0, 0xF};
            for (std::size_t i = 0; i < hex.size(); ++i) {
                unsigned d = 0;
                HexDigits(hex.substr(i, 1), d);
                parts[i] = d;
            }
            // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88, and F becomes
            // 255.
            out =
                Color::FromBytes(static_cast<int>(parts[0] * 17), static_cast<int>(parts[1] * 17),
                                 static_cast<int>(parts[2] * 17), static_cast<int>(parts[3] * 17));
            return true;
        }
        if (hex.size() == 6) {
            // Shifts in a full alpha byte: ff8000 becomes ff8000ff.
            out = FromRgba((v << 8) | 0xffu);
            return true;
        }
        if (hex.size() == 8) {
            out = FromRgba(v);
            return true;
        }
        return false;
    }
    std::string name = Lower(value);
    for (const NamedColor& c : kNamedColors) {
        if (name == c.name) {
            out = FromRgba(c.rgba);
            return true;
        }
    }
    return false;
}

// Colours and sizes are stacks whose bottom entry is the base style, while bold and italic are
// nesting counters. Unclosed tags simply last to the end of the text.
std::vector<RichSpan> ParseRichText(std::string_view text, const Color& baseColor, float baseSize) {
    std::vector<Color> colors{baseColor};
    std::vector<float> sizes{baseSize};
    int bold = 0, italic = 0;
    std::vector<RichSpan> spans;
    std::string current;

    // Closes the text gathered so far under the style still in force, so tags call it before
    // changing anything. Equal neighbours merge: "a<b></b>c" gives a single span.
    auto flush = [&] {
        if (current.empty()) return;
        RichSpan s{std::move(current), colors.back(), sizes.back(), bold > 0, italic > 0};
        current.clear();
        if (!spans.empty()) {
            RichSpan& last = spans.back();
            if (last.color == s.color && last.size == s.size && last.bold == s.bold &&
                last.italic == s.italic) {
                last.text += s.text;
                return;
            }
        }
        spans.push_back(std::move(s));
    };

    // Applies a tag and answers true, or answers false for text that only looks like one.
    auto tag = [&](std::string_view body) {
        bool closing = !body.empty() && body[0] == '/';
        if (closing) body.remove_prefix(1);
        std::size_t eq = body.find('=');
        std::string name = Lower(Trim(body.substr(0, eq)));
        std::string_view value =
            eq == std::string_view::npos ? std::string_view() : Trim(body.substr(eq + 1));
        bool hasValue = eq != std::string_view::npos;
        // Closing a tag that was never opened is swallowed without effect. The base entries are
        // not popped, so back() stays valid, and the counters stop at 0.
        if (closing) {
            if (hasValue) return false;
            if (name == "color") {
                flush();
                if (colors.size() > 1) colors.pop_back();
            } else if (name == "size") {
                flush();
                if (sizes.size() > 1) sizes.pop_back();
            } else if (name == "b") {
                flush();
                bold = std::max(0, bold - 1);
            } else if (name == "i") {
                flush();
                italic = std::max(0, italic - 1);
            } else {
                return false;
            }
            return true;
        }
        if (name == "color" && hasValue) {
            flush();
            Color c = colors.back();
            // The base alpha is applied only to a freshly parsed colour, since an inherited one
            // already contains it. An unknown colour repeats the current one, so the closing tag
            // still has an entry to remove.
            if (ParseRichTextColor(value, c)) c.a *= baseColor.a;
            colors.push_back(c);
            return true;
        }
        if (name == "size" && hasValue) {
            flush();
            float s = sizes.back();
            std::string v(value);
            // Percentages refer to the base size, not to the enclosing tag: at a base of 20, 150%
            // gives 30 at any depth.
            if (!v.empty() && v.back() == '%') {
                v.pop_back();
                float pct = 0;
                if (ParseFloat(v, pct)) s = baseSize * pct / 100.0f;
            } else if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) {
                v.resize(v.size() - 2);
                ParseFloat(v, s);
            } else {
                ParseFloat(v, s);
            }
            // A size of 0 or below is replaced by the enclosing one, but an entry is pushed either
            // way to keep open and close tags paired.
            sizes.push_back(s > 0 ? s : sizes.back());
            return true;
        }
        if ((name == "b" || name == "i") && !hasValue) {
            flush();
            (name == "b" ? bold : italic) += 1;
            return true;
        }
        return false;
    };

    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            // A bracket can open a tag only if its closing bracket comes before another opening
            // one. In "a < b <i>c</i>" the first bracket is therefore plain text, as is one whose
            // content tag() refuses, such as "<4>".
            std::size_t close = text.find('>', i + 1);
            std::size_t reopen = text.find('<', i + 1);
            if (close != std::string_view::npos &&
                (reopen == std::string_view::npos || reopen > close) &&
                tag(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        current.push_back(text[i]);
        ++i;
    }
    flush();
    return spans;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    // The colour and size are arbitrary here, since only the text of the spans is kept.
    for (const RichSpan& s : ParseRichText(text, Color::White(), 1)) out += s.text;
    return out;
}

// The first character with a definite direction decides. Digits and punctuation are passed over,
// so "12 abc" reads left to right, as does text without any letters.
bool IsRightToLeftText(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = std::min(CodePointLength(static_cast<unsigned char>(s[i])), s.size() - i);
        Dir d = Classify(Decode(s, i, len));
        if (d == Dir::Right) return true;
        if (d == Dir::Left) return false;
        i += len;
    }
    return false;
}

// Breaks the text greedily: each word goes on the current line if it fits, otherwise on the next.
// The first directional character of the whole text sets the direction for all lines.
TextLayout LayoutText(const std::vector<RichSpan>& spans, const TextLayoutOptions& options,
                      const TextMetrics& metrics) {
    TextLayout layout;
    std::string all;
    for (const RichSpan& s : spans) all += s.text;
    layout.rightToLeft = IsRightToLeftText(all);

    Measurer m{spans, metrics, options.sizeScale};
    const float limit = options.maxWidth;
    // A width of 0 or less turns wrapping off, leaving only explicit breaks.
    const bool wrap = limit > 0;
    // Absorbs rounding in summed widths, so a line that fits exactly does not wrap.
    constexpr float kSlack = 0.01f;

    std::vector<Piece> tokens = Tokenise(spans);
    std::vector<std::vector<Piece>> lines;
    std::vector<int> lineSpan;  // a span for the height of empty lines
    std::vector<Piece> line, pending;
    float lineWidth = 0;
    bool paragraphStart = true;
    int lastSpan = 0;

    // Keeps lines and lineSpan the same length, as the final loop reads both by one index. The
    // clear() puts the moved-from vector back into a known empty state.
    auto flushLine = [&] {
        lines.push_back(std::move(line));
        lineSpan.push_back(lastSpan);
        line.clear();
        lineWidth = 0;
    };

    for (std::size_t t = 0; t < tokens.size();) {
        const Piece& tok = tokens[t];
        lastSpan = tok.span;
        if (tok.kind == PieceKind::Newline) {
            pending.clear();
            flushLine();
            paragraphStart = true;
            ++t;
            continue;
        }
        if (tok.kind == PieceKind::Space) {
            // Spaces wait in pending until a word follows, because only then is it known whether
            // they belong inside a line. At the start of a paragraph they are kept as indentation.
            if (!line.empty() || paragraphStart) pending.push_back(tok);
            ++t;
            continue;
        }
        // A word: the run of word pieces up to the next space or break.
        std::vector<Piece> word;
        while (t < tokens.size() && tokens[t].kind == PieceKind::Word) word.push_back(tokens[t++]);
        // Word and spaces are measured apart, since a wrap drops the spaces but carries the word
        // over.
        float ww = m.Width(word), sw = m.Width(pending);
        // With a limit of 100, a line at 60, a space of 5 and a word of 40 reach 105, so the word
        // moves down. An empty line never wraps here, which would only leave a blank line behind.
        if (wrap && !line.empty() && lineWidth + sw + ww > limit + kSlack) {
            pending.clear();
            flushLine();
            sw = 0;
        }
        for (Piece& p : pending) line.push_back(std::move(p));
        lineWidth += sw;
        pending.clear();
        paragraphStart = false;
        if (wrap && lineWidth + ww > limit + kSlack) {
            // Longer than a whole line: split between characters.
            for (const Piece& p : word) {
                for (std::size_t i = 0; i < p.text.size();) {
                    std::size_t len = std::min(
                        CodePointLength(static_cast<unsigned char>(p.text[i])), p.text.size() - i);
                    Piece ch{p.span, PieceKind::Word, p.text.substr(i, len)};
                    float cw = m.Width(ch);
                    // Each line takes at least one character, so a limit narrower than a character
                    // gives one character per line instead of empty lines.
                    if (!line.empty() && lineWidth + cw > limit + kSlack) flushLine();
                    // Joins characters of the same span back into one piece, so the line does not
                    // end up with a piece per character.
                    if (!line.empty() && line.back().span == ch.span &&
                        line.back().kind == PieceKind::Word)
                        line.back().text += ch.text;
                    else
                        line.push_back(ch);
                    lineWidth += cw;
                    i += len;
                }
            }
            continue;
        }
        for (Piece& p : word) line.push_back(std::move(p));
        lineWidth += ww;
    }
    // Stores the line still being filled, which no break has closed.
    if (!paragraphStart || !line.empty()) {
        flushLine();
    } else if (lines.empty() || (!tokens.empty() && tokens.back().kind == PieceKind::Newline)) {
        flushLine();  // an empty text, or one ending in a break, still has a (last) line
    }

    // Spaces at a line's end do not count towards its width.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<Piece>& ps = lines[i];
        while (!ps.empty() && ps.back().kind == PieceKind::Space) ps.pop_back();
        TextLayoutLine out;
        if (ps.empty()) {
            // An empty line has no runs to measure, so its height comes from the font size of the
            // span that held its break. Without any spans there is no size to use and the height
            // is 0.
            float size = spans.empty() ? 0 : m.Size(lineSpan[i]);
            out.height = spans.empty() ? 0 : metrics.Measure("", size).y;
        } else {
            BuildRuns(ps, layout.rightToLeft, m, spans, out);
        }
        layout.width = std::max(layout.width, out.width);
        // The spacing factor applies to the last line as well: two lines of 20 at 1.5 add up to
        // 60.
        layout.height += out.height * options.lineSpacing;
        layout.lines.push_back(std::move(out));
    }
    return layout;
}

}  // namespace hw
