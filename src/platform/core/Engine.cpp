/*
 * Drives the game frame by frame. Step advances the clock, runs component starts and updates,
 * ticks the scheduler, catches up on due fixed steps, then runs late updates, the destroy queue
 * and pending scene work. Registered systems are called between these phases. The constructor
 * publishes the engine and its clock through static pointers, so an Engine has to exist before
 * Engine::Get is used.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace hw {

Engine* Engine::current_ = nullptr;

Engine::Engine()
    : scene_(std::make_unique<Scene>()), scenes_(std::make_unique<SceneManagerState>()) {
    if (current_) Log::Warning("Engine: a second engine replaces the running one");
    current_ = this;
    Time::running_ = &time_;
}

// Objects are destroyed while the scheduler, the scene state and current_ are still in place. The
// statics are cleared only if no later engine has taken them over.
Engine::~Engine() {
    scene_->DestroyAll();
    scheduler_.Clear();
    scenes_->ClearInstances();
    scene_.reset();
    if (current_ == this) {
        current_ = nullptr;
        Time::running_ = nullptr;
    }
}

void Engine::NoEngine() {
    Log::Error("Engine::Get: no engine is running");
    std::abort();
}

void Engine::AddSystem(EngineSystem* s) {
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void Engine::RemoveSystem(EngineSystem* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

void Engine::Step(float dt) {
    if (dt < 0) dt = 0;
    inFrame_ = true;
    TimeState& t = time_;
    t.frameCount += 1;
    t.unscaledDeltaTime = dt;
    t.deltaTime = dt * t.timeScale;
    // The first frame has no history to blend with. After that a smooth value of 0.016 followed by
    // a delta of 0.026 gives 0.018.
    t.smoothDeltaTime =
        t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime * 0.8f + t.deltaTime * 0.2f;
    t.time += t.deltaTime;
    t.unscaledTime += dt;
    t.realtime += dt;

    // Indexed with the size reread, so a system added from a callback cannot invalidate the loop.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameBegin();

    scene_->RunStarts();
    scene_->RunUpdates();
    scheduler_.Tick();

    // Physics steps that fell due, capped so a long frame cannot stall the loop.
    double target = t.time;
    double earliest = target - t.maximumDeltaTime;
    // With time 10, maximumDeltaTime 0.1 and fixedTime 9.5, fixedTime jumps to 9.9 and the 0.4 s
    // between is never simulated.
    if (t.fixedTime < earliest) t.fixedTime = earliest;
    int stepsThisFrame = 0;
    // The small tolerance keeps rounding from pushing a step that is due now into the next frame.
    while (t.fixedTime + t.fixedDeltaTime <= target + 1e-9) {
        // What a step created takes part in the next step, however many steps a frame holds
        // (a fixed-step simulation must not depend on the frame rate).
        if (stepsThisFrame++ > 0) scene_->RunStarts();
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        scene_->RunFixedUpdates();
        for (std::size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->OnFixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
    }

    scene_->RunLateUpdates();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnLateFrame();

    scene_->ProcessDestroyQueue();
    scenes_->ProcessPending();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameEnd();
    inFrame_ = false;
}

void Engine::NotifyApplicationPause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!paused) resumed_ = true;
    scene_->BroadcastApplicationPause(paused);
}

bool Engine::TakeResumed() {
    return std::exchange(resumed_, false);
}

void Engine::Run(int frames, float frameTime) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step(frameTime);
}

}  // namespace hw
