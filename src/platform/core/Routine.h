#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   hw::Routine Blink() {
//       co_await hw::WaitForSeconds(2.0f);   // scaled game time
//       co_await hw::NextFrame();
//       co_await hw::WaitUntil([this] { return ready; });
//       co_await OtherRoutine();             // runs to its end first
//   }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait. It stops when its owner is disabled, deactivated
// or destroyed, or through StopRoutine / StopAllRoutines.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace hw {

enum class WaitKind { None, Frame, Scaled, Realtime, Until, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;  // scaled or real time at which the wait ends
        int frame = 0;     // frame at which a Frame wait was set
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        ~promise_type() {
            if (child) child.destroy();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine inside another runs it to its end first.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Advances a routine whose wait is over; returns true when it has finished.
bool TickRoutine(Routine::Handle h);

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

using RoutineId = std::uint64_t;
using InvokeId = std::uint64_t;

}  // namespace hw
