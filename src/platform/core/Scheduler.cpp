/*
 * Drives coroutines and timed calls for components. Start runs a routine up to its first wait, and
 * Tick later resumes it until it is done, stopped or its owner is gone; Tick then fires the calls
 * that are due. Stopping and cancelling mostly set flags, and Tick erases the dead entries, so its
 * loops can go by index while callbacks add or stop work. Routines and calls draw their ids from
 * one counter.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace hw {

Scheduler::~Scheduler() {
    Clear();
}

void Scheduler::Clear() {
    for (auto& e : routines_)
        if (e->handle) e->handle.destroy();
    routines_.clear();
    calls_.clear();
}

// Frees the coroutine but leaves the entry in routines_ with a null handle, which Tick takes as
// the sign to erase it. Calling it twice is harmless because of the null check.
void Scheduler::Finish(Entry& e) {
    if (e.handle) e.handle.destroy();
    e.handle = {};
    e.stopped = true;
}

RoutineId Scheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    // Ids count from 1, so 0 can stand for a routine that never started.
    if (!h) return 0;
    auto entry = std::make_unique<Entry>(Entry{nextId_++, owner, Ref<Component>(owner), h});
    // The entry lives on the heap, so this pointer stays valid if the routine starts others and
    // routines_ reallocates during the resume.
    Entry* e = entry.get();
    routines_.push_back(std::move(entry));
    ++running_;
    h.resume();  // runs up to its first wait, as a fresh routine does
    --running_;
    RoutineId id = e->id;
    if (h.done() || e->stopped) Finish(*e);
    return id;
}

void Scheduler::Stop(RoutineId id) {
    for (auto& e : routines_)
        if (e->id == id && !e->stopped) {
            // Set even when Finish has to wait: Tick or Start checks the flag once the resume
            // returns.
            e->stopped = true;
            // A routine that is on the stack right now is destroyed once it suspends.
            if (running_ == 0) Finish(*e);
        }
}

void Scheduler::StopAll(const Component* owner) {
    for (auto& e : routines_)
        if (e->owner == owner && !e->stopped) {
            e->stopped = true;
            if (running_ == 0) Finish(*e);
        }
}

bool Scheduler::IsRunning(RoutineId id) const {
    for (auto& e : routines_)
        if (e->id == id) return !e->stopped && e->handle;
    return false;
}

InvokeId Scheduler::Invoke(Component* owner, std::function<void()> fn, double at, double period) {
    calls_.push_back(std::make_unique<Call>(
        Call{nextId_++, owner, Ref<Component>(owner), std::move(fn), at, period}));
    return calls_.back()->id;
}

void Scheduler::Cancel(InvokeId id) {
    for (auto& c : calls_)
        if (c->id == id) c->cancelled = true;
}

void Scheduler::CancelAll(const Component* owner) {
    for (auto& c : calls_)
        if (c->owner == owner) c->cancelled = true;
}

bool Scheduler::HasInvokes(const Component* owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](auto& c) { return c->owner == owner && !c->cancelled; });
}

void Scheduler::Tick() {
    // Routines started during this loop have already run to their first wait, so they are first
    // ticked in the next Tick.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = routines_[i].get();
        if (e->stopped || !e->handle) continue;
        if (!e->alive) {
            Finish(*e);
            continue;
        }
        ++running_;
        bool done = TickRoutine(e->handle);
        --running_;
        if (done || e->stopped) Finish(*e);
    }
    // Stops requested from inside a routine take effect now that nothing is resuming.
    for (auto& e : routines_)
        if (e->stopped && e->handle && running_ == 0) Finish(*e);
    // Erasing shifts the indices, so a Tick called from within a routine leaves it to the outer
    // one.
    if (running_ == 0)
        routines_.erase(
            std::remove_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->handle; }),
            routines_.end());

    const double now = Time::time();
    // Calls added by a callback wait for the next Tick, even if already due.
    const std::size_t m = calls_.size();
    for (std::size_t i = 0; i < m; ++i) {
        Call* c = calls_[i].get();
        // Catch up repeats that fell due in one long frame, within reason.
        for (int fired = 0; fired < 1000 && !c->cancelled && now + kTimeEpsilon >= c->at; ++fired) {
            if (!c->alive) {
                c->cancelled = true;
                break;
            }
            // The call is rescheduled or retired before fn runs, so a one-shot no longer counts in
            // HasInvokes inside its own callback. A call due at 1.0 with period 0.5 fires three
            // times when now is 2.1, for 1.0, 1.5 and 2.0, and is left at 2.5.
            if (c->period < 0)
                c->cancelled = true;
            else
                c->at += c->period;
            c->fn();
        }
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](auto& c) { return c->cancelled; }),
                 calls_.end());
}

}  // namespace hw
