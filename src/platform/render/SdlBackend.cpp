/*
 * Opens a window with a renderer and a canvas, then shows one draw list per frame. BeginFrame
 * measures the window and hands its size and pixel scale to Screen; Render draws with that same
 * scale, so a resize takes effect at the next BeginFrame. A frame wanted as a screenshot is copied
 * between drawing and presenting, and SavePng writes that copy later.
 */
#include "platform/render/SdlBackend.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/PngFile.h"
#include "platform/render/SdlCanvas.h"

namespace hw {

std::unique_ptr<SdlBackend> SdlBackend::Create(const Options& o) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Error("SdlBackend: SDL video is not initialised");
        return nullptr;
    }
    // Owned from here on: an early return below runs the destructor, which skips whatever has not
    // been made yet.
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->window_ = SDL_CreateWindow(
        o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!b->window_) {
        Log::Error(std::string("SdlBackend: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    // Below this the display's corners run into each other.
    SDL_SetWindowMinimumSize(b->window_, 480, 320);
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (o.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, flags);
    if (!b->renderer_) {
        Log::Warning(std::string("SdlBackend: no accelerated renderer (") + SDL_GetError() +
                     "), drawing in software");
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!b->renderer_) {
        Log::Error(std::string("SdlBackend: cannot draw into the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(b->renderer_, &info) == 0)
        Log::Info(std::string("SdlBackend: drawing with SDL's ") + info.name + " renderer");
    b->canvas_ = std::make_unique<SdlCanvas>(b->renderer_);
    // Measures once now, so that Screen and dpi_ hold the window's real values before the first
    // frame.
    b->BeginFrame();
    return b;
}

SdlBackend::~SdlBackend() {
    // The canvas destroys its textures through the renderer, so it must go first, and the renderer
    // before its window.
    canvas_.reset();
    if (kept_) SDL_FreeSurface(kept_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlBackend::BeginFrame() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // A window 1280 wide with 2560 output pixels gives a scale of 2. When the output size cannot
    // be read the scale is 1, and a window without area leaves Screen at its last size.
    if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0 || w <= 0) pw = w;
    dpi_ = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
    if (w > 0 && h > 0) Screen::SetSize(w, h, dpi_);
}

void SdlBackend::Render(const DrawList& list) {
    canvas_->Draw(list, dpi_);
    if (keepNext_) {
        keepNext_ = false;
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
        // The surface is reused from one screenshot to the next and made anew only when the output
        // size has changed.
        if (kept_ && (kept_->w != pw || kept_->h != ph)) {
            SDL_FreeSurface(kept_);
            kept_ = nullptr;
        }
        if (!kept_ && pw > 0 && ph > 0)
            kept_ = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888);
        if (kept_ && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                          kept_->pixels, kept_->pitch) != 0)
            Log::Warning(std::string("SdlBackend: cannot read the frame back: ") + SDL_GetError());
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_RenderPresent(renderer_);
    presentSeconds_ = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                      static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("SdlBackend: cannot change full screen: ") + SDL_GetError());
}

bool SdlBackend::fullscreen() const {
    // SDL's desktop full screen flag includes this bit, so the test also holds for the mode
    // SetFullscreen sets.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlBackend::SavePng(const std::string& path) const {
    return WritePngAtomic(kept_, path, "SdlBackend");
}

}  // namespace hw
