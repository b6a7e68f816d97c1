#include "platform/render/OffscreenBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/PngFile.h"
#include "platform/render/SdlCanvas.h"

namespace hw {

std::unique_ptr<OffscreenBackend> OffscreenBackend::Create(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("OffscreenBackend: bad picture size " + std::to_string(width) + "x" +
                   std::to_string(height));
        return nullptr;
    }
    std::unique_ptr<OffscreenBackend> b(new OffscreenBackend());
    b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!b->surface_) {
        Log::Error(std::string("OffscreenBackend: cannot make the picture: ") + SDL_GetError());
        return nullptr;
    }
    b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    if (!b->renderer_) {
        Log::Error(std::string("OffscreenBackend: no software renderer: ") + SDL_GetError());
        return nullptr;
    }
    b->width_ = width;
    b->height_ = height;
    b->canvas_ = std::make_unique<SdlCanvas>(b->renderer_);
    return b;
}

OffscreenBackend::~OffscreenBackend() {
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenBackend::BeginFrame() {
    Screen::SetSize(width_, height_, 1.0f);
}

void OffscreenBackend::Render(const DrawList& list) {
    if (onDemand_ && !drawNext_) return;
    drawNext_ = false;
    canvas_->Draw(list, 1.0f);
    SDL_RenderPresent(renderer_);
    ++frames_;
}

Color OffscreenBackend::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    SDL_LockSurface(surface_);
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 px = reinterpret_cast<const Uint32*>(row)[x];
    SDL_UnlockSurface(surface_);
    Uint8 r, g, b, a;
    SDL_GetRGBA(px, surface_->format, &r, &g, &b, &a);
    return Color::FromBytes(r, g, b, a);
}

bool OffscreenBackend::SavePng(const std::string& path) const {
    return WritePngAtomic(surface_, path, "OffscreenBackend");
}

void OffscreenBackend::FillRectsDirect(const float* xywh, int count, const Color& c) {
    std::vector<SDL_FRect> rects(static_cast<std::size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        rects[static_cast<std::size_t>(i)] = {xywh[i * 4], xywh[i * 4 + 1], xywh[i * 4 + 2],
                                              xywh[i * 4 + 3]};
    auto b = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, b(c.r), b(c.g), b(c.b), b(c.a));
    SDL_RenderFillRectsF(renderer_, rects.data(), count);
    SDL_RenderPresent(renderer_);
}

}  // namespace hw
