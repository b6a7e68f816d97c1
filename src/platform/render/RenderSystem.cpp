#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawer.h"
#include "platform/render/Prefetch.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShadedBox.h"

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
    const auto& visuals = Renderer::all();
    list.ReserveFor(visuals.size());
    memory_.items.reserve(visuals.size());
    memory_.ReserveFor(visuals.size(), SortingGroup::all().size());
    RenderContext ctx(view, list, &memory_);
    ctx.setViewStamp(viewStamp_);
    VisitOrder(visuals.size());
    for (std::size_t k = 0; k < visit_.size(); ++k) {
        // The visuals lie all over the heap: each is asked for whole (as large as a box, the
        // most common one) four ahead, and its object, whose address that read gives, two.
        if (k + 4 < visit_.size()) Prefetch(visuals[visit_[k + 4]], sizeof(ShadedBox));
        if (k + 2 < visit_.size())
            Prefetch(visuals[visit_[k + 2]]->gameObject(), sizeof(GameObject));
        Renderer* r = visuals[visit_[k]];
        if (!r->isVisible()) continue;
        unsigned layerBit = 1u << (static_cast<unsigned>(r->renderLayer()) & 31u);
        if ((camera.cullingMask & layerBit) == 0) continue;
        ++stats_.visuals;
        ctx.setVisual(visit_[k]);
        r->Render(ctx);
    }
    ctx.Finish();
    items_.swap(ctx.items());
    SortItems();
    drawn_.clear();
    for (const RenderItem& it : items_) drawn_.push_back(it.visual);
    PutInDrawingOrder(list);
    stats_.items = static_cast<int>(items_.size());
    stats_.culled = ctx.culled();
}

void RenderSystem::VisitOrder(std::size_t visuals) {
    // Last frame's drawing order first (then any visual it did not draw), so that the items,
    // and the draw list with them, come out nearly in drawing order: the sort then only checks,
    // and the backend reads the list front to back instead of all over it.
    visited_.assign(visuals, 0);
    visit_.clear();
    for (std::uint32_t v : drawn_)
        if (v < visuals && !visited_[v]) {
            visited_[v] = 1;
            visit_.push_back(v);
        }
    for (std::uint32_t i = 0; i < visuals; ++i)
        if (!visited_[i]) visit_.push_back(i);
}

void RenderSystem::SortItems() {
    const auto before = [](const RenderItem& a, const RenderItem& b) { return DrawsBefore(a, b); };
    // Asked in the same order, the visuals make the same items as last frame and seldom pass
    // each other, so last frame's order is tried first (a visual whose items lie apart in the
    // order would fail a check of the items as made): checking it is linear, sorting afresh is
    // not. The order is total, so an order that checks out is the one a sort would give.
    const std::size_t n = items_.size();
    bool reused = false;
    if (n > 0 && lastOrder_.size() == n) {
        spareItems_.resize(n);
        for (std::size_t k = 0; k < n; ++k) spareItems_[k] = items_[lastOrder_[k]];
        reused = std::is_sorted(spareItems_.begin(), spareItems_.end(), before);
        if (reused) items_.swap(spareItems_);
    }
    if (!reused) SortInDrawingOrder(items_, sortKeys_, spareItems_);
    lastOrder_.resize(n);
    for (std::size_t k = 0; k < n; ++k) lastOrder_[k] = items_[k].seq;
}

void RenderSystem::PutInDrawingOrder(DrawList& list) {
    std::size_t covered = 0;
    for (const RenderItem& it : items_) covered += it.commandCount;
    double order = 0;
    if (covered != list.commands.size()) {
        // Commands outside every item (none are made today): number the items' only.
        for (const RenderItem& it : items_)
            for (std::uint32_t c = 0; c < it.commandCount; ++c)
                list.commands[it.firstCommand + c].order = order++;
        return;
    }
    // The commands themselves move into drawing order, so that the backend finds them sorted.
    spareCommands_.clear();
    spareCommands_.reserve(covered);
    for (RenderItem& it : items_) {
        const auto first = static_cast<std::uint32_t>(spareCommands_.size());
        for (std::uint32_t c = 0; c < it.commandCount; ++c) {
            spareCommands_.push_back(list.commands[it.firstCommand + c]);
            spareCommands_.back().order = order++;
        }
        it.firstCommand = first;
    }
    list.commands.swap(spareCommands_);
}

}  // namespace hw
