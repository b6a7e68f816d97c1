#pragma once
// The object world of the running game: root objects, the list of live components the frame
// loop walks, and the queue of objects and components waiting for end-of-frame destruction.
#include <memory>
#include <vector>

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

    // Used by GameObject and Component.
    void Register(Component* c);
    void Unregister(Component* c);

private:
    void RunTeardown(GameObject* go);
    template <class F>
    void ForEachActive(F&& f);

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;
    std::size_t liveComponents_ = 0;
    bool needsCompaction_ = false;
    int walking_ = 0;  // phases under way: the list is not compacted beneath them
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
};

}  // namespace hw
