#pragma once
// Scenes by name and build index. A scene is a function that builds its objects. Loading
// happens at the end of the frame: every object not marked to survive is destroyed, the
// registered `instance` statics are cleared, and the new scene is built.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hw {

struct AsyncOperation {
    float progress = 0;  // 0 … 1
    bool isDone = false;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    // Build index is the order of registration.
    static int Register(std::string name, Builder build);
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::string activeSceneName();
    static int activeSceneIndex();
    static int sceneCount();
    static int BuildIndexOf(const std::string& name);  // -1 when unknown

    // Clears `slot` whenever the scene changes (the engine's "instance" statics).
    static void RegisterInstance(void* slotAddress, std::function<void()> clear);
};

// Stores value in a static instance slot that reads as none after the next scene change.
template <class T>
void SetInstance(T*& slot, T* value) {
    slot = value;
    SceneManager::RegisterInstance(&slot, [&slot] { slot = nullptr; });
}

struct SceneEntry {
    std::string name;
    SceneManager::Builder build;
};

class SceneManagerState {
public:
    std::vector<SceneEntry> scenes;
    int active = -1;
    int pending = -1;
    std::shared_ptr<AsyncOperation> pendingAsync;
    int asyncFramesLeft = 0;
    std::vector<std::pair<void*, std::function<void()>>> instances;
    // Runs any load that fell due; called by the loop at the end of a frame.
    void ProcessPending();
    void ClearInstances();
};

}  // namespace hw
