/*
 * Collects a frame's shapes, images, lines and text runs into flat arrays, and gives each accepted
 * call one DrawCommand that names its slice of the indices or its entry in `texts`. Rectangles and
 * quads go through AddPolygon, images and lines through AddTriangles; both shift vertex numbers by
 * the vertices already held. Commands stay in call order here and carry their pass and order for
 * later sorting. The text measurer at the end is a process-wide pointer with a built-in estimate
 * behind it.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace hw {

// Makes count − 2 triangles with two walkers that move away from one end of the polygon. For six
// points starting at 0 they are 0 1 5, 1 2 5, 2 4 5 and 2 3 4. The points must run round the
// outline in order, in either direction.
void ConvexTriangles(const Vec2* p, int count, std::uint32_t base,
                     std::vector<std::uint32_t>& out) {
    if (count < 3) return;
    if (count == 4) {
        // Either diagonal gives the same total box for a parallelogram (box faces, ground
        // cells), so a quad keeps the plain split.
        const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        out.insert(out.end(), quad, quad + 6);
        return;
    }
    float x0 = p[0].x, x1 = x0, y0 = p[0].y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    // Starting at the lowest coordinate of the longer axis lets both walkers advance along the
    // length, which keeps the triangles narrow.
    const bool alongX = x1 - x0 >= y1 - y0;
    int start = 0;
    for (int i = 1; i < count; ++i)
        if (alongX ? p[i].x < p[start].x : p[i].y < p[start].y) start = i;
    // Two walkers leave the start point, one each way round, and take turns to step.
    auto at = [&](int i) {
        // One wrap is enough: neither walker goes a full turn, so `i` stays between −count and 2 ×
        // count − 1.
        return base + static_cast<std::uint32_t>(i >= count ? i - count : (i < 0 ? i + count : i));
    };
    int fwd = start + 1, back = start - 1 + count;  // `back` counts down from start + count
    const std::size_t first = out.size();
    // The pointer is taken after the resize, since growing the vector may move its storage.
    out.resize(first + static_cast<std::size_t>(count - 2) * 3);
    std::uint32_t* o = out.data() + first;
    *o++ = at(start);
    *o++ = at(fwd);
    *o++ = at(back - count);
    // Each new triangle keeps the edge between the walkers' current points and adds the next point
    // of one side, so neighbours share an edge and leave no gap.
    for (int made = 1; made < count - 2; ++made) {
        if (made % 2 == 1) {
            *o++ = at(fwd);
            *o++ = at(fwd + 1);
            *o++ = at(back - count);
            ++fwd;
        } else {
            *o++ = at(fwd);
            *o++ = at(back - 1 - count);
            *o++ = at(back - count);
            --back;
        }
    }
}

// Compares only positions, and exactly: the first edge must be horizontal, the next vertical. The
// count is tested first, so shorter index runs are not read past their end.
bool UprightRectangle(const Vertex2D* v, const std::uint32_t* i, std::uint32_t count) {
    if (count != 6 || i[3] != i[0] || i[4] != i[2]) return false;
    const Vec2 a = v[i[0]].position, b = v[i[1]].position, c = v[i[2]].position,
               d = v[i[5]].position;
    return a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x;
}

// Emptied vectors keep their storage for the next frame; clearColor is left as it was.
void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    texts.clear();
}

// The figures are total capacities, not room on top of what is held: 10 visuals reserve 240
// vertices, 400 indices and 20 commands.
void DrawList::ReserveFor(std::size_t visuals) {
    vertices.reserve(visuals * 24);
    indices.reserve(visuals * 40);
    commands.reserve(visuals * 2);
}

// The caller's indices count from its own first vertex. With 8 vertices already held, 0 1 2 0 2 3
// is stored as 8 9 10 8 10 11. The input arrays must not lie inside this list's own vectors, which
// may move while growing.
void DrawList::AddTriangles(const Vertex2D* verts, int vertexCount, const std::uint32_t* idx,
                            int indexCount, int texture, DrawPass pass, double order,
                            const ClipRect& clip) {
    // Read before the insert, while the size is still the number of the first new vertex.
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts, verts + vertexCount);
    DrawCommand cmd;
    cmd.pass = pass;
    cmd.order = order;
    cmd.texture = texture;
    cmd.firstIndex = static_cast<std::uint32_t>(indices.size());
    cmd.indexCount = static_cast<std::uint32_t>(indexCount);
    cmd.clip = clip;
    // Copied, then moved by `base`: resizing first would fill the new indices with zeros.
    const std::size_t at = indices.size();
    indices.insert(indices.end(), idx, idx + indexCount);
    std::uint32_t* out = indices.data() + at;
    for (int i = 0; i < indexCount; ++i) out[i] += base;
    commands.push_back(cmd);
}

void DrawList::AddLines(const Vertex2D* verts, int vertexCount, const std::uint32_t* idx,
                        int indexCount, float width, DrawPass pass, double order,
                        const ClipRect& clip) {
    // Written as a negation so that a NaN width is turned away along with zero and negative ones.
    if (!(width > 0) || indexCount < 2) return;
    // Clearing the lowest bit drops an unpaired last index: 5 becomes 4.
    AddTriangles(verts, vertexCount, idx, indexCount & ~1, -1, pass, order, clip);
    // AddTriangles has just appended a command, so back() is the one for these lines.
    commands.back().lineWidth = width;
}

void DrawList::AddPolygon(const Vec2* points, int count, const Color& color, DrawPass pass,
                          double order, const ClipRect& clip) {
    if (count < 3) return;
    // Corners that meet (a rounded side of no length) give points a rounding error apart. A
    // renderer that snaps corners to pixels may put the two on either side of a pixel edge and
    // lay a one-pixel sliver over the neighbouring triangle: a seam through a translucent shape.
    static thread_local std::vector<Vec2> kept;
    // The buffer outlives the call to save an allocation per polygon, so it must be emptied first.
    kept.clear();
    auto same = [](Vec2 a, Vec2 b) {
        constexpr float kSame = 0.01f;
        return std::abs(a.x - b.x) < kSame && std::abs(a.y - b.y) < kSame;
    };
    // Each point is compared with the last one kept, not with its predecessor, so small steps add
    // up: of x = 0, 0.006 and 0.012 at one y, the middle is dropped and the last stays. The loop
    // after it removes closing points that meet the first.
    for (int i = 0; i < count; ++i)
        if (kept.empty() || !same(kept.back(), points[i])) kept.push_back(points[i]);
    while (kept.size() > 1 && same(kept.back(), kept.front())) kept.pop_back();
    const int n = static_cast<int>(kept.size());
    // Nothing has been appended yet, so a shape that collapses leaves no vertices or command
    // behind.
    if (n < 3) return;
    auto base = static_cast<std::uint32_t>(vertices.size());
    const Rgba8 bytes = color;
    for (const Vec2& p : kept) vertices.push_back({p, bytes, {0, 0}});
    DrawCommand cmd;
    cmd.pass = pass;
    cmd.order = order;
    cmd.firstIndex = static_cast<std::uint32_t>(indices.size());
    cmd.clip = clip;
    ConvexTriangles(kept.data(), n, base, indices);
    // Taken from how far the index list grew, which is why firstIndex is stored before the
    // triangles are made.
    cmd.indexCount = static_cast<std::uint32_t>(indices.size()) - cmd.firstIndex;
    commands.push_back(cmd);
}

// The corners must go round the outline; a crossing order would not give a convex shape.
void DrawList::AddQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d,
                       const Color& color, DrawPass pass, double order, const ClipRect& clip) {
    Vec2 p[4] = {a, b, c, d};
    AddPolygon(p, 4, color, pass, order, clip);
}

// Neighbouring corners use the same sums, so UprightRectangle's exact comparisons hold. A side
// under 0.01 pixels makes corners merge in AddPolygon, and nothing is drawn.
void DrawList::AddRect(float x, float y, float w, float h, const Color& color, DrawPass pass,
                       double order, const ClipRect& clip) {
    AddQuad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, color, pass, order, clip);
}

// Skips AddPolygon's merging, so each corner keeps its own texture coordinate. Swapping the u or v
// values of uv0 and uv1 mirrors the image.
void DrawList::AddImage(float x, float y, float w, float h, int texture, const Vec2& uv0,
                        const Vec2& uv1, const Color& tint, DrawPass pass, double order,
                        const ClipRect& clip) {
    Vertex2D v[4] = {{{x, y}, tint, {uv0.x, uv0.y}},
                     {{x + w, y}, tint, {uv1.x, uv0.y}},
                     {{x + w, y + h}, tint, {uv1.x, uv1.y}},
                     {{x, y + h}, tint, {uv0.x, uv1.y}}};
    std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(v, 4, idx, 6, texture, pass, order, clip);
}

void DrawList::AddText(TextRun run, DrawPass pass, double order, const ClipRect& clip) {
    DrawCommand cmd;
    cmd.pass = pass;
    cmd.order = order;
    // The run's index is the size before the push; indexCount stays 0, and a text of 0 or more
    // marks the command as text.
    cmd.text = static_cast<int>(texts.size());
    cmd.clip = clip;
    texts.push_back(std::move(run));
    commands.push_back(cmd);
}

namespace {
// Not owned: an installed measurer must be taken out again before it is destroyed.
const TextMetrics* g_metrics = nullptr;
TextMetrics g_estimate;

// Counts the bytes that begin a UTF-8 character by passing over continuation bytes (binary
// 10xxxxxx), so "é", stored as C3 A9, counts once.
int CodePoints(const std::string& s) {
    int n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

// Four characters at size 16 measure 4 × 16 × 0.55 = 35.2 wide and 19.2 high.
Vec2 TextMetrics::Measure(const std::string& utf8, float pixelSize) const {
    return {static_cast<float>(CodePoints(utf8)) * pixelSize * 0.55f, pixelSize * 1.2f};
}

const TextMetrics& TextMetrics::Get() {
    return g_metrics ? *g_metrics : g_estimate;
}
void TextMetrics::Install(const TextMetrics* metrics) {
    g_metrics = metrics;
}

}  // namespace hw
