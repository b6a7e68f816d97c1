#pragma once
// Runs the routines and delayed calls of components once per frame.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hw {

class Component;

class Scheduler {
public:
    ~Scheduler();
    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineId id) const;

    InvokeId Invoke(Component* owner, std::function<void()> fn, double at, double period);
    void Cancel(InvokeId id);
    void CancelAll(const Component* owner);
    bool HasInvokes(const Component* owner) const;

    // Resumes every routine whose wait is over, then fires the delayed calls that fell due.
    void Tick();
    void Clear();

private:
    struct Entry {
        RoutineId id;
        const Component* owner;
        Ref<Component> alive;
        Routine::Handle handle;
        bool stopped = false;
    };
    struct Call {
        InvokeId id;
        const Component* owner;
        Ref<Component> alive;
        std::function<void()> fn;
        double at;
        double period;  // < 0: once
        bool cancelled = false;
    };
    void Finish(Entry& e);
    std::vector<std::unique_ptr<Entry>> routines_;
    std::vector<std::unique_ptr<Call>> calls_;
    std::uint64_t nextId_ = 1;
    int running_ = 0;  // depth of Tick / Start calls that are resuming a routine
};

}  // namespace hw
