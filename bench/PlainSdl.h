/*
 * Turns a draw list into a flat row of steps at construction and replays that row against an SDL
 * renderer. Commands are sorted, then Add sends them down one of three paths: text, line strands,
 * or triangles, which may join the step before them. The steps hold converted copies, so the list
 * may change afterwards, but the renderer is borrowed and has to outlive the object. Checked reads
 * the engine's pixels from the shared target, draws over them and compares, so the engine's frame
 * must be the last thing drawn there when it is called.
 */
#pragma once
// The baseline of the drawing benchmarks: a frame's triangles, lines, textures and texts drawn
// by plain SDL calls, as a hand-written SDL program would draw that picture. Everything that
// does not change from frame to frame is made once (vertices in SDL's form, grouped by texture,
// clip and blending; textures uploaded; texts rendered); Draw() then only issues the calls.
// The picture comes out the same as the engine's for the same frame, which SamePicture checks.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/render/TextureStore.h"

namespace hw::bench {

class PlainSdl {
  public:
    PlainSdl(SDL_Renderer* renderer, const DrawList& list) : renderer_(renderer) {
        clear_ = ToColor(list.clearColor);
        std::vector<std::uint32_t> order(list.commands.size());
        std::iota(order.begin(), order.end(), 0u);
        // Sorting indices leaves the list untouched. The sort must be stable: commands with equal
        // pass and order keep their list order, which decides what covers what.
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const DrawCommand &ca = list.commands[a], &cb = list.commands[b];
            return ca.pass != cb.pass ? ca.pass < cb.pass : ca.order < cb.order;
        });
        for (std::uint32_t ci : order) Add(list, list.commands[ci]);
    }
    ~PlainSdl() {
        for (auto& [id, t] : textures_) SDL_DestroyTexture(t);
        // Text steps own their texture, while geometry steps borrow theirs from textures_; freeing
        // those here as well would destroy them twice.
        for (Step& s : steps_)
            if (s.kind == Step::Text && s.texture) SDL_DestroyTexture(s.texture);
    }
    // A copy would hold the same raw texture pointers, and both destructors would destroy them.
    PlainSdl(const PlainSdl&) = delete;
    PlainSdl& operator=(const PlainSdl&) = delete;

    void Draw() {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
        SDL_RenderClear(renderer_);
        for (const Step& s : steps_) {
            // The clip stays set on the renderer between calls, so an unclipped step has to switch
            // it off with null.
            SDL_RenderSetClipRect(renderer_, s.clipped ? &s.clip : nullptr);
            switch (s.kind) {
                case Step::Geometry:
                    // This mode governs untextured geometry; with a texture, SDL takes the blend
                    // mode set on the texture itself.
                    SDL_SetRenderDrawBlendMode(renderer_, s.blend);
                    SDL_RenderGeometry(renderer_, s.texture, s.verts.data(),
                                       static_cast<int>(s.verts.size()), s.idx.data(),
                                       static_cast<int>(s.idx.size()));
                    break;
                case Step::Line:
                    SDL_SetRenderDrawBlendMode(renderer_, s.blend);
                    SDL_SetRenderDrawColor(renderer_, s.color.r, s.color.g, s.color.b, s.color.a);
                    SDL_RenderDrawLineF(renderer_, s.from.x, s.from.y, s.to.x, s.to.y);
                    break;
                case Step::Text:
                    // The text was rendered in white, so multiplying by the run's colour gives
                    // exactly that colour.
                    SDL_SetTextureColorMod(s.texture, s.color.r, s.color.g, s.color.b);
                    SDL_SetTextureAlphaMod(s.texture, s.color.a);
                    SDL_RenderCopyF(renderer_, s.texture, nullptr, &s.dst);
                    break;
            }
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        // SDL may queue render calls, and presenting flushes them; Copy would otherwise read the
        // surface before the pixels arrive.
        SDL_RenderPresent(renderer_);
    }

    // Pixels of the target that differ between two copies of it.
    static std::vector<std::uint32_t> Copy(SDL_Surface* s) {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(s->w) * s->h);
        SDL_LockSurface(s);
        // Rows are copied one at a time because the pitch may be larger than width times 4. The
        // surface must have 4 bytes per pixel.
        for (int y = 0; y < s->h; ++y)
            std::memcpy(out.data() + static_cast<std::size_t>(y) * s->w,
                        static_cast<const Uint8*>(s->pixels) + y * s->pitch,
                        static_cast<std::size_t>(s->w) * 4);
        SDL_UnlockSurface(s);
        return out;
    }
    static int Differences(const std::vector<std::uint32_t>& a,
                           const std::vector<std::uint32_t>& b) {
        // Pictures of different sizes give -1, which Checked also treats as a mismatch because it
        // is not 0.
        if (a.size() != b.size()) return -1;
        int n = 0;
        for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    }

    // Counts draw steps, not SDL calls in the strict sense: clearing, presenting and state changes
    // are left out, and a merged batch counts once.
    int calls() const { return static_cast<int>(steps_.size()); }

    // The last frame drawn into `target` (from `list`) again by plain SDL calls; none, and the
    // benchmark skipped, when the picture is not the same.
    static std::unique_ptr<PlainSdl> Checked(OffscreenBackend& target, const DrawList& list,
                                             benchmark::State& state) {
        // This copy must be taken before Draw(), which paints over the same surface.
        const std::vector<std::uint32_t> engine = Copy(target.surface());
        auto plain = std::make_unique<PlainSdl>(target.renderer(), list);
        plain->Draw();
        const int differences = Differences(engine, Copy(target.surface()));
        if (differences == 0) return plain;
        state.SkipWithError(
            ("plain SDL drew another picture: " + std::to_string(differences) + " pixels differ")
                .c_str());
        return nullptr;
    }

  private:
    // One recorded draw. Geometry uses texture, blend, verts and idx; Line uses blend, color, from
    // and to; Text uses texture, color and dst. A Step never frees its texture, so it can be moved
    // freely while steps_ grows.
    struct Step {
        enum Kind { Geometry, Line, Text } kind = Geometry;
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        bool clipped = false;
        SDL_Rect clip{};
        std::vector<SDL_Vertex> verts;
        std::vector<int> idx;
        SDL_Color color{};
        SDL_FPoint from{}, to{};
        SDL_FRect dst{};
    };

    // Clamps to 0..1 and rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes 255.
    static Uint8 ToByte(float v) {
        return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    static SDL_Color ToColor(const Color& c) {
        return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    }
    static SDL_Color ToColor(const Rgba8& c) { return {c.r, c.g, c.b, c.a}; }

    Step Begin(Step::Kind kind, const ClipRect& clip) {
        Step s;
        s.kind = kind;
        s.clipped = clip.enabled();
        // The clip is rounded outwards to whole pixels: x = 10.4 with w = 5.2 runs from
        // floor(10.4) = 10 to ceil(15.6) = 16, so w = 6. A negative size becomes 0.
        if (s.clipped) {
            s.clip.x = static_cast<int>(std::floor(clip.x));
            s.clip.y = static_cast<int>(std::floor(clip.y));
            s.clip.w = std::max(0, static_cast<int>(std::ceil(clip.x + clip.w)) - s.clip.x);
            s.clip.h = std::max(0, static_cast<int>(std::ceil(clip.y + clip.h)) - s.clip.y);
        }
        return s;
    }

    // Uploads a texture on first use and caches it by id. An id without pixels is cached as null,
    // so it is not looked up again, and Add drops shapes that use it.
    SDL_Texture* Texture(int id) {
        auto it = textures_.find(id);
        if (it != textures_.end()) return it->second;
        const TextureImage* img = TextureStore::Pixels(id);
        SDL_Texture* t = nullptr;
        if (img) {
            t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  img->width, img->height);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            SDL_UpdateTexture(t, nullptr, img->rgba.data(), img->width * 4);
        }
        textures_[id] = t;
        return t;
    }

    // Consecutive shapes with the same texture, clip and blending go out in one call.
    Step& Geometry(const ClipRect& clip, SDL_Texture* texture, SDL_BlendMode blend) {
        Step probe = Begin(Step::Geometry, clip);
        if (!steps_.empty()) {
            Step& last = steps_.back();
            if (last.kind == Step::Geometry && last.texture == texture && last.blend == blend &&
                last.clipped == probe.clipped &&
                (!probe.clipped || SDL_RectEquals(&last.clip, &probe.clip)))
                return last;
        }
        probe.texture = texture;
        probe.blend = blend;
        steps_.push_back(std::move(probe));
        return steps_.back();
    }

    void Add(const DrawList& list, const DrawCommand& c) {
        if (c.text >= 0) {
            AddText(list.texts[static_cast<std::size_t>(c.text)], c.clip);
            return;
        }
        if (c.indexCount == 0) return;
        const Vertex2D* v = list.vertices.data();
        // firstIndex shifts the index array only; the indices themselves count from the start of
        // the list's vertices.
        const std::uint32_t* idx = list.indices.data() + c.firstIndex;
        if (c.lineWidth > 0) {
            // A wide line becomes parallel one-pixel strands: a width of 0.3 rounds to 0 and is
            // raised to 1, 2.6 gives 3, and 16 is the ceiling.
            const int strands = std::clamp(static_cast<int>(std::lround(c.lineWidth)), 1, 16);
            // Indices are taken in pairs, one segment each; an odd one left at the end is ignored.
            // The segment takes its colour from its first point.
            for (std::uint32_t k = 0; k + 1 < c.indexCount; k += 2) {
                const Vertex2D &a = v[idx[k]], &b = v[idx[k + 1]];
                SDL_Color col = ToColor(a.color);
                if (col.a == 0) continue;
                Vec2 d = b.position - a.position;
                // Strands are shifted along the axis the line runs along least, so a mostly
                // horizontal line is stacked vertically. Three strands get offsets of -1.5, -0.5
                // and 0.5.
                Vec2 across = std::abs(d.x) >= std::abs(d.y) ? Vec2(0, 1) : Vec2(1, 0);
                for (int s = 0; s < strands; ++s) {
                    Vec2 off = across * (static_cast<float>(s) - 0.5f * strands);
                    Step line = Begin(Step::Line, c.clip);
                    line.blend = col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
                    line.color = col;
                    line.from = {a.position.x + off.x, a.position.y + off.y};
                    line.to = {b.position.x + off.x, b.position.y + off.y};
                    steps_.push_back(std::move(line));
                }
            }
            return;
        }
        // Blending is switched off only for untextured shapes whose vertices all have alpha 255; a
        // texture may have transparent pixels of its own.
        bool opaque = c.texture < 0;
        for (std::uint32_t k = 0; k < c.indexCount && opaque; ++k) opaque = v[idx[k]].color.a == 255;
        SDL_Texture* tex = c.texture >= 0 ? Texture(c.texture) : nullptr;
        if (c.texture >= 0 && !tex) return;
        Step& g = Geometry(c.clip, tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // SDL's software renderer fills two triangles sharing their diagonal's corners as a
        // rectangle when they are one, and otherwise draws them several times slower than
        // triangles with corners of their own; so only a rectangle shares corners.
        const bool rectangle = UprightRectangle(v, idx, c.indexCount);
        // Maps a list index to its place in the batch, which may already hold earlier shapes. With
        // 8 vertices there, a rectangle indexed 0 1 2 0 2 3 adds 4 vertices and the indices 8 9 10
        // 8 10 11; any other shape with those indices adds 6 vertices, numbered 8 to 13.
        std::map<std::uint32_t, int> local;
        for (std::uint32_t k = 0; k < c.indexCount; ++k) {
            auto [it, fresh] = local.emplace(idx[k], static_cast<int>(g.verts.size()));
            if (fresh || !rectangle) {
                const Vertex2D& src = v[idx[k]];
                g.verts.push_back(
                    {{src.position.x, src.position.y}, ToColor(src.color), {src.uv.x, src.uv.y}});
            }
            g.idx.push_back(rectangle ? it->second : static_cast<int>(g.verts.size()) - 1);
        }
    }

    // Renders the run once into a texture of its own, drawn later at the surface's natural size
    // with the run's position as the top left corner. Empty or invisible runs, and those whose
    // font, surface or texture can't be made, add no step.
    void AddText(const TextRun& run, const ClipRect& clip) {
        if (run.utf8.empty() || run.color.a <= 0) return;
        int px = std::clamp(static_cast<int>(std::lround(run.pixelSize)), 1, 512);
        TTF_Font* font = fonts_.Get(px, run.rightToLeft);
        if (!font) return;
        SDL_Surface* s =
            TTF_RenderUTF8_Blended(font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return;
        Step t = Begin(Step::Text, clip);
        t.texture = SDL_CreateTextureFromSurface(renderer_, s);
        t.dst = {run.position.x, run.position.y, static_cast<float>(s->w),
                 static_cast<float>(s->h)};
        // The surface can go here because the texture has its own copy of the pixels and dst has
        // already taken the size.
        SDL_FreeSurface(s);
        if (!t.texture) return;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
        t.color = ToColor(run.color);
        steps_.push_back(std::move(t));
    }

    // Borrowed, never destroyed here; the textures below belong to it, so this object must go
    // first.
    SDL_Renderer* renderer_;
    SDL_Color clear_{};
    FontLibrary fonts_;
    std::map<int, SDL_Texture*> textures_;
    // In drawing order, which Draw() follows from front to back of the vector.
    std::vector<Step> steps_;
};

}  // namespace hw::bench
