#pragma once
// Draws a DrawList with an SDL renderer (a window's or a software one): commands in (pass,
// order) order, consecutive triangles with the same texture and clip batched into
// SDL_RenderGeometry calls of about a thousand vertices, atlas textures uploaded when they
// change, and texts rendered through the font library and kept as textures while they are in
// use.
#include <memory>

#include "platform/render/DrawList.h"

struct SDL_Renderer;

namespace hw {

class FontLibrary;

class SdlCanvas {
  public:
    explicit SdlCanvas(SDL_Renderer* renderer);
    ~SdlCanvas();
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Clears to the list's colour and draws it; the caller presents. dpiScale: device pixels
    // per list pixel.
    void Draw(const DrawList& list, float dpiScale);
    FontLibrary& fonts();
    // Draws every line as a quad, blends every batch and lets triangles share corners, as the
    // plain way would: the picture the faster paths must match.
    void setPlainDrawing(bool plain);

    struct Stats {
        int geometryCalls = 0;
        int lines = 0;
        int texts = 0;
        int cachedTexts = 0;
    };
    const Stats& stats() const { return stats_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Stats stats_;
};

}  // namespace hw
