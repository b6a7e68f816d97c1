#include "platform/render/SdlCanvas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/TextureStore.h"

namespace hw {
namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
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

bool SameClip(const ClipRect& a, const ClipRect& b) {
    if (!a.enabled() && !b.enabled()) return true;
    return a.enabled() == b.enabled() && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

struct SdlCanvas::Impl {
    SDL_Renderer* renderer = nullptr;
    FontLibrary fonts;
    std::vector<TextureSlot> textures;
    std::unordered_map<std::string, CachedText> texts;
    std::uint64_t frame = 0;
    std::vector<std::uint32_t> order;
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    std::set<int> missingTextures;
    int batchTexture = -1;
    ClipRect batchClip;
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

    void Flush(Stats& stats, float dpi) {
        if (idx.empty()) return;
        ApplyClip(batchClip, dpi);
        SDL_Texture* tex = batchTexture >= 0 ? Texture(batchTexture) : nullptr;
        if (batchTexture < 0 || tex) {
            // Opaque colour batches need no blending, which the software renderer fills much
            // faster.
            bool opaque = batchTexture < 0 &&
                          std::all_of(verts.begin(), verts.end(),
                                      [](const SDL_Vertex& v) { return v.color.a == 255; });
            SDL_SetRenderDrawBlendMode(renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer, tex, verts.data(), static_cast<int>(verts.size()),
                               idx.data(), static_cast<int>(idx.size()));
            ++stats.geometryCalls;
        }
        verts.clear();
        idx.clear();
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
        SDL_SetTextureColorMod(t.texture, ToByte(run.color.r), ToByte(run.color.g),
                               ToByte(run.color.b));
        SDL_SetTextureAlphaMod(t.texture, ToByte(run.color.a));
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
    if (impl_->fonts.ok()) TextMetrics::Install(&impl_->fonts);
}

SdlCanvas::~SdlCanvas() {
    if (&TextMetrics::Get() == &impl_->fonts) TextMetrics::Install(nullptr);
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
    const Color& bg = list.clearColor;
    SDL_SetRenderDrawColor(m.renderer, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
    SDL_RenderClear(m.renderer);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);

    const auto& cmds = list.commands;
    m.order.resize(cmds.size());
    std::iota(m.order.begin(), m.order.end(), 0u);
    std::stable_sort(m.order.begin(), m.order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (cmds[a].pass != cmds[b].pass) return cmds[a].pass < cmds[b].pass;
        return cmds[a].order < cmds[b].order;
    });
    m.verts.clear();
    m.idx.clear();
    m.batchTexture = -1;
    m.batchClip = {};
    for (std::uint32_t ci : m.order) {
        const DrawCommand& c = cmds[ci];
        if (c.text >= 0) {
            m.Flush(stats_, dpi);
            if (c.text < static_cast<int>(list.texts.size()))
                m.DrawText(list.texts[static_cast<std::size_t>(c.text)], c.clip, dpi, stats_);
            continue;
        }
        if (c.indexCount == 0) continue;
        if (c.firstIndex + c.indexCount > list.indices.size()) continue;  // malformed: skip
        if (!m.idx.empty() && (c.texture != m.batchTexture || !SameClip(c.clip, m.batchClip)))
            m.Flush(stats_, dpi);
        m.batchTexture = c.texture;
        m.batchClip = c.clip;
        // Vertices are copied per command with indices renumbered into the batch.
        std::uint32_t lo = UINT32_MAX, hi = 0;
        for (std::uint32_t k = 0; k < c.indexCount; ++k) {
            std::uint32_t v = list.indices[c.firstIndex + k];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        if (hi >= list.vertices.size()) continue;
        int base = static_cast<int>(m.verts.size()) - static_cast<int>(lo);
        for (std::uint32_t v = lo; v <= hi; ++v) {
            const Vertex2D& src = list.vertices[v];
            SDL_Vertex dst;
            dst.position = {src.position.x, src.position.y};
            dst.color = {ToByte(src.color.r), ToByte(src.color.g), ToByte(src.color.b),
                         ToByte(src.color.a)};
            dst.tex_coord = {src.uv.x, src.uv.y};
            m.verts.push_back(dst);
        }
        for (std::uint32_t k = 0; k < c.indexCount; ++k)
            m.idx.push_back(base + static_cast<int>(list.indices[c.firstIndex + k]));
    }
    m.Flush(stats_, dpi);
    SDL_RenderSetClipRect(m.renderer, nullptr);
    m.EvictTexts();
    stats_.cachedTexts = static_cast<int>(m.texts.size());
}

}  // namespace hw
