#pragma once
// The frame loop and the services behind the static helpers (Time, scenes, routines).
// One Engine exists at a time; tests make their own for each case.
#include <memory>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

namespace hw {

// A device or service the loop drives (input, physics, HTTP, audio, drawing).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameBegin() {}              // before Start/Update: poll devices
    virtual void OnFixedStep(float /*dt*/) {}   // after FixedUpdate of each physics step
    virtual void OnLateFrame() {}               // after LateUpdate: draw
    virtual void OnFrameEnd() {}                // after destruction
    virtual void OnSceneUnloaded() {}           // after a scene change destroyed the old scene
};

class SceneManagerState;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current() { return current_; }
    // Asked for by every Time call, so the common case is inline.
    static Engine& Get() {
        if (!current_) [[unlikely]]
            NoEngine();
        return *current_;
    }

    // One frame with the given unscaled frame time in seconds.
    void Step(float unscaledDeltaTime);
    void Run(int frames, float frameTime);

    Scene& scene() { return *scene_; }
    Scheduler& scheduler() { return scheduler_; }
    TimeState& time() { return time_; }
    SceneManagerState& scenes() { return *scenes_; }

    // Systems are owned by whoever adds them and must outlive their registration.
    void AddSystem(EngineSystem* s);
    void RemoveSystem(EngineSystem* s);
    const std::vector<EngineSystem*>& systems() const { return systems_; }

    // Tells every awake component that the application was suspended or resumed. While
    // suspended the platform runs no frames; the frame after resuming is a normal short one
    // (the game clock catches up the gap itself).
    void NotifyApplicationPause(bool paused);
    bool applicationPaused() const { return paused_; }
    // True once after a resume: the host drops the time it spent suspended from the next frame.
    bool TakeResumed();

    bool inFrame() const { return inFrame_; }
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

private:
    [[noreturn]] static void NoEngine();
    static Engine* current_;
    TimeState time_;
    Scheduler scheduler_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<SceneManagerState> scenes_;
    std::vector<EngineSystem*> systems_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;
    bool resumed_ = false;
};

}  // namespace hw
