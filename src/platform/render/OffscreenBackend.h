#pragma once
// Draws into a picture in memory with SDL's software renderer: screenshots of headless runs,
// pixel tests and benchmarks. Needs no window and no display.
#include <memory>
#include <string>

#include "platform/render/RenderBackend.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace hw {

class SdlCanvas;

class OffscreenBackend final : public RenderBackend {
  public:
    // nullptr (and a logged reason) when the picture cannot be made.
    static std::unique_ptr<OffscreenBackend> Create(int width = 1280, int height = 720);
    ~OffscreenBackend() override;

    void BeginFrame() override;  // hw::Screen becomes the picture's size
    void Render(const DrawList& list) override;

    int width() const { return width_; }
    int height() const { return height_; }
    Color PixelAt(int x, int y) const;  // clear outside the picture
    // Writes the last frame as a PNG (atomically: a temporary file renamed over the target).
    bool SavePng(const std::string& path) const;
    int framesRendered() const { return frames_; }
    // On demand, only frames announced with DrawNextFrame() are drawn into the picture (drawing
    // in software is most of a frame's time; a script run only looks at a few frames).
    void setDrawOnDemand(bool onDemand) { onDemand_ = onDemand; }
    void DrawNextFrame() { drawNext_ = true; }
    SdlCanvas& canvas() { return *canvas_; }

    // The picture and its renderer, for drawing into the same target by plain SDL calls in
    // benchmarks.
    SDL_Surface* surface() const { return surface_; }
    SDL_Renderer* renderer() const { return renderer_; }

  private:
    OffscreenBackend() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
    int width_ = 0, height_ = 0;
    int frames_ = 0;
    bool onDemand_ = false;
    bool drawNext_ = false;
};

}  // namespace hw
