/*
 * Renders draw lists into an SDL surface in memory through a software renderer and an SdlCanvas.
 * Create builds the three in that order and the destructor releases them in reverse. BeginFrame
 * publishes the picture's size, Render fills the picture, and PixelAt and SavePng read it back.
 */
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
    // The constructor is private, so make_unique cannot be used. On an early return below, the
    // destructor frees whatever has been made so far, as it checks each handle for null.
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
    // The canvas uses the renderer, and the renderer draws into the surface, so each goes before
    // what it depends on.
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenBackend::BeginFrame() {
    Screen::SetSize(width_, height_, 1.0f);
}

void OffscreenBackend::Render(const DrawList& list) {
    presentSeconds_ = 0;
    // A skipped frame leaves the picture and the frame count as they were and reports no present
    // time. Each DrawNextFrame request is used up by one drawn frame.
    if (onDemand_ && !drawNext_) return;
    drawNext_ = false;
    canvas_->Draw(list, 1.0f);
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_RenderPresent(renderer_);
    presentSeconds_ = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    ++frames_;
}

Color OffscreenBackend::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    SDL_LockSurface(surface_);
    // The pitch is the row length in bytes and may be more than width times 4, so the row is found
    // in bytes before reading 32-bit pixels.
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

}  // namespace hw
