#pragma once
// Draws the world and the interface once per frame, after LateUpdate: every visible visual is
// projected through the main camera into the frame's draw list and sorted back to front, every
// registered Drawer (the interface canvases) appends to it, and the backend shows it.
#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/DrawOrder.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderContext.h"

namespace hw {

class Camera;

class RenderSystem : public EngineSystem {
  public:
    // Without a backend the system draws into a NullBackend of its own.
    explicit RenderSystem(RenderBackend* backend = nullptr);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem* current();  // the last one made that is still alive

    void OnFrameBegin() override;
    void OnLateFrame() override;
    void OnFrameEnd() override;
    // Builds and shows a frame now (what OnLateFrame does).
    void RenderFrame();
    // Clears `list` and adds the world as seen by `camera` (used by RenderFrame).
    void BuildWorld(DrawList& list, const Camera& camera);

    const DrawList& drawList() const { return list_; }
    // The world's items of the last frame in drawing order (first drawn first).
    const std::vector<RenderItem>& items() const { return items_; }
    RenderBackend& backend() { return *backend_; }
    void setBackend(RenderBackend* backend);

    struct Stats {
        int visuals = 0;  // visuals asked to draw
        int items = 0;    // sorted items that drew something
        int culled = 0;   // shapes dropped as off screen
        int commands = 0;
    };
    const Stats& stats() const { return stats_; }

    // Where the last frame's time went, in seconds of real time.
    struct FrameTimes {
        double frame = 0;    // from the start of the frame before to this one's start
        double logic = 0;    // components, routines, physics, destruction, scene loads
        double drawing = 0;  // building the draw list and drawing it
        double present = 0;  // showing the picture, waiting for vsync included
    };
    const FrameTimes& frameTimes() const { return times_; }

    Color clearColorWithoutCamera = Color::FromBytes(24, 26, 30);

  private:
    void VisitOrder(std::size_t visuals);
    void SortItems();
    void PutInDrawingOrder(DrawList& list);

    RenderBackend* backend_;
    std::unique_ptr<NullBackend> ownNull_;
    DrawList list_;
    std::vector<RenderItem> items_;
    // Kept from frame to frame: the visuals in last frame's drawing order, the order to ask
    // them in, last frame's order of the items (by `seq`), and room to reorder into.
    std::vector<std::uint32_t> drawn_;
    std::vector<std::uint32_t> visit_;
    std::vector<std::uint8_t> visited_;
    std::vector<std::uint32_t> lastOrder_;
    std::vector<RenderItem> spareItems_;
    std::vector<DrawOrderKey> sortKeys_;
    std::vector<DrawCommand> spareCommands_;
    RenderMemory memory_;
    Stats stats_;
    FrameTimes times_, building_;
    CameraView lastView_;
    std::uint64_t viewStamp_ = 0;
    double frameStart_ = -1, lateStart_ = -1, drawEnd_ = -1;
    bool failed_ = false;
};

}  // namespace hw
