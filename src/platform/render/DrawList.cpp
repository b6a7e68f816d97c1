#include "platform/render/DrawList.h"

namespace hw {

void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    texts.clear();
}

void DrawList::AddTriangles(const Vertex2D* verts, int vertexCount, const std::uint32_t* idx,
                            int indexCount, int texture, DrawPass pass, double order,
                            const ClipRect& clip) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts, verts + vertexCount);
    DrawCommand cmd;
    cmd.pass = pass;
    cmd.order = order;
    cmd.texture = texture;
    cmd.firstIndex = static_cast<std::uint32_t>(indices.size());
    cmd.indexCount = static_cast<std::uint32_t>(indexCount);
    cmd.clip = clip;
    for (int i = 0; i < indexCount; ++i) indices.push_back(base + idx[i]);
    commands.push_back(cmd);
}

void DrawList::AddPolygon(const Vec2* points, int count, const Color& color, DrawPass pass,
                          double order, const ClipRect& clip) {
    if (count < 3) return;
    auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < count; ++i) vertices.push_back({points[i], color, {0, 0}});
    DrawCommand cmd;
    cmd.pass = pass;
    cmd.order = order;
    cmd.firstIndex = static_cast<std::uint32_t>(indices.size());
    cmd.indexCount = static_cast<std::uint32_t>((count - 2) * 3);
    cmd.clip = clip;
    for (int i = 1; i + 1 < count; ++i) {
        indices.push_back(base);
        indices.push_back(base + static_cast<std::uint32_t>(i));
        indices.push_back(base + static_cast<std::uint32_t>(i + 1));
    }
    commands.push_back(cmd);
}

void DrawList::AddQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d,
                       const Color& color, DrawPass pass, double order, const ClipRect& clip) {
    Vec2 p[4] = {a, b, c, d};
    AddPolygon(p, 4, color, pass, order, clip);
}

void DrawList::AddRect(float x, float y, float w, float h, const Color& color, DrawPass pass,
                       double order, const ClipRect& clip) {
    AddQuad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, color, pass, order, clip);
}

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
    cmd.text = static_cast<int>(texts.size());
    cmd.clip = clip;
    texts.push_back(std::move(run));
    commands.push_back(cmd);
}

namespace {
const TextMetrics* g_metrics = nullptr;
TextMetrics g_estimate;

int CodePoints(const std::string& s) {
    int n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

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
