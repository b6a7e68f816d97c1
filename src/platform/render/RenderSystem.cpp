#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawer.h"
#include "platform/render/Renderer.h"

namespace hw {
namespace {
RenderSystem* g_current = nullptr;

double Now() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

bool SameView(const CameraView& a, const CameraView& b) {
    return a.position == b.position && a.right == b.right && a.up == b.up &&
           a.forward == b.forward && a.orthographic == b.orthographic &&
           a.orthographicSize == b.orthographicSize && a.focal == b.focal &&
           a.nearClip == b.nearClip && a.farClip == b.farClip && a.screen == b.screen;
}

bool DrawsBefore(const RenderItem& a, const RenderItem& b) {
    if (a.tier != b.tier) return a.tier < b.tier;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.tier == 1) {
        if (a.groupDepth != b.groupDepth) return a.groupDepth > b.groupDepth;
        if (a.height != b.height) return a.height < b.height;
    }
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.seq < b.seq;
}
}  // namespace

RenderSystem::RenderSystem(RenderBackend* backend) : backend_(backend) {
    if (!backend_) {
        ownNull_ = std::make_unique<NullBackend>();
        backend_ = ownNull_.get();
    }
    g_current = this;
}

RenderSystem::~RenderSystem() {
    if (g_current == this) g_current = nullptr;
}

RenderSystem* RenderSystem::current() {
    return g_current;
}

void RenderSystem::setBackend(RenderBackend* backend) {
    if (backend) {
        backend_ = backend;
    } else {
        if (!ownNull_) ownNull_ = std::make_unique<NullBackend>();
        backend_ = ownNull_.get();
    }
}

void RenderSystem::OnFrameBegin() {
    const double now = Now();
    if (frameStart_ >= 0) {
        building_.frame = now - frameStart_;
        times_ = building_;
    }
    building_ = {};
    frameStart_ = now;
}

void RenderSystem::OnLateFrame() {
    lateStart_ = Now();
    if (frameStart_ >= 0) building_.logic += lateStart_ - frameStart_;
    RenderFrame();
    drawEnd_ = Now();
    building_.present = backend_->presentSeconds();
    building_.drawing = std::max(0.0, drawEnd_ - lateStart_ - building_.present);
}

void RenderSystem::OnFrameEnd() {
    if (drawEnd_ >= 0) building_.logic += Now() - drawEnd_;
    drawEnd_ = -1;
}

void RenderSystem::RenderFrame() {
    try {
        backend_->BeginFrame();
        list_.Clear();
        items_.clear();
        stats_ = {};
        Camera* cam = Camera::main();
        if (cam) {
            BuildWorld(list_, *cam);
        } else {
            list_.clearColor = clearColorWithoutCamera;
        }
        // A drawer may remove itself while drawing: walk a copy.
        std::vector<Drawer*> drawers = Drawers::all();
        for (Drawer* d : drawers) d->Draw(list_);
        stats_.commands = static_cast<int>(list_.commands.size());
        backend_->Render(list_);
        failed_ = false;
    } catch (const std::exception& e) {
        // Never let drawing take the frame loop down; say it once per run of failures.
        if (!failed_) Log::Error(std::string("RenderSystem: frame not drawn: ") + e.what());
        failed_ = true;
    }
}

void RenderSystem::BuildWorld(DrawList& list, const Camera& camera) {
    list.Clear();
    list.clearColor = camera.backgroundColor;
    CameraView view = camera.view();
    if (viewStamp_ == 0 || !SameView(view, lastView_)) {
        // Stamps are unique across render systems, so that one never reads another's.
        static std::uint64_t stamps = 0;
        viewStamp_ = ++stamps;
        lastView_ = view;
    }
    RenderContext ctx(view, list);
    ctx.setViewStamp(viewStamp_);
    const auto& visuals = Renderer::all();
    for (std::size_t i = 0; i < visuals.size(); ++i) {
        Renderer* r = visuals[i];
        if (!r->isVisible()) continue;
        unsigned layerBit = 1u << (static_cast<unsigned>(r->renderLayer()) & 31u);
        if ((camera.cullingMask & layerBit) == 0) continue;
        ++stats_.visuals;
        r->Render(ctx);
    }
    ctx.Finish();
    items_.swap(ctx.items());
    std::sort(items_.begin(), items_.end(), DrawsBefore);
    double order = 0;
    for (const RenderItem& it : items_)
        for (std::uint32_t c = 0; c < it.commandCount; ++c)
            list.commands[it.firstCommand + c].order = order++;
    stats_.items = static_cast<int>(items_.size());
    stats_.culled = ctx.culled();
}

}  // namespace hw
