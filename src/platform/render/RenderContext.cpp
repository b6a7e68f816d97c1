/*
 * Collects a frame's visuals as sortable items, each pointing at a run of commands in the draw
 * list. A renderer calls BeginItem and then the Add functions, which do nothing while no item is
 * open; the next BeginItem or EndItem closes the run. Two hash tables in RenderMemory serve the
 * frame: one finds the sorting group of an object, the other finds shapes already built under a
 * key. Their slots carry a frame number, so old entries go stale without being cleared.
 */
#include "platform/render/RenderContext.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayers.h"

namespace hw {

RenderContext::RenderContext(const CameraView& view, DrawList& list, RenderMemory* memory)
    : memory_(memory ? memory : &own_), view_(view), list_(list) {
    memory_->items.clear();
    // A new frame empties the table without touching it.
    if (++memory_->frame == 0) {
        std::fill(memory_->groups.begin(), memory_->groups.end(), RenderMemory::Slot{});
        std::fill(memory_->alike.begin(), memory_->alike.end(), RenderMemory::Alike{});
        memory_->frame = 1;
    }
    memory_->groupCount = 0;
    memory_->alikeCount = 0;
    EnterSortingGroups();
}

// Sizes are powers of two because lookups mask the hash with size − 1. For 1000 visuals, alike
// expects 1125 entries, needs 2251 slots and gets 4096. Tables never shrink here, and growing one
// wipes it, so this belongs before a frame starts filling them.
void RenderMemory::ReserveFor(std::size_t visuals, std::size_t sortingGroups) {
    // Tables grow when half full; most visuals keep one shape, and most objects asked about
    // are a group or hold visuals of one.
    auto room = []<class Slot>(std::vector<Slot>& table, std::size_t entries, std::size_t least) {
        const std::size_t size = std::bit_ceil(std::max(least, entries * 2 + 1));
        if (table.size() < size) table.assign(size, {});
    };
    room(alike, visuals + visuals / 8, 256);
    room(groups, sortingGroups + visuals / 2, 1024);
}

void RenderContext::Reset() {
    memory_->items.clear();
    open_ = false;
    culled_ = 0;
    gameLayer_ = -1;
    lastParent_ = nullptr;
    // Has to be emptied before the groups are entered again: objects already known are skipped and
    // would keep their old depth.
    memory_->groups.clear();
    memory_->groupCount = 0;
    EnterSortingGroups();
    memory_->alike.clear();
    memory_->alikeCount = 0;
}

// Returns null for key 0, which is never stored. The probe stops at the first slot not filled this
// frame, and one always exists because KeepAlike grows the table at half full.
const void* RenderContext::FindAlike(std::uint64_t key) const {
    const auto& table = memory_->alike;
    if (table.empty() || key == 0) return nullptr;
    const std::uint32_t frame = memory_->frame;
    const std::size_t mask = table.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(key >> 20) & mask; table[i].frame == frame;
         i = (i + 1) & mask)
        if (table[i].key == key) return table[i].shape;
    return nullptr;
}

void RenderContext::KeepAlike(std::uint64_t key, const void* shape) {
    if (key == 0) return;
    auto& table = memory_->alike;
    const std::uint32_t frame = memory_->frame;
    // After the swap, old holds the previous entries and table is empty at double size, or 256 at
    // least. Only this frame's entries are put back, and they fit without growing again.
    if (memory_->alikeCount * 2 >= table.size()) {
        std::vector<RenderMemory::Alike> old(std::max<std::size_t>(256, table.size() * 2));
        old.swap(table);
        memory_->alikeCount = 0;
        for (const RenderMemory::Alike& a : old)
            if (a.frame == frame) KeepAlike(a.key, a.shape);
    }
    const std::size_t mask = table.size() - 1;
    std::size_t i = static_cast<std::size_t>(key >> 20) & mask;
    while (table[i].frame == frame && table[i].key != key) i = (i + 1) & mask;
    // Storing a key again replaces its shape without counting it twice.
    if (table[i].frame != frame) ++memory_->alikeCount;
    table[i] = {key, frame, shape};
}

void RenderContext::EnterSortingGroups() {
    for (const SortingGroup* sg : SortingGroup::all()) {
        const GameObject* go = sg->gameObject();
        // The first group found on an object wins; later ones on the same object are skipped.
        if (!go || sg->isDestroying() || Known(Find(go), go)) continue;
        const Vec3 p = go->transform().position();
        // Depth is taken on the ground below the group and its height is kept apart, the same way
        // BeginItem treats a visual.
        Remember(go, {true, view_.Depth(Vec3(p.x, 0, p.z)), p.y});
    }
}

// Returns the object's slot, or the free slot where it would go, so callers must test it with
// Known. The call may grow the table, which invalidates references from earlier calls.
RenderMemory::Slot& RenderContext::Find(const GameObject* go) {
    auto& table = memory_->groups;
    if (memory_->groupCount * 2 >= table.size()) {
        std::vector<RenderMemory::Slot> old(std::max<std::size_t>(1024, table.size() * 2));
        old.swap(table);
        memory_->groupCount = 0;
        for (const RenderMemory::Slot& s : old)
            if (s.object && s.frame == memory_->frame) Remember(s.object, s.group);
    }
    auto h = reinterpret_cast<std::uintptr_t>(go);
    h ^= h >> 17;
    // Addresses differ mostly in a few low bits; multiplying spreads them upwards, and the index
    // is then taken from bit 20 on.
    h *= 0x9E3779B97F4A7C15ull;
    const std::size_t mask = table.size() - 1;
    std::size_t i = static_cast<std::size_t>(h >> 20) & mask;
    while (table[i].frame == memory_->frame && table[i].object != go) i = (i + 1) & mask;
    return table[i];
}

void RenderContext::Remember(const GameObject* go, const SortGroup& g) {
    RenderMemory::Slot& slot = Find(go);
    // Tested before the slot is overwritten, because afterwards a new entry would look like a
    // known one.
    if (!Known(slot, go)) ++memory_->groupCount;
    slot = {go, memory_->frame, g};
}

SortGroup RenderContext::GroupOf(const GameObject* go) {
    const RenderMemory::Slot& slot = Find(go);
    if (Known(slot, go)) return slot.group;
    // Not a group itself (those were entered first): its parent's, if any. A visual's object
    // is seldom asked about twice, but its parent is asked by each of its siblings in turn.
    const GameObject* parent = go->parent();
    if (!parent) return {};
    // Siblings drawn one after another share this answer, so the walk up the hierarchy runs only
    // when the parent changes.
    if (parent != lastParent_) {
        lastParent_ = parent;
        lastParentGroup_ = AncestorGroup(parent);
    }
    return lastParentGroup_;
}

// Walks up until it meets an object already known or the root, then records the answer for every
// object passed, including those without a group. Remember looks the slot up afresh, since the
// recursion may have moved the table.
SortGroup RenderContext::AncestorGroup(const GameObject* go) {
    const RenderMemory::Slot& slot = Find(go);
    if (Known(slot, go)) return slot.group;
    const GameObject* parent = go->parent();
    const SortGroup g = parent ? AncestorGroup(parent) : SortGroup{};
    Remember(go, g);
    return g;
}

void RenderContext::BeginItem(const Renderer& r, const Vec3& anchor) {
    EndItem();
    if (gameLayer_ < 0) gameLayer_ = SortingLayers::IndexOf("game");
    RenderItem it;
    it.source = &r;
    it.layer = r.sortingLayerIndex();
    it.order = r.sortingOrder;
    // Tier 0 holds flat visuals on the game layer or below it; everything else is tier 1, and only
    // that tier follows sorting groups.
    it.tier = (r.isFlat() && it.layer <= gameLayer_) ? 0 : 1;
    Vec3 ground(anchor.x, 0, anchor.z);
    it.depth = view_.Depth(ground);
    it.groupDepth = it.depth;
    it.height = anchor.y;
    if (it.tier == 1) {
        const SortGroup group = GroupOf(r.gameObject());
        if (group.found) {
            it.groupDepth = group.depth;
            // Within a group, height counts from the group's own: an anchor at 3 in a group at 2
            // gives 1.
            it.height = anchor.y - group.y;
        }
    }
    // A broken transform (NaN) must not break the sort.
    if (!std::isfinite(it.depth)) it.depth = 0;
    if (!std::isfinite(it.groupDepth)) it.groupDepth = 0;
    if (!std::isfinite(it.height)) it.height = 0;
    it.visual = visual_;
    // An empty item is removed before the next one starts, so these numbers stay unique and in
    // drawing order.
    it.seq = static_cast<std::uint32_t>(memory_->items.size());
    it.firstCommand = static_cast<std::uint32_t>(list_.commands.size());
    memory_->items.push_back(it);
    open_ = true;
}

void RenderContext::EndItem() {
    if (!open_) return;
    RenderItem& it = memory_->items.back();
    // The final count is how far the list has really grown, replacing the running count kept by
    // the Add functions. An item that drew nothing is dropped.
    it.commandCount = static_cast<std::uint32_t>(list_.commands.size()) - it.firstCommand;
    if (it.commandCount == 0) memory_->items.pop_back();
    open_ = false;
}

bool RenderContext::OffScreen(const Vertex2D* v, int count, float margin) const {
    // The first vertex is read unchecked, so count must be at least 1.
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    return OffScreen({x0, y0}, {x1, y1}, margin);
}

bool RenderContext::OffScreen(Vec2 low, Vec2 high, float margin) const {
    // The comparisons are strict, so a box that just touches the screen's edge is still drawn. The
    // margin widens the screen on every side.
    return high.x < -margin || high.y < -margin || low.x > view_.screen.x + margin ||
           low.y > view_.screen.y + margin;
}

void RenderContext::AddTriangles(const Vertex2D* v, int count, const std::uint32_t* idx,
                                 int indexCount, int texture) {
    if (!open_ || count <= 0 || indexCount <= 0) return;
    if (OffScreen(v, count, 0)) {
        ++culled_;
        return;
    }
    list_.AddTriangles(v, count, idx, indexCount, texture, DrawPass::World, 0);
    memory_->items.back().commandCount += 1;
}

bool RenderContext::OffScreen(const KeptShape& shape, const Vec2* shift) const {
    Vec2 low = shape.low(), high = shape.high();
    if (shift) {
        low += *shift;
        high += *shift;
    }
    return OffScreen(low, high, 0);
}

// Unlike AddTriangles, this makes no off-screen test; OffScreen with the same shape and shift
// answers that beforehand.
void RenderContext::AddShape(const KeptShape& shape, const Vec2* shift) {
    if (!open_ || shape.vertexCount() == 0 || shape.indexCount() == 0) return;
    const auto count = static_cast<int>(shape.vertexCount());
    list_.AddTriangles(shape.vertices(), count, shape.indices(),
                       static_cast<int>(shape.indexCount()), -1, DrawPass::World, 0);
    // The shift is applied to the copies just appended at the end of the list, so the kept shape
    // itself stays unchanged.
    if (shift)
        for (auto v = list_.vertices.end() - count; v != list_.vertices.end(); ++v)
            v->position += *shift;
    memory_->items.back().commandCount += 1;
}

void RenderContext::AddText(TextRun run) {
    if (!open_) return;
    list_.AddText(std::move(run), DrawPass::World, 0);
    memory_->items.back().commandCount += 1;
}

void RenderContext::AddLines(const Vertex2D* v, int count, const std::uint32_t* idx, int indexCount,
                             float width) {
    // Written as a negation so that a NaN width is refused too.
    if (!open_ || count <= 0 || indexCount < 2 || !(width > 0)) return;
    // The width serves as margin because a thick line reaches beyond its end points.
    if (OffScreen(v, count, width)) {
        ++culled_;
        return;
    }
    list_.AddLines(v, count, idx, indexCount, width, DrawPass::World, 0);
    memory_->items.back().commandCount += 1;
}

void RenderContext::AddLine(Vec2 a, Vec2 b, float width, const Color& c) {
    if (glm::length(b - a) < 1e-4f) return;
    const Vertex2D v[2] = {{a, c, {0, 0}}, {b, c, {0, 0}}};
    const std::uint32_t idx[2] = {0, 1};
    AddLines(v, 2, idx, 2, width);
}

// Stops at the first point outside the depth range, leaving out only partly filled, so it must not
// be used after false. The near test applies to perspective views only, the far test to both
// kinds.
bool RenderContext::ProjectAll(const Vec3* world, int count, Vec2* out) const {
    for (int i = 0; i < count; ++i) {
        Vec3 s = view_.Project(world[i]);
        if (!view_.orthographic && s.z < view_.nearClip) return false;
        if (s.z > view_.farClip) return false;
        out[i] = {s.x, s.y};
    }
    return true;
}

float Shade(const Vec3& n) {
    // Light from above, a little from the left (−x) and from the front (−z): the side facing
    // −x reads lighter than the side facing −z.
    static const Vec3 light = glm::normalize(Vec3(-0.55f, 1.0f, -0.2f));
    static const float top = 0.42f + 0.58f * glm::dot(Vec3(0, 1, 0), light);
    float lambert = std::max(0.0f, glm::dot(n, light));
    // Dividing by the value of an upward face makes that face exactly 1. A side facing −x then
    // gets about 0.76, one facing −z about 0.57, and one turned away about 0.46. The normal must
    // have unit length.
    return (0.42f + 0.58f * lambert) / top;
}

Color Shaded(const Color& c, float s) {
    // A face tilted towards the light can get a factor above 1, up to about 1.09, so channels are
    // capped. Alpha is left alone.
    return {std::min(1.0f, c.r * s), std::min(1.0f, c.g * s), std::min(1.0f, c.b * s), c.a};
}

}  // namespace hw
