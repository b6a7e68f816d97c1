#pragma once
// Where a frame's draw list goes: a window, an offscreen picture, or nowhere (tests and headless
// runs, which still build the list so it can be read).
#include "platform/render/DrawList.h"

namespace hw {

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // Before the frame is built: brings hw::Screen up to date with the surface size.
    virtual void BeginFrame() {}
    // Draws the list (ordered by pass, then order) and shows it.
    virtual void Render(const DrawList& list) = 0;
    // Seconds the last Render spent showing the picture (waiting for vsync included), of the
    // time it took in all.
    double presentSeconds() const { return presentSeconds_; }

  protected:
    double presentSeconds_ = 0;
};

class NullBackend final : public RenderBackend {
  public:
    void Render(const DrawList&) override { ++framesRendered; }
    int framesRendered = 0;
};

}  // namespace hw
