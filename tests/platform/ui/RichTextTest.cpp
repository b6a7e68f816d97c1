/*
 * Checks the path from marked-up text to laid-out lines. ParseRichText turns tags into styled
 * spans, and LayoutText breaks those spans into lines of positioned runs, which the tests compare
 * by text, colour, size and place. FixedMetrics makes a character half the font size wide, so
 * every expected width can be worked out by hand. Wrap runs both stages in one call, and Lines
 * reduces its result to plain strings where only the breaks matter.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/RichText.h"

using namespace hw;
using hw::uitest::FixedMetrics;

namespace {
// The expected colour is compared only when ok is true, so refused rows leave it at its default.
struct ColorCase {
    const char* value;
    bool ok;
    Color expected;
};

// Glues the runs together in stored order, which is left to right on screen; for a right-to-left
// line that is not the reading order.
std::string Joined(const TextLayoutLine& line) {
    std::string s;
    for (const auto& r : line.runs) s += r.text;
    return s;
}

std::vector<std::string> Lines(const TextLayout& l) {
    std::vector<std::string> out;
    for (const auto& line : l.lines) out.push_back(Joined(line));
    return out;
}

// Size 20: every character 10 pixels wide, lines 20 high.
TextLayout Wrap(const std::string& text, float width, float size = 20) {
    FixedMetrics m;
    TextLayoutOptions o;
    // A width of 0 sets no limit: "alpha beta gamma" is 160 px at size 20 and still stays on one
    // line.
    o.maxWidth = width;
    return LayoutText(ParseRichText(text, Color::White(), size), o, m);
}
}  // namespace

TEST(RichText, ColourValues) {
    // Names match in any case and may stand in quotes. Short hex forms double each digit, so #f80
    // reads as ff 88 00, or 255, 136, 0, and the fourth digit of #f808 gives an alpha of 136. Five
    // digits fit no form and are refused.
    const ColorCase cases[] = {
        {"lime", true, Color::FromBytes(0, 255, 0)},
        {"red", true, Color::FromBytes(255, 0, 0)},
        {"GREEN", true, Color::FromBytes(0, 128, 0)},
        {"grey", true, Color::FromBytes(128, 128, 128)},
        {"gray", true, Color::FromBytes(128, 128, 128)},
        {"orange", true, Color::FromBytes(255, 165, 0)},
        {"\"cyan\"", true, Color::FromBytes(0, 255, 255)},
        {"#ff8000", true, Color::FromBytes(255, 128, 0)},
        {"#FF800080", true, Color::FromBytes(255, 128, 0, 128)},
        {"#f80", true, Color::FromBytes(255, 136, 0)},
        {"#f808", true, Color::FromBytes(255, 136, 0, 136)},
        {"#ff800", false, {}},
        {"#gg0000", false, {}},
        {"#", false, {}},
        {"chartreuse", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        // Starts from a colour that no row expects, so a parser that reports success without
        // writing its result fails the comparison below.
        Color out{0.5f, 0.5f, 0.5f, 0.5f};
        EXPECT_EQ(ParseRichTextColor(c.value, out), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(out, c.expected) << c.value;
        }
    }
}

TEST(RichText, NestedTagsGiveStyledRuns) {
    Color base{1, 1, 1, 0.5f};
    // The two closing tags in a row go from red through lime back to the base without leaving an
    // empty span. The space after them is a span of its own because the size changes from 20 to 30
    // right behind it.
    auto spans = ParseRichText(
        "Cost <color=lime>1,200 <color=#ff0000>!</color></color> <size=30>big</size>", base, 20);
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[0].text, "Cost ");
    EXPECT_EQ(spans[0].color, base);
    EXPECT_EQ(spans[1].text, "1,200 ");
    // Tag colours keep the text's own opacity on top of theirs.
    EXPECT_EQ(spans[1].color, Color(0, 1, 0, 0.5f));
    EXPECT_EQ(spans[2].text, "!");
    EXPECT_EQ(spans[2].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(spans[3].text, " ");
    EXPECT_EQ(spans[3].color, base);
    EXPECT_EQ(spans[4].text, "big");
    EXPECT_EQ(spans[4].size, 30);
    EXPECT_EQ(spans[3].size, 20);
}

TEST(RichText, OddTagsDegradeGracefully) {
    struct Case {
        const char* in;
        const char* plain;
    };
    // Known tags vanish even when their value is bad or they have no partner, while unknown ones
    // stay as text. In the nested row the inner <b> is removed and the broken colour tag around it
    // is kept as typed.
    const Case cases[] = {
        {"<b>bold</b> and <i>slanted</i>", "bold and slanted"},
        {"a < b and c > d", "a < b and c > d"},
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},
        {"stray </color> close", "stray  close"},
        {"<color=nonsense>kept</color> text", "kept text"},
        {"<color=red>never closed", "never closed"},
        {"<size=abc>x</size>", "x"},
        {"<color=red<b>>x", "<color=red>x"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StripRichText(c.in), c.plain) << c.in;

    // An unknown colour keeps the surrounding one, and its closing tag still pairs with it.
    auto spans =
        ParseRichText("<color=red>a<color=nonsense>b</color>c</color>d", Color::White(), 10);
    // Neighbours of equal style merge, so a, b and c form one red span. If the refused tag were
    // not counted as open, the first closing tag would end the red and c would be white.
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].text, "abc");
    EXPECT_EQ(spans[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(spans[1].text, "d");
    EXPECT_EQ(spans[1].color, Color::White());
}

TEST(TextLayout, WrapsAtWordsToTheWidth) {
    // 10 px characters: "alpha beta" is 100 px.
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // A line may fill the width exactly: "alpha beta" fits 100 px but not 99, and there "beta
    // gamma", also 100 px, breaks as well. Spaces at a break are dropped, a final newline opens an
    // empty line, and a word that is too long is cut by characters, five to each 50 px.
    const Case cases[] = {
        {"alpha beta gamma", 0, {"alpha beta gamma"}},
        {"alpha beta gamma", 100, {"alpha beta", "gamma"}},
        {"alpha beta gamma", 99, {"alpha", "beta", "gamma"}},
        {"alpha   beta", 60, {"alpha", "beta"}},
        {"one\ntwo three", 200, {"one", "two three"}},
        {"end\n", 200, {"end", ""}},
        {"abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
        {"", 100, {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lines(Wrap(c.text, c.width)), c.lines) << c.text << " @" << c.width;
}

TEST(TextLayout, RunsKeepTheirColoursAcrossLinesAndMeasureWithTheFont) {
    // "12 gold" takes 70 px and adding " short" would make 130, so the line breaks at 80. The
    // space at the break counts towards neither line's width, and the one before "gold" lies
    // outside the tag, so it belongs to the second run.
    TextLayout l = Wrap("<color=lime>12</color> gold <color=red>short</color>", 80);
    ASSERT_EQ(l.lines.size(), 2u);
    const auto& first = l.lines[0];
    ASSERT_EQ(first.runs.size(), 2u);
    EXPECT_EQ(first.runs[0].text, "12");
    EXPECT_EQ(first.runs[0].color, Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(first.runs[1].x, 20);
    EXPECT_EQ(first.runs[1].text, " gold");
    EXPECT_FLOAT_EQ(first.width, 70);
    EXPECT_EQ(l.lines[1].runs[0].text, "short");
    EXPECT_EQ(l.lines[1].runs[0].color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(l.height, 40);
    EXPECT_FLOAT_EQ(l.width, 70);
}

TEST(TextLayout, RightToLeftTextPlacesRunsFromTheRightAndKeepsNumbersInOrder) {
    // Leading digits do not settle the direction. A text that opens with Latin letters stays
    // left-to-right even if it ends in Arabic ones, and so does a text without letters.
    EXPECT_TRUE(IsRightToLeftText("نگه داشته شده!"));
    EXPECT_TRUE(IsRightToLeftText("12 שלום"));
    EXPECT_FALSE(IsRightToLeftText("Gold 12 طلا"));
    EXPECT_FALSE(IsRightToLeftText("123 !?"));

    // "سلام 120 طلا": the number is a left-to-right run between two right-to-left ones.
    TextLayout l = Wrap("سلام 120 طلا", 0);
    ASSERT_TRUE(l.rightToLeft);
    ASSERT_EQ(l.lines.size(), 1u);
    // Each space goes with the right-to-left run beside it, which leaves the number run as exactly
    // "120".
    const auto& runs = l.lines[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, " طلا");  // last in reading order, leftmost on screen
    EXPECT_TRUE(runs[0].rightToLeft);
    EXPECT_EQ(runs[1].text, "120");
    EXPECT_FALSE(runs[1].rightToLeft);
    EXPECT_EQ(runs[2].text, "سلام ");
    EXPECT_TRUE(runs[2].rightToLeft);
    EXPECT_LT(runs[0].x, runs[1].x);
    EXPECT_LT(runs[1].x, runs[2].x);
}
