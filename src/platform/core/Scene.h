#pragma once
// The object world of the running game: root objects, the live components in the order they
// entered, for each frame phase the ones whose class has that hook (the others cost nothing
// there) with a bit per entry that may be called (components that are off, such as the pool's
// idle shots and effects, or idle in the phase, are skipped without being looked at), and the
// queue of objects and components waiting for end-of-frame destruction.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace hw {

class Component;
class GameObject;

class Scene {
  public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* AddRoot(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> TakeRoot(GameObject* go);

    // Phases of a frame, walked over the components present when the phase begins.
    void RunStarts();
    void RunUpdates();
    void RunFixedUpdates();
    void RunLateUpdates();
    void BroadcastApplicationPause(bool paused);
    void ProcessDestroyQueue();

    void QueueDestroy(GameObject* go);
    void QueueDestroy(Component* c);
    // Destroys every root object that does not survive scene changes, at once.
    void DestroyNonPersistent();
    // Destroys one object and its tree at once (hooks run now).
    void DestroyNow(GameObject* go);
    void DestroyAll();

    std::size_t componentCount() const { return liveComponents_; }
    // Entries of a phase's list, holes of removals not squeezed out yet included.
    std::size_t phaseSize(FramePhase p) const {
        return phases_[static_cast<std::size_t>(p)].size();
    }

    // Used by GameObject and Component.
    void Register(Component* c);
    void Unregister(Component* c);
    void LeavePhase(Component* c, FramePhase p);
    // The component was turned on (OnEnable about to run) or off, or became idle or busy in
    // a phase: the walks take it up or skip it.
    void NoteWalkable(Component* c);

  private:
    void RunTeardown(GameObject* go);
    template <class F>
    void ForEachActive(FramePhase phase, F&& f);
    std::vector<Component*>& list(FramePhase p) { return phases_[static_cast<std::size_t>(p)]; }
    void SetOn(std::size_t phase, std::size_t at, bool on);
    // Whether the walk of a phase calls the component.
    static bool Walkable(const Component* c, std::size_t phase);
    void Compact(unsigned which);  // lists by HookBit, and the bit after them for components_

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;
    // Subsequences of components_, in its order; the Start list holds those not started yet.
    std::array<std::vector<Component*>, static_cast<std::size_t>(FramePhase::Count)> phases_;
    // For each phase list, a bit per entry: clear means the entry is empty or its component
    // is off or idle there (a set bit is only a "maybe": the walk still asks the component).
    std::array<std::vector<std::uint64_t>, static_cast<std::size_t>(FramePhase::Count)> on_;
    std::uint64_t turnedOn_ = 0;  // bits set so far: a walk sees whether a hook set any
    std::size_t registrations_ = 0;
    std::size_t liveComponents_ = 0;
    // Holes left by removals in each phase list, and (last) in components_.
    std::array<std::size_t, static_cast<std::size_t>(FramePhase::Count) + 1> holes_{};
    int walking_ = 0;  // phases under way: the list is not compacted beneath them
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
};

}  // namespace hw
