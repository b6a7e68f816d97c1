#include "platform/render/SdlCanvas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Prefetch.h"
#include "platform/render/TextureStore.h"

namespace hw {
namespace {

SDL_Color ToSdl(const Rgba8& c) {
    return {c.r, c.g, c.b, c.a};
}

// The list's vertices are SDL's as they are: a batch copies them whole.
static_assert(sizeof(Vertex2D) == sizeof(SDL_Vertex) &&
              offsetof(Vertex2D, position) == offsetof(SDL_Vertex, position) &&
              offsetof(Vertex2D, color) == offsetof(SDL_Vertex, color) &&
              offsetof(Vertex2D, uv) == offsetof(SDL_Vertex, tex_coord));
static_assert(std::is_trivially_copyable_v<Vertex2D>);

inline void Copy(const Vertex2D& v, SDL_Vertex& out) {
    std::memcpy(&out, &v, sizeof out);
}

struct TextureSlot {
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;
    int width = 0, height = 0;
};

struct CachedText {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
};

// Where a command comes in the frame: by pass, then order, then as added.
struct SortKey {
    DrawPass pass;
    double order;
    std::uint32_t index;
};

bool SameClip(const ClipRect& a, const ClipRect& b) {
    if (!a.enabled() && !b.enabled()) return true;
    return a.enabled() == b.enabled() && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

// A batch goes to SDL in pieces of about this many vertices (whole commands each): the
// vertices in SDL's form take a few tens of kilobytes instead of megabytes.
constexpr std::size_t kChunkVertices = 1024;

struct SdlCanvas::Impl {
    SDL_Renderer* renderer = nullptr;
    FontLibrary fonts;
    std::vector<TextureSlot> textures;
    std::unordered_map<std::string, CachedText> texts;
    std::uint64_t frame = 0;
    std::vector<SortKey> order;
    const DrawList* list = nullptr;
    // The batch being gathered, in SDL's form.
    std::vector<SDL_Vertex> made;
    std::vector<int> idx;
    std::set<int> missingTextures;
    int batchTexture = -1;
    ClipRect batchClip;
    bool batchOpaque = false;
    // The software renderer fills a triangle by testing every pixel of its bounding box, so a
    // thin diagonal quad costs its box, not its pixels: there lines are drawn as lines.
    bool software = false;
    // Lines as quads, every batch blended, corners shared (for comparing pictures).
    bool plain = false;
    bool clipSet = false;
    ClipRect currentClip;

    ~Impl() {
        for (auto& t : textures)
            if (t.texture) SDL_DestroyTexture(t.texture);
        for (auto& [key, t] : texts)
            if (t.texture) SDL_DestroyTexture(t.texture);
    }

    SDL_Texture* Texture(int id) {
        if (!TextureStore::Exists(id)) {
            if (missingTextures.insert(id).second)
                Log::Warning("SdlCanvas: unknown texture " + std::to_string(id));
            return nullptr;
        }
        if (id >= static_cast<int>(textures.size()))
            textures.resize(static_cast<std::size_t>(id) + 1);
        TextureSlot& slot = textures[static_cast<std::size_t>(id)];
        if (slot.texture && slot.version == TextureStore::version(id)) return slot.texture;
        const TextureImage* img = TextureStore::Pixels(id);
        if (!img) return nullptr;
        if (!slot.texture || slot.width != img->width || slot.height != img->height) {
            if (slot.texture) SDL_DestroyTexture(slot.texture);
            slot.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, img->width, img->height);
            if (!slot.texture) {
                Log::Error(std::string("SdlCanvas: cannot make a texture: ") + SDL_GetError());
                return nullptr;
            }
            slot.width = img->width;
            slot.height = img->height;
            SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(slot.texture, SDL_ScaleModeLinear);
        }
        SDL_UpdateTexture(slot.texture, nullptr, img->rgba.data(), img->width * 4);
        slot.version = img->version;
        return slot.texture;
    }

    void ApplyClip(const ClipRect& clip, float dpi) {
        if (clipSet && SameClip(clip, currentClip)) return;
        clipSet = true;
        currentClip = clip;
        if (!clip.enabled()) {
            SDL_RenderSetClipRect(renderer, nullptr);
            return;
        }
        (void)dpi;  // the renderer's scale applies to the clip rectangle too
        SDL_Rect r;
        r.x = static_cast<int>(std::floor(clip.x));
        r.y = static_cast<int>(std::floor(clip.y));
        r.w = std::max(0, static_cast<int>(std::ceil(clip.x + clip.w)) - r.x);
        r.h = std::max(0, static_cast<int>(std::ceil(clip.y + clip.h)) - r.y);
        SDL_RenderSetClipRect(renderer, &r);
    }

    // Draws the batch's first `vertices` and `indices`.
    void DrawBatch(std::size_t vertices, std::size_t indices, Stats& stats, float dpi) {
        if (indices == 0) return;
        ApplyClip(batchClip, dpi);
        SDL_Texture* tex = batchTexture >= 0 ? Texture(batchTexture) : nullptr;
        if (batchTexture >= 0 && !tex) return;
        SDL_SetRenderDrawBlendMode(renderer,
                                   batchOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, tex, made.data(), static_cast<int>(vertices), idx.data(),
                           static_cast<int>(indices));
        ++stats.geometryCalls;
    }

    void Flush(Stats& stats, float dpi) {
        DrawBatch(made.size(), idx.size(), stats, dpi);
        made.clear();
        idx.clear();
    }

    // Starts a new batch unless the command can join the current one: same texture, clip and
    // blending. Opaque colour geometry is filled without blending, which the software renderer
    // does without a scratch surface per triangle.
    void Join(const DrawCommand& c, bool opaque, Stats& stats, float dpi) {
        if (!idx.empty() &&
            (c.texture != batchTexture || !SameClip(c.clip, batchClip) || opaque != batchOpaque))
            Flush(stats, dpi);
        batchTexture = c.texture;
        batchClip = c.clip;
        batchOpaque = opaque;
    }

    bool Opaque(const DrawCommand& c) const {
        if (c.texture >= 0 || plain) return false;
        for (std::uint32_t k = 0; k < c.indexCount; ++k)
            if (list->vertices[list->indices[c.firstIndex + k]].color.a != 255) return false;
        return true;
    }

    // Appends the command's triangles to the batch in SDL's form, in one pass over them; false
    // (nothing added) when one of its indices is outside the list. `alpha`: the lowest alpha
    // byte of its vertices is 255 exactly when this stays 255.
    bool Append(const DrawCommand& c, Uint8& alpha) {
        const std::uint32_t* first = list->indices.data() + c.firstIndex;
        const Vertex2D* v = list->vertices.data();
        const std::size_t vertexCount = list->vertices.size();
        const std::size_t m0 = made.size(), i0 = idx.size(), n = c.indexCount;
        const bool inRange =
            std::all_of(first, first + n, [&](std::uint32_t i) { return i < vertexCount; });
        if (!inRange) return false;
        Uint8 low = 255;
        if (!plain && !UprightRectangle(v, first, c.indexCount)) {
            // Every triangle its own corners: SDL's software renderer takes two triangles that
            // share corners for a possible rectangle and, when they are not one, draws them by
            // a path several times slower per triangle. Only a rectangle shares corners.
            made.resize(m0 + n);
            idx.resize(i0 + n);
            SDL_Vertex* out = made.data() + m0;
            int* outIdx = idx.data() + i0;
            for (std::size_t k = 0; k < n; ++k) {
                const Vertex2D& src = v[first[k]];
                low &= src.color.a;
                Copy(src, out[k]);
                outIdx[k] = static_cast<int>(m0 + k);
            }
            alpha = low;
            return true;
        }
        const auto [lo, hi] = std::minmax_element(first, first + n);
        const int base = static_cast<int>(m0) - static_cast<int>(*lo);
        const std::size_t span = *hi - *lo + 1;
        made.resize(m0 + span);
        std::memcpy(made.data() + m0, v + *lo, span * sizeof(SDL_Vertex));
        for (std::uint32_t k = *lo; k <= *hi; ++k) low &= v[k].color.a;
        for (std::size_t k = 0; k < n; ++k) idx.push_back(base + static_cast<int>(first[k]));
        alpha = low;
        return true;
    }

    // A command's indices, then (once those are in) the first of its vertices, asked for a few
    // commands ahead: the sorted commands jump about the list.
    void PrefetchIndices(const DrawCommand& c) const {
        if (c.text < 0 && c.firstIndex < list->indices.size())
            Prefetch(&list->indices[c.firstIndex]);
    }
    void PrefetchVertices(const DrawCommand& c) const {
        if (c.text >= 0 || c.firstIndex >= list->indices.size()) return;
        const std::uint32_t first = list->indices[c.firstIndex];
        if (first < list->vertices.size())
            Prefetch(&list->vertices[first],
                     std::min<std::uint32_t>(c.indexCount, 16) * sizeof(Vertex2D));
    }

    void AddTriangles(const DrawCommand& c, Stats& stats, float dpi) {
        const std::size_t m0 = made.size(), i0 = idx.size();
        Uint8 alpha = 255;
        if (!Append(c, alpha)) return;
        const bool opaque = c.texture < 0 && !plain && alpha == 255;
        if (i0 > 0 &&
            (c.texture != batchTexture || !SameClip(c.clip, batchClip) || opaque != batchOpaque)) {
            // What came before goes out as its own batch; this command starts the next one.
            DrawBatch(m0, i0, stats, dpi);
            made.erase(made.begin(), made.begin() + static_cast<std::ptrdiff_t>(m0));
            idx.erase(idx.begin(), idx.begin() + static_cast<std::ptrdiff_t>(i0));
            for (int& i : idx) i -= static_cast<int>(m0);
        }
        batchTexture = c.texture;
        batchClip = c.clip;
        batchOpaque = opaque;
        if (made.size() >= kChunkVertices) Flush(stats, dpi);
    }

    // Lines as quads centred on them (accelerated renderers draw these at the cost of their
    // pixels).
    void AddLineQuads(const DrawCommand& c, Stats& stats, float dpi) {
        Join(c, Opaque(c), stats, dpi);
        for (std::uint32_t k = 0; k + 1 < c.indexCount; k += 2) {
            const std::uint32_t ia = list->indices[c.firstIndex + k];
            const Vec2 a = list->vertices[ia].position;
            const Vec2 b = list->vertices[list->indices[c.firstIndex + k + 1]].position;
            Vec2 d = b - a;
            float len = glm::length(d);
            if (len < 1e-4f) continue;
            Vec2 n = Vec2(-d.y, d.x) / len * (c.lineWidth * 0.5f);
            const SDL_Color color = ToSdl(list->vertices[ia].color);
            int base = static_cast<int>(made.size());
            const Vec2 corners[6] = {a + n, b + n, b - n, a + n, b - n, a - n};
            for (int i = 0; i < 6; ++i) {
                idx.push_back(base + i);
                made.push_back({{corners[i].x, corners[i].y}, color, {0, 0}});
            }
        }
    }

    // Lines the software way: as many one-pixel lines side by side as the width asks, shifted
    // across the line's run, each costing only the pixels it sets.
    void DrawLines(const DrawCommand& c, Stats& stats, float dpi) {
        Flush(stats, dpi);
        ApplyClip(c.clip, dpi);
        const int strands = std::clamp(static_cast<int>(std::lround(c.lineWidth)), 1, 16);
        for (std::uint32_t k = 0; k + 1 < c.indexCount; k += 2) {
            const std::uint32_t ia = list->indices[c.firstIndex + k];
            const Vertex2D& a = list->vertices[ia];
            const Vertex2D& b = list->vertices[list->indices[c.firstIndex + k + 1]];
            const SDL_Color col = ToSdl(a.color);
            if (col.a == 0) continue;
            SDL_SetRenderDrawBlendMode(renderer,
                                       col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
            Vec2 d = b.position - a.position;
            Vec2 across = std::abs(d.x) >= std::abs(d.y) ? Vec2(0, 1) : Vec2(1, 0);
            for (int s = 0; s < strands; ++s) {
                Vec2 off = across * (static_cast<float>(s) - 0.5f * static_cast<float>(strands));
                // Pixel centres within half a pixel of the line, as the quad would cover.
                Vec2 p = a.position + off, q = b.position + off;
                SDL_RenderDrawLineF(renderer, p.x, p.y, q.x, q.y);
            }
            ++stats.lines;
        }
    }

    void DrawText(const TextRun& run, const ClipRect& clip, float dpi, Stats& stats) {
        if (run.utf8.empty() || run.color.a <= 0) return;
        int device = std::clamp(static_cast<int>(std::lround(run.pixelSize * dpi)), 1, 512);
        std::string key = run.utf8;
        key += '\x1f';
        key += std::to_string(device);
        key += run.rightToLeft ? 'r' : 'l';
        CachedText& t = texts[key];
        if (!t.texture) {
            TTF_Font* font = fonts.Get(device, run.rightToLeft);
            if (!font) {
                texts.erase(key);
                return;
            }
            // Rendered once in white; the run's colour is laid over it when drawn, so one
            // texture serves every colour.
            SDL_Surface* s =
                TTF_RenderUTF8_Blended(font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
            if (!s) {
                texts.erase(key);
                return;
            }
            t.texture = SDL_CreateTextureFromSurface(renderer, s);
            t.width = s->w;
            t.height = s->h;
            SDL_FreeSurface(s);
            if (!t.texture) {
                texts.erase(key);
                return;
            }
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
        }
        t.lastUsed = frame;
        ApplyClip(clip, dpi);
        const Rgba8 tint = run.color;
        SDL_SetTextureColorMod(t.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t.texture, tint.a);
        SDL_FRect dst{run.position.x, run.position.y, static_cast<float>(t.width) / dpi,
                      static_cast<float>(t.height) / dpi};
        SDL_RenderCopyF(renderer, t.texture, nullptr, &dst);
        ++stats.texts;
    }

    void EvictTexts() {
        // Texts not drawn for a few seconds go (a counter that changes every frame would
        // otherwise fill memory).
        constexpr std::uint64_t kKeepFrames = 180;
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.lastUsed > kKeepFrames || texts.size() > 4096) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }
};

SdlCanvas::SdlCanvas(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>()) {
    impl_->renderer = renderer;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        impl_->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (impl_->fonts.ok()) TextMetrics::Install(&impl_->fonts);
}

SdlCanvas::~SdlCanvas() {
    if (&TextMetrics::Get() == &impl_->fonts) TextMetrics::Install(nullptr);
}

void SdlCanvas::setPlainDrawing(bool plain) {
    impl_->plain = plain;
}

FontLibrary& SdlCanvas::fonts() {
    return impl_->fonts;
}

void SdlCanvas::Draw(const DrawList& list, float dpi) {
    Impl& m = *impl_;
    stats_ = {};
    m.frame += 1;
    if (!(dpi > 0)) dpi = 1;
    m.fonts.setDpiScale(dpi);
    SDL_RenderSetScale(m.renderer, dpi, dpi);
    m.clipSet = false;
    SDL_RenderSetClipRect(m.renderer, nullptr);
    const Rgba8 bg = list.clearColor;
    SDL_SetRenderDrawColor(m.renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(m.renderer);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);

    const auto& cmds = list.commands;
    m.order.resize(cmds.size());
    for (std::size_t i = 0; i < cmds.size(); ++i)
        m.order[i] = {cmds[i].pass, cmds[i].order, static_cast<std::uint32_t>(i)};
    const auto before = [](const SortKey& a, const SortKey& b) {
        if (a.pass != b.pass) return a.pass < b.pass;
        if (a.order != b.order) return a.order < b.order;
        return a.index < b.index;
    };
    // The render system hands the world over in drawing order and the interface numbers its
    // commands as it adds them, so a list usually comes sorted.
    if (!std::is_sorted(m.order.begin(), m.order.end(), before))
        std::sort(m.order.begin(), m.order.end(), before);
    m.list = &list;
    m.made.clear();
    m.idx.clear();
    m.batchTexture = -1;
    m.batchClip = {};
    m.batchOpaque = false;
    for (std::size_t k = 0; k < m.order.size(); ++k) {
        const SortKey& key = m.order[k];
        if (k + 8 < m.order.size()) m.PrefetchIndices(cmds[m.order[k + 8].index]);
        if (k + 4 < m.order.size()) m.PrefetchVertices(cmds[m.order[k + 4].index]);
        const DrawCommand& c = cmds[key.index];
        if (c.text >= 0) {
            m.Flush(stats_, dpi);
            if (c.text < static_cast<int>(list.texts.size()))
                m.DrawText(list.texts[static_cast<std::size_t>(c.text)], c.clip, dpi, stats_);
            continue;
        }
        if (c.indexCount == 0) continue;
        if (c.firstIndex + c.indexCount > list.indices.size()) continue;  // malformed: skip
        if (c.lineWidth <= 0) {
            m.AddTriangles(c, stats_, dpi);
            continue;
        }
        bool inRange = true;
        for (std::uint32_t k = 0; k < c.indexCount && inRange; ++k)
            inRange = list.indices[c.firstIndex + k] < list.vertices.size();
        if (!inRange) continue;
        if (m.software && !m.plain)
            m.DrawLines(c, stats_, dpi);
        else
            m.AddLineQuads(c, stats_, dpi);
    }
    m.Flush(stats_, dpi);
    SDL_RenderSetClipRect(m.renderer, nullptr);
    // Queued drawing happens now rather than inside the caller's present, so that present
    // times only the showing.
    SDL_RenderFlush(m.renderer);
    m.list = nullptr;
    m.EvictTexts();
    stats_.cachedTexts = static_cast<int>(m.texts.size());
}

}  // namespace hw
