#pragma once
// What a frame draws, in screen pixels, before a backend (SDL window, offscreen surface or
// nothing) puts it on screen. World visuals and the interface both append here; the backend
// draws commands ordered by (pass, order) and batches what it can.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hw {

// A drawing colour in bytes, as every backend takes it. Made from a Color by rounding each
// channel to the nearest byte after clamping to 0…1 (plain arithmetic, no branch: it runs for
// every vertex a visual works out).
struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Rgba8() = default;
    constexpr Rgba8(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Implicit: visuals hand their float colours to the draw list as they always have.
    constexpr Rgba8(const Color& c)  // NOLINT(google-explicit-constructor)
        : r(Byte(c.r)), g(Byte(c.g)), b(Byte(c.b)), a(Byte(c.a)) {}
    static constexpr std::uint8_t Byte(float v) {
        return static_cast<std::uint8_t>((v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v)) * 255.0f +
                                         0.5f);
    }
    Color ToColor() const { return Color::FromBytes(r, g, b, a); }
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// Laid out as SDL_Vertex (20 bytes), so a backend can hand a list's vertices on as they are.
struct Vertex2D {
    Vec2 position;  // screen pixels, y down
    Rgba8 color;
    Vec2 uv;  // texture coordinates 0…1 when textured
};
static_assert(sizeof(Vertex2D) == 20);

enum class DrawPass : std::uint8_t { World = 0, WorldOverlay = 1, Interface = 2 };

struct ClipRect {
    float x = 0, y = 0, w = -1, h = -1;  // w < 0: no clipping
    bool enabled() const { return w >= 0; }
};

struct DrawCommand {
    DrawPass pass = DrawPass::World;
    double order = 0;  // within a pass, lower draws first (farther, or earlier sibling)
    int texture = -1;  // -1: flat colour; otherwise a texture id of the backend
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    int text = -1;  // >= 0: index into DrawList::texts instead of triangles
    ClipRect clip;
    // > 0: the indices are pairs, each a straight line this many pixels wide in its first
    // point's colour (grid lines and outlines, which cover few pixels for their length).
    float lineWidth = 0;
};

// One line of text, already laid out by its caller (wrapping and rich text are the interface's).
struct TextRun {
    std::string utf8;
    Vec2 position;  // top-left of the run, screen pixels
    float pixelSize = 16;
    Color color;
    bool rightToLeft = false;
};

class DrawList {
  public:
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand> commands;
    std::vector<TextRun> texts;
    // What the frame starts from (the main camera's background colour).
    Color clearColor = Color::FromBytes(24, 26, 30);

    void Clear();
    // Room for about what `visuals` visuals add (a box's outline and faces), so that a first
    // frame does not grow the lists step by step, copying them each time.
    void ReserveFor(std::size_t visuals);
    // Convex polygon (fan) in one colour or with per-vertex colours.
    void AddPolygon(const Vec2* points, int count, const Color& color, DrawPass pass, double order,
                    const ClipRect& clip = {});
    void AddQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color& color,
                 DrawPass pass, double order, const ClipRect& clip = {});
    void AddRect(float x, float y, float w, float h, const Color& color, DrawPass pass,
                 double order, const ClipRect& clip = {});
    // Textured rectangle; uv0/uv1 are the corners of the source area in the texture.
    void AddImage(float x, float y, float w, float h, int texture, const Vec2& uv0, const Vec2& uv1,
                  const Color& tint, DrawPass pass, double order, const ClipRect& clip = {});
    void AddTriangles(const Vertex2D* verts, int vertexCount, const std::uint32_t* idx,
                      int indexCount, int texture, DrawPass pass, double order,
                      const ClipRect& clip = {});
    void AddText(TextRun run, DrawPass pass, double order, const ClipRect& clip = {});
    // Straight lines `width` pixels wide between the points of each pair of indices.
    void AddLines(const Vertex2D* verts, int vertexCount, const std::uint32_t* idx, int indexCount,
                  float width, DrawPass pass, double order, const ClipRect& clip = {});
};

// Appends the triangles (as vertex numbers from `base`) that cover a convex polygon. They
// zigzag along the polygon's longer side, so each is narrow along it: a software rasteriser
// tests every pixel of a triangle's bounding box, and a fan from one corner would make nearly
// every box the whole polygon's.
void ConvexTriangles(const Vec2* points, int count, std::uint32_t base,
                     std::vector<std::uint32_t>& out);

// True when the `count` indices are two triangles making an upright rectangle that share their
// diagonal's corners (0 1 2 0 2 3), as AddRect and AddImage make them: the software renderer
// fills or copies such a pair as a rectangle.
bool UprightRectangle(const Vertex2D* vertices, const std::uint32_t* idx, std::uint32_t count);

// Measures text the way the backend will draw it. The real one uses the game font; without a
// font (headless) an estimate keeps layouts stable.
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    virtual Vec2 Measure(const std::string& utf8, float pixelSize) const;  // width, line height
    static const TextMetrics& Get();
    static void Install(const TextMetrics* metrics);  // nullptr restores the estimate
};

}  // namespace hw
