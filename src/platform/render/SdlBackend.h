#pragma once
// The window: resizable, high-DPI aware, drawn with SDL's renderer (accelerated when there is
// a GPU, software otherwise), shown with vsync. SDL video must be initialised first (the
// application host does it).
#include <memory>
#include <string>

#include "platform/render/RenderBackend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace hw {

class SdlCanvas;

class SdlBackend final : public RenderBackend {
  public:
    struct Options {
        std::string title = "Hearthwall";
        int width = 1280, height = 720;
        bool vsync = true;
    };
    // Opens the window; nullptr (and a logged reason) when it cannot.
    static std::unique_ptr<SdlBackend> Create(const Options& options);
    static std::unique_ptr<SdlBackend> Create() { return Create(Options{}); }
    ~SdlBackend() override;

    void BeginFrame() override;
    void Render(const DrawList& list) override;

    SDL_Window* window() const { return window_; }
    // Full screen at the desktop's resolution, or back to the window (F11).
    void SetFullscreen(bool on);
    bool fullscreen() const;
    // Screenshots: KeepNextFrame() before a frame is drawn makes Render keep a copy of it,
    // which SavePng writes (the window's own buffer is gone once shown).
    void KeepNextFrame() { keepNext_ = true; }
    bool SavePng(const std::string& path) const;
    SdlCanvas& canvas() { return *canvas_; }

  private:
    SdlBackend() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
    float dpi_ = 1.0f;
    bool keepNext_ = false;
    SDL_Surface* kept_ = nullptr;
};

}  // namespace hw
