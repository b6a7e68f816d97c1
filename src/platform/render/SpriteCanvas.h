#pragma once
// A small vector painter for the sprite atlas: icons are drawn from simple shapes (discs,
// rings, arcs, convex polygons, thick lines, rounded boxes) with smooth edges. Coordinates are
// logical pixels of the icon at 1× (origin top-left, y down, angles in degrees clockwise from
// +x); the canvas paints at its scale (2× for the atlas) so icons stay crisp on large screens.
//
//   SpriteAtlas::Add("Barracks", {64, 64}, [](SpriteCanvas& c) {
//       c.RoundRect(8, 20, 48, 36, 4, Color::FromBytes(170, 40, 40));
//       c.Polygon({{4, 22}, {32, 6}, {60, 22}}, Color::FromBytes(120, 30, 30));
//   });
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/core/Math.h"

namespace hw {

struct TextureImage;

// A fill: one colour, or a linear gradient from `a` at point `from` to `b` at point `to`.
struct Paint {
    Color a = Color::White();
    Color b = Color::White();
    Vec2 from{0, 0}, to{0, 0};
    bool gradient = false;
    Paint() = default;
    Paint(const Color& c) : a(c), b(c) {}  // NOLINT: a colour is a paint
    static Paint Linear(Vec2 from, const Color& a, Vec2 to, const Color& b) {
        Paint p;
        p.a = a;
        p.b = b;
        p.from = from;
        p.to = to;
        p.gradient = true;
        return p;
    }
    // Top-to-bottom gradient over the vertical span y0…y1.
    static Paint Vertical(float y0, const Color& top, float y1, const Color& bottom) {
        return Linear({0, y0}, top, {0, y1}, bottom);
    }
};

class SpriteCanvas {
  public:
    SpriteCanvas(int logicalWidth, int logicalHeight, float scale = 2.0f);

    float width() const { return static_cast<float>(logicalWidth_); }
    float height() const { return static_cast<float>(logicalHeight_); }
    float scale() const { return scale_; }
    int pixelWidth() const { return pw_; }
    int pixelHeight() const { return ph_; }

    void Clear(const Color& c = Color::Clear());
    void Circle(Vec2 centre, float radius, const Paint& paint);
    void Ellipse(Vec2 centre, Vec2 radii, const Paint& paint);
    // A ring of the given thickness whose middle line has the given radius.
    void Ring(Vec2 centre, float radius, float thickness, const Paint& paint);
    // Part of a ring from one angle to the other (clockwise), with round ends.
    void Arc(Vec2 centre, float radius, float thickness, float fromDeg, float toDeg,
             const Paint& paint);
    // Any simple polygon (convex or not), points in either winding; `grow` widens it on every
    // side (an outline is the same polygon grown and painted first).
    void Polygon(const std::vector<Vec2>& points, const Paint& paint, float grow = 0);
    void Polygon(std::initializer_list<Vec2> points, const Paint& paint, float grow = 0) {
        Polygon(std::vector<Vec2>(points), paint, grow);
    }
    // Thick line with round ends.
    void Line(Vec2 a, Vec2 b, float width, const Paint& paint);
    void Rect(float x, float y, float w, float h, const Paint& paint);
    void RoundRect(float x, float y, float w, float h, float radius, const Paint& paint);
    // Any shape given by its signed distance (logical pixels, negative inside) over a box.
    void Shape(Vec2 min, Vec2 max, const std::function<float(Vec2)>& signedDistance,
               const Paint& paint);

    // Rotates points about a centre (degrees clockwise): handy for tilted parts.
    static std::vector<Vec2> Rotated(std::vector<Vec2> points, Vec2 centre, float deg);
    static Vec2 Rotated(Vec2 p, Vec2 centre, float deg);

    // Premultiplied RGBA floats, row by row.
    const std::vector<float>& pixels() const { return px_; }
    Color PixelAt(int x, int y) const;  // straight alpha
    // Writes the picture into img at (x, y) in straight RGBA bytes.
    void CopyTo(TextureImage& img, int x, int y) const;

  private:
    void Blend(int x, int y, const Color& c, float coverage);
    Color PaintAt(const Paint& p, Vec2 logical) const;

    int logicalWidth_, logicalHeight_;
    float scale_;
    int pw_, ph_;
    std::vector<float> px_;
};

}  // namespace hw
