#pragma once
// Timed routines as C++20 coroutines:
//
//   Routine Blink() { co_await WaitForSeconds(0.5f); co_await NextFrame(); co_await EndOfFrame(); }
//
// A routine belongs to the component that starts it (Component::StartRoutine), runs its first
// step inside that call, and stops when the component's object is deactivated or destroyed.
// A routine may co_await another Routine, which then runs to its end before the caller goes on.
#include <cstddef>
#include <exception>
#include <utility>

#include "platform/scene/coroutine.h"
#include "platform/scene/recycled_memory.h"

namespace glint {

// What a suspended routine waits for (None: it has not started or has just resumed).
enum class WaitKind { None, NextFrame, Seconds, EndOfFrame };

// Owns one coroutine frame (move-only; destroying an unstarted or suspended routine frees its
// frame without running the rest). An exception leaving a step is kept in the promise for the
// runtime to report; it ends that routine only.
class Routine {
public:
    // The compiler's side of a Routine coroutine; not used directly.
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float resumeAt = 0;  // scaled game time, for WaitKind::Seconds
        std::exception_ptr exception;
        co::coroutine_handle<promise_type> parent;  // the routine waiting for this one
        co::coroutine_handle<promise_type> child;   // the routine this one waits for

        // Routine frames from the scene's free lists: steady play starts routines without
        // touching the heap.
        GLINT_RECYCLED_ALLOCATION

        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
#if GLINT_ROUTINE_HANDOVER
            co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept {
                if (auto p = h.promise().parent) return p;
                return co::noop_coroutine();
            }
#else
            void await_suspend(co::coroutine_handle<promise_type>) noexcept {}  // Resume() goes on
#endif
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;                   // no routine (valid() is false)
    explicit Routine(Handle h) : h_(h) {}  // takes ownership of the frame
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return bool(h_); }  // holds a frame
    // Resumes a routine waiting at its innermost step; when that finishes, its parents go on
    // (directly where the compiler can hand over, here otherwise).
    static void Resume(Handle inner) {
        inner.resume();
#if !GLINT_ROUTINE_HANDOVER
        while (inner.done() && inner.promise().parent) {
            inner = inner.promise().parent;
            inner.resume();
        }
#endif
    }
    Handle Release() { return std::exchange(h_, {}); }  // gives up the frame: the caller owns it

    // Awaiting a routine runs it as a child: its waits become the caller's.
    struct Awaiter {
        Handle child;
        Handle parent;
        bool await_ready() { return !child; }
#if GLINT_ROUTINE_HANDOVER
        co::coroutine_handle<> await_suspend(Handle p) {
            parent = p;
            parent.promise().child = child;
            child.promise().parent = parent;
            return child;
        }
#else
        bool await_suspend(Handle p) {
            parent = p;
            parent.promise().child = child;
            child.promise().parent = parent;
            child.resume();
            return !child.done();  // finished at once: the caller goes on now
        }
#endif
        void await_resume() {
            if (!child) return;
            auto ex = child.promise().exception;
            if (parent) parent.promise().child = {};
            child.destroy();
            child = {};
            if (ex) std::rethrow_exception(ex);
        }
    };
    Awaiter operator co_await() && { return Awaiter{Release(), {}}; }  // only a temporary can be awaited

private:
    Handle h_;
};

namespace detail {
float ScaledTimeNow();  // the game clock's scaled time in seconds (Time::time)
// Sets the wait on the innermost running routine.
struct WaitAwaiter {
    WaitKind kind;
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().resumeAt = ScaledTimeNow() + seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the first frame whose scaled time is at or after now + seconds.
inline detail::WaitAwaiter WaitForSeconds(float seconds) { return {WaitKind::Seconds, seconds}; }
// Resumes in the next frame, where routines waiting a frame run (after the updates).
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }
// Resumes at the end of a frame, after its render (the last routines a frame runs).
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0}; }

}  // namespace glint
