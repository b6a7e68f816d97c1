#pragma once
// Where a frame's time goes, at the left under the top corner, over everything else: the frame time
// (and the frames per second it makes) and its split into logic, drawing and present, averaged
// over half a second of frames so the figures can be read. The host shows it on F3 or with
// --fps.
#include <string>

#include "platform/render/Drawer.h"

namespace hw {

class RenderSystem;

class FrameTimeOverlay : public Drawer {
  public:
    explicit FrameTimeOverlay(const RenderSystem& render);
    ~FrameTimeOverlay() override;
    FrameTimeOverlay(const FrameTimeOverlay&) = delete;
    FrameTimeOverlay& operator=(const FrameTimeOverlay&) = delete;

    void setVisible(bool visible);
    bool visible() const { return visible_; }
    void Toggle() { setVisible(!visible_); }

    // Takes in the render system's figures for the frame just drawn (once a frame).
    void Sample();
    void Draw(DrawList& list) override;

    // "16.7 ms  60 fps" and "logic 0.2  drawing 12.1  present 0.3 ms" once measured.
    const std::string& frameLine() const { return frameLine_; }
    const std::string& splitLine() const { return splitLine_; }

  private:
    const RenderSystem& render_;
    bool visible_ = false;
    int frames_ = 0;
    double frame_ = 0, logic_ = 0, drawing_ = 0, present_ = 0;
    std::string frameLine_ = "-- ms", splitLine_ = "logic --  drawing --  present --";
};

}  // namespace hw
