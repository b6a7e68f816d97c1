#include "platform/core/Scene.h"

#include <algorithm>
#include <bit>

#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"

namespace hw {

Scene::~Scene() {
    DestroyAll();
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    raw->parent_ = nullptr;
    roots_.push_back(std::move(go));
    return raw;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* go) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == go; });
    if (it == roots_.end()) return nullptr;
    auto self = std::move(*it);
    roots_.erase(it);
    return self;
}

namespace {
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr unsigned kFrameHooks = HookBit(FramePhase::Start) | HookBit(FramePhase::Update) |
                                 HookBit(FramePhase::FixedUpdate) | HookBit(FramePhase::LateUpdate);
// Index of the list of all components in holes_ (the phase lists come first).
constexpr std::size_t kAllList = static_cast<std::size_t>(FramePhase::Count);
}  // namespace

void Scene::Register(Component* c) {
    ComponentLifecycle::sceneIndex(c) = components_.size();
    components_.push_back(c);
    ++liveComponents_;
    ++registrations_;
    c->hooks_ = c->Hooks();
    // Being started gates every later hook, so whatever has one waits in the Start list.
    unsigned lists = c->hooks_ & kFrameHooks;
    if (ComponentLifecycle::started(c))
        lists &= ~HookBit(FramePhase::Start);
    else if (lists)
        lists |= HookBit(FramePhase::Start);
    for (std::size_t p = 0; p < phases_.size(); ++p)
        if (lists & HookBit(static_cast<FramePhase>(p))) {
            c->phaseIndex_[p] = phases_[p].size();
            phases_[p].push_back(c);
            SetOn(p, c->phaseIndex_[p], Walkable(c, p));
        }
}

bool Scene::Walkable(const Component* c, std::size_t phase) {
    return c->onEnableCalled_ && !c->destroying_ &&
           !(c->idle_ & HookBit(static_cast<FramePhase>(phase)));
}

void Scene::SetOn(std::size_t phase, std::size_t at, bool on) {
    std::vector<std::uint64_t>& bits = on_[phase];
    if (at / 64 >= bits.size()) bits.resize(at / 64 + 1, 0);
    const std::uint64_t bit = std::uint64_t{1} << (at % 64);
    if (on) {
        bits[at / 64] |= bit;
        ++turnedOn_;
    } else {
        bits[at / 64] &= ~bit;
    }
}

void Scene::NoteWalkable(Component* c) {
    for (std::size_t p = 0; p < phases_.size(); ++p) {
        const std::size_t at = c->phaseIndex_[p];
        if (at < phases_[p].size() && phases_[p][at] == c) SetOn(p, at, Walkable(c, p));
    }
}

void Scene::Unregister(Component* c) {
    std::size_t& idx = ComponentLifecycle::sceneIndex(c);
    if (idx < components_.size() && components_[idx] == c) {
        components_[idx] = nullptr;
        --liveComponents_;
        ++holes_[kAllList];
    }
    idx = kNone;
    for (std::size_t p = 0; p < phases_.size(); ++p) {
        std::size_t& at = c->phaseIndex_[p];
        if (at < phases_[p].size() && phases_[p][at] == c) {
            phases_[p][at] = nullptr;
            ++holes_[p];
        }
        at = kNone;
    }
}

void Scene::LeavePhase(Component* c, FramePhase phase) {
    const auto p = static_cast<std::size_t>(phase);
    std::size_t& at = c->phaseIndex_[p];
    if (at < phases_[p].size() && phases_[p][at] == c) {
        phases_[p][at] = nullptr;
        ++holes_[p];
    }
    at = kNone;
}

void Scene::Compact(unsigned which) {
    auto squeeze = [](std::vector<Component*>& v, auto&& index) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < v.size(); ++r) {
            if (!v[r]) continue;
            index(v[r]) = w;
            v[w++] = v[r];
        }
        v.resize(w);
    };
    // A hole costs a skipped entry per walk; squeezing costs the whole list. So a list is
    // squeezed once an eighth of it is holes (the scene's thousands of static parts are not
    // moved every time a shot or an effect goes away).
    auto due = [this](std::size_t i, std::size_t size) {
        return holes_[i] > 0 && holes_[i] * 8 >= size;
    };
    if ((which & (1u << kAllList)) && due(kAllList, components_.size())) {
        squeeze(components_, [](Component* c) -> std::size_t& { return c->sceneIndex_; });
        holes_[kAllList] = 0;
    }
    for (std::size_t p = 0; p < phases_.size(); ++p)
        if ((which & HookBit(static_cast<FramePhase>(p))) && due(p, phases_[p].size())) {
            squeeze(phases_[p], [p](Component* c) -> std::size_t& { return c->phaseIndex_[p]; });
            holes_[p] = 0;
            on_[p].assign((phases_[p].size() + 63) / 64, 0);
            for (std::size_t i = 0; i < phases_[p].size(); ++i)
                if (Walkable(phases_[p][i], p)) SetOn(p, i, true);
        }
}

template <class F>
void Scene::ForEachActive(FramePhase phase, F&& f) {
    // A hook may destroy at once (DestroyImmediate); compaction then waits for the walk's end.
    struct Walk {
        int& depth;
        explicit Walk(int& d) : depth(d) { ++depth; }
        ~Walk() { --depth; }
    } walk(walking_);
    // Indexed, not iterated: a hook may add components, which grows the list beneath the walk.
    std::vector<Component*>& v = list(phase);
    const std::vector<std::uint64_t>& bits = on_[static_cast<std::size_t>(phase)];
    const auto p = static_cast<std::size_t>(phase);
    const std::size_t n = v.size();
    for (std::size_t base = 0, w = 0; base < n; base += 64, ++w) {
        std::uint64_t word = bits[w];
        while (word) {
            const auto b = static_cast<unsigned>(std::countr_zero(word));
            const std::size_t i = base + b;
            if (i >= n) break;
            word &= word - 1;
            Component* c = v[i];
            if (!c || !Walkable(c, p)) continue;
            const std::uint64_t seen = turnedOn_;
            f(c, i);
            // The hook turned components on: the rest of this word is read again.
            if (turnedOn_ != seen) word = b == 63 ? 0 : bits[w] & (~std::uint64_t{0} << (b + 1));
        }
    }
}

void Scene::RunStarts() {
    // Components created by a Start (a town loading its buildings) start in the same pass and so
    // take part in this frame's Update, as the ones that created them do.
    std::vector<Component*>& pending = list(FramePhase::Start);
    for (int pass = 0; pass < 16; ++pass) {
        const std::size_t before = registrations_;
        ForEachActive(FramePhase::Start, [&](Component* c, std::size_t i) {
            pending[i] = nullptr;  // out of the list before the hook, which may destroy it
            c->phaseIndex_[static_cast<std::size_t>(FramePhase::Start)] = kNone;
            ++holes_[static_cast<std::size_t>(FramePhase::Start)];
            ComponentLifecycle::markStarted(c);
            if (c->hooks_ & HookBit(FramePhase::Start)) c->Start();
        });
        if (registrations_ == before) break;
    }
    // Only the short list of components still to start: the others wait for the frame's end.
    if (walking_ == 0) Compact(HookBit(FramePhase::Start));
}

void Scene::RunUpdates() {
    ForEachActive(FramePhase::Update, [](Component* c, std::size_t) {
        if (ComponentLifecycle::started(c)) c->Update();
    });
}

void Scene::RunFixedUpdates() {
    ForEachActive(FramePhase::FixedUpdate, [](Component* c, std::size_t) {
        if (ComponentLifecycle::started(c)) c->FixedUpdate();
    });
}

void Scene::RunLateUpdates() {
    ForEachActive(FramePhase::LateUpdate, [](Component* c, std::size_t) {
        if (ComponentLifecycle::started(c)) c->LateUpdate();
    });
}

void Scene::BroadcastApplicationPause(bool paused) {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->awoken_ && !c->destroying_) c->OnApplicationPause(paused);
    }
}

void Scene::QueueDestroy(GameObject* go) {
    if (go->destroying_) return;
    go->MarkDestroying();
    destroyObjects_.push_back(go);
}

void Scene::QueueDestroy(Component* c) {
    if (c->destroying_) return;
    ComponentLifecycle::setDestroying(c);
    destroyComponents_.push_back(c);
}

void Scene::RunTeardown(GameObject* go) {
    // Hooks over the whole tree while every object still exists.
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroying_ = true;
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            ComponentLifecycle::Teardown(c);
            Unregister(c);
        }
        for (auto& ch : g->children_) stack.push_back(ch.get());
    }
}

void Scene::ProcessDestroyQueue() {
    for (int round = 0; round < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty());
         ++round) {
        // Handles: an object queued by a hook may sit inside a tree that is going away.
        std::vector<Ref<GameObject>> objects(destroyObjects_.begin(), destroyObjects_.end());
        std::vector<Ref<Component>> comps(destroyComponents_.begin(), destroyComponents_.end());
        destroyObjects_.clear();
        destroyComponents_.clear();
        for (auto& c : comps) {
            Component* raw = c.get();
            if (!raw) continue;
            ComponentLifecycle::Teardown(raw);
            Unregister(raw);
            auto& list = raw->gameObject()->components_;
            auto it =
                std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == raw; });
            if (it != list.end()) list.erase(it);
        }
        // Hooks first, then one pass per sibling list, so destroying many objects stays linear.
        std::vector<GameObject*> parents;
        bool rootsChanged = false;
        for (auto& g : objects) {
            GameObject* raw = g.get();
            if (!raw || raw->removed_) continue;
            RunTeardown(raw);
            raw->removed_ = true;
            if (raw->parent_)
                parents.push_back(raw->parent_);
            else
                rootsChanged = true;
        }
        std::sort(parents.begin(), parents.end());
        parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
        // A parent inside a tree that goes away (a child and its parent destroyed together) is
        // deleted with that tree: compacting it after the tree is gone would touch freed memory.
        auto insideRemoved = [](const GameObject* p) {
            for (const GameObject* a = p; a; a = a->parent_)
                if (a->removed_) return true;
            return false;
        };
        std::erase_if(parents, insideRemoved);
        auto removed = [](const std::unique_ptr<GameObject>& p) { return p->removed_; };
        for (GameObject* p : parents)
            if (!p->removed_ && !p->destroying_) std::erase_if(p->children_, removed);
        // Parents that are themselves going away are deleted with their own tree.
        for (GameObject* p : parents)
            if (!p->removed_ && p->destroying_) std::erase_if(p->children_, removed);
        if (rootsChanged) std::erase_if(roots_, removed);
    }
    if (walking_ == 0) Compact(~0u);
}

void Scene::DestroyNow(GameObject* go) {
    if (!go->destroying_) go->MarkDestroying();
    destroyObjects_.push_back(go);
    ProcessDestroyQueue();
}

void Scene::DestroyNonPersistent() {
    for (auto& r : roots_)
        if (!r->persistent_ && !r->removed_) {
            r->MarkDestroying();
            destroyObjects_.push_back(r.get());
        }
    ProcessDestroyQueue();
}

void Scene::DestroyAll() {
    for (int round = 0; round < 8 && !roots_.empty(); ++round) {
        for (auto& r : roots_)
            if (!r->removed_) {
                r->MarkDestroying();
                destroyObjects_.push_back(r.get());
            }
        ProcessDestroyQueue();
    }
    roots_.clear();
    destroyObjects_.clear();
    destroyComponents_.clear();
}

}  // namespace hw
