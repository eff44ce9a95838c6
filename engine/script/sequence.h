#pragma once
// Sequences: routines of a component that run across frames, written as C++20 coroutines.
//
//     Sequence PlayerMovement::jumping() {
//         body->addImpulse({0, 250});
//         co_await seconds(0.4f);
//         startSequence("isGroundedChecker");
//     }
//
// A Sequence does nothing until a component starts it (Component::startSequence); from then on the
// scheduler owns its frame and resumes it when its wait is over. Awaiting another Sequence runs it
// nested: the caller continues when the callee ends.

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/script/coroutine.h"

namespace engine {

struct SequenceRun;

/// What a suspended sequence is waiting for.
enum class WaitKind { NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until };

/// A wait as written in the sequence (`seconds(0.4f)`); the scheduler turns it into a deadline.
struct WaitRequest {
    WaitKind kind = WaitKind::NextFrame;
    float seconds = 0.0f;
    std::function<bool()> condition;
};

class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    struct promise_type {
        SequenceRun* run = nullptr;  ///< The runtime record of the outermost sequence.
        Handle parent;               ///< The sequence awaiting this one, when nested.
        std::exception_ptr error;

        Sequence get_return_object() noexcept { return Sequence(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            co::coroutine_handle<> await_suspend(Handle self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    /// False for a default-constructed or moved-from sequence.
    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    /// Awaiting a sequence runs it nested, at once, until its first wait.
    struct NestedAwaiter;
    NestedAwaiter operator co_await() && noexcept;

private:
    friend class Scheduler;
    friend struct NestedAwaiter;
    explicit Sequence(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct Sequence::NestedAwaiter {
    Sequence child;
    bool await_ready() const noexcept { return child.done(); }
    co::coroutine_handle<> await_suspend(Handle caller) noexcept;
    void await_resume();
};

inline Sequence::NestedAwaiter Sequence::operator co_await() && noexcept { return NestedAwaiter{std::move(*this)}; }

/// The awaitable behind every wait. Only sequences (not other coroutine types) may await it.
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

/// Resumes in the next frame, also while the time scale is 0.
inline WaitAwaiter nextFrame() { return {{WaitKind::NextFrame, 0.0f, {}}}; }
/// Resumes once `s` seconds of scaled time have passed (frozen while the time scale is 0);
/// at least one frame later.
inline WaitAwaiter seconds(float s) { return {{WaitKind::ScaledSeconds, s, {}}}; }
/// Resumes once `s` real seconds have passed, whatever the time scale; at least one frame later.
inline WaitAwaiter realSeconds(float s) { return {{WaitKind::RealSeconds, s, {}}}; }
/// Resumes at the end of this frame, after rendering (or of the next one, when already there).
inline WaitAwaiter endOfFrame() { return {{WaitKind::EndOfFrame, 0.0f, {}}}; }
/// Resumes in the first later frame in which `condition` holds; it is tested once per frame.
inline WaitAwaiter until(std::function<bool()> condition) { return {{WaitKind::Until, 0.0f, std::move(condition)}}; }

}  // namespace engine
