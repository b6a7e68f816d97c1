/*
 * Keeps the registered scenes and switches between them. LoadScene and LoadSceneAsync only record
 * the wanted index in the engine's shared SceneManagerState, and ProcessPending does the switch,
 * so a load requested inside a frame does not destroy the objects whose code asked for it. Only
 * one request is held: a later one replaces the earlier.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hw {
namespace {
SceneManagerState& S() { return Engine::Get().scenes(); }
constexpr int kAsyncFrames = 4;  // frames an asynchronous load reports progress over
}  // namespace

int SceneManager::Register(std::string name, Builder build) {
    S().scenes.push_back({std::move(name), std::move(build)});
    return static_cast<int>(S().scenes.size()) - 1;
}

int SceneManager::BuildIndexOf(const std::string& name) {
    auto& list = S().scenes;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::LoadScene(const std::string& name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("SceneManager: no scene named '" + name + "'");
        return;
    }
    LoadScene(index);
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::Error("SceneManager: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    S().pending = buildIndex;
    // Without this reset, ProcessPending would hold the plain load back for the frames left of an
    // earlier asynchronous one.
    S().pendingAsync.reset();
    // Outside a frame (start-up) the scene is built at once.
    if (!Engine::Get().inFrame()) S().ProcessPending();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("SceneManager: no scene named '" + name + "'");
        auto op = std::make_shared<AsyncOperation>();
        // An unknown scene yields a finished operation, not null, so a caller polling isDone does
        // not wait forever.
        op->isDone = true;
        return op;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::Error("SceneManager: no scene with build index " + std::to_string(buildIndex));
        op->isDone = true;
        return op;
    }
    S().pending = buildIndex;
    S().pendingAsync = op;
    S().asyncFramesLeft = kAsyncFrames;
    return op;
}

std::string SceneManager::activeSceneName() {
    int a = S().active;
    return a >= 0 ? S().scenes[static_cast<std::size_t>(a)].name : std::string();
}

int SceneManager::activeSceneIndex() { return S().active; }
int SceneManager::sceneCount() { return static_cast<int>(S().scenes.size()); }

void SceneManager::RegisterInstance(void* slotAddress, std::function<void()> clear) {
    // One entry per slot address: setting the same instance again keeps the first callback and
    // does not grow the list.
    for (auto& entry : S().instances)
        if (entry.first == slotAddress) return;
    S().instances.emplace_back(slotAddress, std::move(clear));
}

void SceneManagerState::ClearInstances() {
    for (auto& entry : instances) entry.second();
}

void SceneManagerState::ProcessPending() {
    if (pending < 0) return;
    if (pendingAsync && asyncFramesLeft > 0) {
        --asyncFramesLeft;
        // With four frames, successive calls report 0.225, 0.45, 0.675 and 0.9; the fifth call
        // builds the scene and sets 1.
        pendingAsync->progress = 0.9f * static_cast<float>(kAsyncFrames - asyncFramesLeft) / kAsyncFrames;
        return;
    }
    int index = pending;
    // Cleared before the build, so a load requested by the builder itself stays recorded and is
    // not wiped afterwards.
    pending = -1;
    auto op = std::move(pendingAsync);
    Engine& engine = Engine::Get();
    // Order matters: teardown hooks run while the instance slots are still set, and the slots are
    // cleared before the builder can fill them anew.
    engine.scene().DestroyNonPersistent();
    ClearInstances();
    for (EngineSystem* s : engine.systems()) s->OnSceneUnloaded();
    active = index;
    scenes[static_cast<std::size_t>(index)].build();
    if (op) {
        op->progress = 1.0f;
        op->isDone = true;
    }
}

}  // namespace hw
