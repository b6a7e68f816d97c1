/*
 * Suspends routines on a wait and resumes them once it is over. Each wait is recorded in the
 * coroutine's promise; TickRoutine checks that record and, when it is met, runs the body to its
 * next wait. An awaited routine hangs from its parent's promise, so only the outermost one is
 * ticked from outside.
 */
#include "platform/core/Routine.h"

#include <exception>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hw {

// The coroutine then counts as done, so a parent awaiting it carries on.
void Routine::promise_type::unhandled_exception() {
    // A routine's failure ends that routine only; the frame loop goes on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an error: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown error");
    }
}

// The noted frame makes even a wait of 0 seconds last until a later frame.
static void SetWait(Routine::Handle h, WaitKind kind, double until) {
    auto& p = h.promise();
    p.wait = kind;
    p.until = until;
    p.frame = Time::frameCount();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    SetWait(h, WaitKind::Scaled, Time::time() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    SetWait(h, WaitKind::Realtime, Time::realtimeSinceStartup() + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    SetWait(h, WaitKind::Frame, 0);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    SetWait(h, WaitKind::Until, 0);
    h.promise().predicate = std::move(predicate);
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    // Ownership leaves the Routine object, whose destructor would otherwise destroy the child too.
    Handle child = release();
    if (!child) return false;
    child.resume();
    if (child.done()) {
        child.destroy();
        return false;  // the child finished at once: carry on without waiting a frame
    }
    auto& p = parent.promise();
    p.wait = WaitKind::Child;
    p.child = child;
    p.frame = Time::frameCount();
    return true;
}

bool TickRoutine(Routine::Handle h) {
    if (h.done()) return true;
    auto& p = h.promise();
    switch (p.wait) {
        case WaitKind::Child:
            if (!TickRoutine(p.child)) return false;
            p.child.destroy();
            // Cleared because the promise's destructor destroys any child still set.
            p.child = {};
            break;
        case WaitKind::Frame:
            if (Time::frameCount() <= p.frame) return false;
            break;
        case WaitKind::Scaled:
            // A 2 second wait set at time 10 ends at the first tick that reaches 12, less the
            // epsilon.
            if (Time::frameCount() <= p.frame || Time::time() + kTimeEpsilon < p.until)
                return false;
            break;
        case WaitKind::Realtime:
            if (Time::frameCount() <= p.frame ||
                Time::realtimeSinceStartup() + kTimeEpsilon < p.until)
                return false;
            break;
        case WaitKind::Until:
            // No frame check here, and an empty predicate counts as met.
            if (p.predicate && !p.predicate()) return false;
            break;
        case WaitKind::None:
            break;
    }
    // Reset before resuming: the body may set its next wait during resume, and a later reset would
    // wipe it.
    p.wait = WaitKind::None;
    p.predicate = nullptr;
    h.resume();
    return h.done();
}

}  // namespace hw
