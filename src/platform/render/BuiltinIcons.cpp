/*
 * Draws the built-in icons as vector shapes on a 64 by 64 canvas and registers them with
 * SpriteAtlas by name. An icon is a function that paints back to front, later shapes covering
 * earlier ones, so a slightly larger dark shape laid down first is left showing as a rim.
 * Coordinates and gradient ends are canvas units with y growing downward, which makes -90 degrees
 * point up. AddBuiltinIcons ties the functions to the names.
 */
#include "platform/render/BuiltinIcons.h"

#include <cmath>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/render/SpriteCanvas.h"

namespace hw {
namespace {

// The drawings' literal coordinates assume this size, and kMid is its half, so neither constant
// can change alone.
constexpr Vec2 kIcon{64, 64};
constexpr Vec2 kMid{32, 32};

// Splits 0xRRGGBB into bytes, so 0xb97c00 gives 185, 124, 0; bits above the low 24 are masked away
// and opacity comes only from a.
Color Hex(unsigned rgb, float a = 1.0f) {
    return Color::FromBytes(static_cast<int>((rgb >> 16) & 0xff),
                            static_cast<int>((rgb >> 8) & 0xff), static_cast<int>(rgb & 0xff))
        .WithAlpha(a);
}

const Color kShine = Color(1, 1, 1, 0.55f);

// Takes the points by value, so the caller's outline stays as it was and can be drawn again
// unshifted.
std::vector<Vec2> Offset(std::vector<Vec2> pts, Vec2 by) {
    for (auto& p : pts) p += by;
    return pts;
}

void Coin(SpriteCanvas& c) {
    c.Circle(kMid, 29, Hex(0x6e4a00));
    c.Circle(kMid, 27, Paint::Vertical(5, Hex(0xffe888), 59, Hex(0xd99400)));
    c.Ring(kMid, 20, 2.5f, Hex(0xb97c00, 0.85f));
    c.Circle(kMid, 18, Paint::Vertical(14, Hex(0xffd54a), 50, Hex(0xf0a800)));
    // A raised star in the middle.
    std::vector<Vec2> star;
    // Ten points 36 degrees apart, alternating between radius 12 and 5.2, make five arms; starting
    // at -90 puts the first arm's tip at (32, 20).
    for (int i = 0; i < 10; ++i) {
        float r = (i % 2 == 0) ? 12.0f : 5.2f;
        float a = (-90.0f + 36.0f * static_cast<float>(i)) * math::kPi / 180.0f;
        star.push_back(kMid + Vec2(std::cos(a), std::sin(a)) * r);
    }
    // The darker copy sits one unit lower and goes first, so it shows only below the star's edges.
    c.Polygon(Offset(star, {0, 1}), Hex(0xb97c00, 0.8f));
    c.Polygon(star, Paint::Vertical(20, Hex(0xfff3b0), 44, Hex(0xffcc33)));
    c.Ellipse({22, 17}, {8, 4.5f}, kShine);
}

// A tip joined to a circle below it by the two tangent lines.
std::vector<Vec2> DropOutline(Vec2 tip, Vec2 centre, float r) {
    std::vector<Vec2> pts{tip};
    float d = glm::length(centre - tip);
    // The tip must lie outside the circle, as acos needs r / d to be at most 1, and straight above
    // the centre, as the arc is laid out around -90 degrees. Drop passes r 20 with d 37, so open
    // is about 57 degrees and the arc runs from about -33 through the bottom to 213.
    float open = std::acos(r / d);  // between the line to the tip and the tangent point
    float from = -math::kPi / 2 + open;
    float sweep = 2 * math::kPi - 2 * open;
    // Both ends are included, so the 41 points start and finish on the tangent points and the
    // lines to the tip form the straight sides.
    for (int i = 0; i <= 40; ++i) {
        float a = from + sweep * static_cast<float>(i) / 40.0f;
        pts.push_back(centre + Vec2(std::cos(a), std::sin(a)) * r);
    }
    return pts;
}

void Drop(SpriteCanvas& c) {
    auto outline = DropOutline({32, 3}, {32, 40}, 20);
    c.Polygon(outline, Hex(0x4a0f63), 2.2f);
    c.Polygon(outline, Paint::Vertical(6, Hex(0xf08cff), 60, Hex(0x8f22c4)));
    c.Ellipse({38, 46}, {9, 7}, Color(1, 1, 1, 0.12f));
    c.Ellipse({24, 36}, {4.5f, 8}, kShine);
    c.Circle({25, 49}, 2.5f, Color(1, 1, 1, 0.4f));
}

void Gem(SpriteCanvas& c) {
    std::vector<Vec2> body{{18, 10}, {46, 10}, {59, 25}, {32, 57}, {5, 25}};
    c.Polygon(body, Hex(0x0a4d6b), 2.2f);
    // The six facets below share corners and tile the body exactly; this fill under them keeps the
    // dark outline colour from showing along their shared edges. Moving a corner means moving it
    // in each facet that uses it.
    c.Polygon(body, Hex(0x3cc3f0));
    c.Polygon({{18, 10}, {46, 10}, {40, 25}, {24, 25}}, Hex(0xb4f0ff));
    c.Polygon({{5, 25}, {18, 10}, {24, 25}}, Hex(0x7fdcff));
    c.Polygon({{46, 10}, {59, 25}, {40, 25}}, Hex(0x2ba7da));
    c.Polygon({{5, 25}, {24, 25}, {32, 57}}, Hex(0x45bff0));
    c.Polygon({{24, 25}, {40, 25}, {32, 57}}, Hex(0x6fd6fa));
    c.Polygon({{40, 25}, {59, 25}, {32, 57}}, Hex(0x1f8fc2));
    c.Polygon({{22, 13}, {30, 13}, {27, 20}}, Color(1, 1, 1, 0.7f));
}

void Heart(SpriteCanvas& c) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 72; ++i) {
        float t = 2 * math::kPi * static_cast<float>(i) / 72.0f;
        float s = std::sin(t);
        float x = 16 * s * s * s;
        // The curve has y growing upward, hence the minus in the next line. At i = 36 y is -17,
        // which puts the point of the heart at 30 + 28.56 = 58.56; at i = 0 y is 5, which puts the
        // notch at 21.6.
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        pts.push_back({32 + x * 1.68f, 30 - y * 1.68f});
    }
    c.Polygon(pts, Hex(0x5e0010), 2.2f);
    c.Polygon(pts, Paint::Vertical(6, Hex(0xff6b7d), 58, Hex(0xc4102c)));
    c.Ellipse({19, 19}, {6, 4}, kShine);
}

// A head over rounded shoulders, `at` the middle of the shoulders' flat bottom.
void Person(SpriteCanvas& c, Vec2 at, float s, const Color& light, const Color& dark,
            const Color& line) {
    std::vector<Vec2> body;
    for (int i = 0; i <= 24; ++i) {
        float a = math::kPi + math::kPi * static_cast<float>(i) / 24.0f;  // the upper half
        body.push_back(at + Vec2(std::cos(a) * 15, std::sin(a) * 17) * s);
    }
    Vec2 head = at + Vec2(0, -26) * s;
    float r = 8.5f * s;
    // Both outlines go down before either fill. At scale 1 the head's outline reaches to 15.5
    // above the base while the shoulders rise to 17, so drawn later it would cut a dark arc into
    // them. The outline widths do not scale with s.
    c.Polygon(body, line, 2);
    c.Circle(head, r + 2, line);
    c.Polygon(body, Paint::Vertical(at.y - 17 * s, light, at.y, dark));
    c.Circle(head, r, Paint::Vertical(head.y - r, light, head.y + r, dark));
    c.Ellipse(head + Vec2(-3, -3) * s, Vec2(3, 2) * s, Color(1, 1, 1, 0.35f));
}

void People(SpriteCanvas& c) {
    // The smaller figure goes first because the front one overlaps it between x 28 and 42.
    Person(c, {43, 54}, 1.0f, Hex(0x7fa9d9), Hex(0x3f6b9e), Hex(0x16314f));
    Person(c, {24, 61}, 1.2f, Hex(0xb3d6fa), Hex(0x3f7fc8), Hex(0x16314f));
}

void Hourglass(SpriteCanvas& c) {
    const Color wood = Hex(0x8a5a2b), woodDark = Hex(0x4a2c10);
    c.Line({17, 10}, {17, 54}, 4, woodDark);
    c.Line({47, 10}, {47, 54}, 4, woodDark);
    std::vector<Vec2> glass{{20, 12}, {44, 12}, {35, 31}, {35, 33},
                            {44, 52}, {20, 52}, {29, 33}, {29, 31}};
    c.Polygon(glass, Hex(0x27465a), 1.6f);
    c.Polygon(glass, Hex(0xd6f2ff, 0.85f));
    c.Polygon({{24, 18}, {40, 18}, {33, 30}, {31, 30}}, Hex(0xf2c14e));
    c.Line({32, 31}, {32, 44}, 1.6f, Hex(0xf2c14e));
    c.Polygon({{22, 51}, {42, 51}, {37, 45}, {32, 42}, {27, 45}}, Hex(0xe0a838));
    c.Polygon({{22, 14}, {26, 14}, {31, 27}}, Color(1, 1, 1, 0.6f));
    // The end caps come last to cover the ends of the posts and glass: the upper one spans y 4 to
    // 12, the lower one 52 to 60.
    c.RoundRect(10, 4, 44, 8, 3, woodDark);
    c.RoundRect(11, 5, 42, 6, 2.5f, Paint::Vertical(5, Hex(0xb57a3f), 11, wood));
    c.RoundRect(10, 52, 44, 8, 3, woodDark);
    c.RoundRect(11, 53, 42, 6, 2.5f, Paint::Vertical(53, Hex(0xb57a3f), 59, wood));
}

void Sword(SpriteCanvas& c) {
    const float turn = 45;
    // The sword is laid out upright and its points are turned about the middle; line widths and
    // radii need no turning.
    auto R = [&](std::vector<Vec2> p) { return SpriteCanvas::Rotated(std::move(p), kMid, turn); };
    auto P = [&](Vec2 p) { return SpriteCanvas::Rotated(p, kMid, turn); };
    std::vector<Vec2> blade = R({{32, 1}, {37.5f, 8}, {37.5f, 41}, {26.5f, 41}, {26.5f, 8}});
    const Color line = Hex(0x1f262d);
    // The outlines of all the parts precede the fills, so no part's rim crosses a neighbour
    // already painted. The 7 + 4 widths leave a rim of 2 on either side of the 7 wide guard.
    c.Polygon(blade, line, 2);
    c.Line(P({17, 43}), P({47, 43}), 7 + 4, line);
    c.Line(P({32, 46}), P({32, 56}), 7 + 4, line);
    c.Circle(P({32, 59}), 4.5f + 2, line);
    // The gradient's ends are turned with the blade, so the shading still runs across its width.
    c.Polygon(blade, Paint::Linear(P({26, 20}), Hex(0xffffff), P({38, 20}), Hex(0xaab6c2)));
    c.Line(P({32, 9}), P({32, 38}), 2, Hex(0x8d99a6));
    c.Line(P({17, 43}), P({47, 43}), 7, Paint::Vertical(40, Hex(0xf0c25a), 47, Hex(0xb07c1c)));
    c.Line(P({32, 47}), P({32, 55}), 6, Hex(0x6b3e1e));
    c.Circle(P({32, 59}), 4.5f, Hex(0xe3b048));
}

void Info(SpriteCanvas& c) {
    c.Circle(kMid, 29, Hex(0x0b3163));
    c.Circle(kMid, 27, Paint::Vertical(5, Hex(0x5ea8ff), 59, Hex(0x1f5fbf)));
    c.Ellipse({32, 16}, {17, 8}, Color(1, 1, 1, 0.18f));
    c.Circle({32, 17}, 5, Color::White());
    // Stem, foot and top serif are separate overlapping white bars; being opaque and of one
    // colour, they merge into a single letter.
    c.RoundRect(27.5f, 26, 9, 24, 3, Color::White());
    c.RoundRect(23, 46, 18, 5, 2, Color::White());
    c.RoundRect(23, 26, 10, 5, 2, Color::White());
}

void UpArrow(SpriteCanvas& c) {
    std::vector<Vec2> arrow{{32, 4}, {59, 31}, {43, 31}, {43, 59}, {21, 59}, {21, 31}, {5, 31}};
    c.Polygon(arrow, Hex(0x0f4a08), 2.2f);
    c.Polygon(arrow, Paint::Vertical(4, Hex(0x9af06a), 59, Hex(0x2c9417)));
    c.Polygon({{32, 10}, {50, 28}, {40, 28}}, Color(1, 1, 1, 0.35f));
}

void Check(SpriteCanvas& c) {
    const Color line = Hex(0x0f4a08);
    // Both outline strokes come before the green ones, or the second outline would cover the first
    // stroke's fill where they meet at (25, 49).
    c.Line({10, 34}, {25, 49}, 11 + 4.4f, line);
    c.Line({25, 49}, {54, 14}, 11 + 4.4f, line);
    // One gradient in canvas coordinates serves both strokes, so their colours agree at the joint.
    Paint green = Paint::Vertical(12, Hex(0x9af06a), 52, Hex(0x2c9417));
    c.Line({10, 34}, {25, 49}, 11, green);
    c.Line({25, 49}, {54, 14}, 11, green);
}

void Cross(SpriteCanvas& c) {
    const Color line = Hex(0x5c0909);
    // The extra 4.4 of width leaves a rim of 2.2 on each side, and both dark strokes go first so
    // that the crossing stays red.
    c.Line({14, 14}, {50, 50}, 11 + 4.4f, line);
    c.Line({50, 14}, {14, 50}, 11 + 4.4f, line);
    Paint red = Paint::Vertical(10, Hex(0xff7a6b), 54, Hex(0xc91d12));
    c.Line({14, 14}, {50, 50}, 11, red);
    c.Line({50, 14}, {14, 50}, 11, red);
}

void Spark(SpriteCanvas& c, Vec2 at, float r) {
    std::vector<Vec2> star;
    // Sixteen points 22.5 degrees apart make eight rays. The inner radius of 0.42 r exceeds the
    // pale disc's 0.38 r, so the disc stays inside the star.
    for (int i = 0; i < 16; ++i) {
        float rr = (i % 2 == 0) ? r : r * 0.42f;
        float a = (22.5f * static_cast<float>(i)) * math::kPi / 180.0f;
        star.push_back(at + Vec2(std::cos(a), std::sin(a)) * rr);
    }
    c.Polygon(star, Hex(0xff7b00));
    c.Circle(at, r * 0.38f, Hex(0xfff2a0));
}

void Bomb(SpriteCanvas& c) {
    Vec2 centre{29, 39};
    c.Circle(centre, 22, Hex(0x0d1016));
    c.Circle(centre, 20, Paint::Linear({16, 24}, Hex(0x5d6678), {42, 56}, Hex(0x1d2230)));
    c.Ellipse({21, 30}, {6, 4}, Color(1, 1, 1, 0.35f));
    // A 12 by 8 rectangle turned about its own centre, (41, 16).
    std::vector<Vec2> cap =
        SpriteCanvas::Rotated({{35, 12}, {47, 12}, {47, 20}, {35, 20}}, {41, 16}, 40);
    c.Polygon(cap, Hex(0x0d1016), 1.6f);
    c.Polygon(cap, Hex(0x6c7587));
    // The fuse starts at (44, 18) on the cap and ends near (53.4, 10.1), where the spark is drawn
    // over its tip.
    c.Arc({52, 18}, 8, 2.6f, 180, 280, Hex(0x8a6a3e));
    Spark(c, {53, 9}, 8);
}

void Missile(SpriteCanvas& c, Vec2 at, float s) {
    // Drawn pointing up, then turned to fly up and to the right.
    auto R = [&](std::vector<Vec2> pts) {
        // Points are relative to `at`: scaled and moved there first, then turned about it, so the
        // place stays fixed whatever the scale.
        for (auto& p : pts) p = at + p * s;
        return SpriteCanvas::Rotated(std::move(pts), at, 45);
    };
    const Color line = Hex(0x1f262d);
    auto flame = R({{-3.5f, 13}, {3.5f, 13}, {0, 24}});
    auto body = R({{-4, -8}, {4, -8}, {4, 12}, {-4, 12}});
    auto nose = R({{-4, -8}, {4, -8}, {0, -17}});
    auto finL = R({{-4, 4}, {-4, 12}, {-9, 14}});
    auto finR = R({{4, 4}, {4, 12}, {9, 14}});
    c.Polygon(flame, Hex(0xff8a1e));
    // The flame is left without an outline; the other parts get theirs together, before any of
    // their fills, so the fills cover the rims at the joins.
    for (auto* part : {&body, &nose, &finL, &finR}) c.Polygon(*part, line, 1.5f);
    c.Polygon(body, Hex(0xdfe4ea));
    c.Polygon(nose, Hex(0xe0392b));
    c.Polygon(finL, Hex(0xa8202a));
    c.Polygon(finR, Hex(0xa8202a));
}

void MultiMissile(SpriteCanvas& c) {
    Missile(c, {20, 40}, 1.0f);
    Missile(c, {40, 22}, 1.0f);
    Missile(c, {43, 46}, 0.9f);
}

void Unknown(SpriteCanvas& c) {
    c.RoundRect(3, 3, 58, 58, 12, Hex(0x2c3138));
    c.RoundRect(5, 5, 54, 54, 10, Paint::Vertical(5, Hex(0x9aa3ad), 59, Hex(0x5f6873)));
    // The hook runs from 180 degrees over the top to 420, that is 60, ending at about (37, 32.7),
    // where the next line picks it up.
    c.Arc({32, 24}, 10, 6.5f, 180, 420, Color::White());
    c.Line({37, 32.7f}, {32, 37}, 6.5f, Color::White());
    c.Line({32, 37}, {32, 41}, 6.5f, Color::White());
    c.Circle({32, 50}, 4, Color::White());
}

}  // namespace

// The strings are the lookup keys and often differ from the function names (Drop is "Elixir",
// Cross is "Multiplication"), so a changed spelling breaks requests for the old one.
void AddBuiltinIcons() {
    SpriteAtlas::Add("Gold", kIcon, Coin);
    SpriteAtlas::Add("Elixir", kIcon, Drop);
    SpriteAtlas::Add("Gem", kIcon, Gem);
    SpriteAtlas::Add("Heart", kIcon, Heart);
    SpriteAtlas::Add("People", kIcon, People);
    SpriteAtlas::Add("Training", kIcon, Hourglass);
    SpriteAtlas::Add("Damage", kIcon, Sword);
    SpriteAtlas::Add("Info", kIcon, Info);
    SpriteAtlas::Add("UpArrow", kIcon, UpArrow);
    SpriteAtlas::Add("CheckedMark", kIcon, Check);
    SpriteAtlas::Add("Multiplication", kIcon, Cross);
    SpriteAtlas::Add("Bomb", kIcon, Bomb);
    SpriteAtlas::Add("MultiMissle", kIcon, MultiMissile);
    SpriteAtlas::Add(SpriteAtlas::kFallbackName, kIcon, Unknown);
}

}  // namespace hw
