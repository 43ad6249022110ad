#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the frame loop.
//   Routine Fade() { co_await WaitForSeconds(2); ... co_await NextFrame(); ... }
// A routine started with Component::StartRoutine runs at once up to its first wait.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace Platform {

/// What a suspended routine waits for.
struct Wait {
    enum class Kind : std::uint8_t { NextFrame, GameTime, RealTime, Condition, EndOfFrame };
    Kind kind = Kind::NextFrame;
    double until = 0;                       // GameTime / RealTime
    std::uint64_t frame = 0;                // the frame in which it suspended
    bool (*condition)(void*) = nullptr;     // Condition: true when the wait is over
    void* context = nullptr;
};

namespace detail {
/// Records the wait of the routine now running; called from the awaitables below.
void SuspendCurrentRoutine(std::coroutine_handle<> handle, const Wait& wait);
double GameTimeNow();
double RealTimeNow();
std::uint64_t FrameNow();
} // namespace detail

class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // the routine that awaits this one, if nested
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
                auto next = self.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) { Reset(); handle_ = std::exchange(other.handle_, {}); }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle GetHandle() const { return handle_; }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    // Awaiting a routine from another runs it as a nested step; the outer one goes on when it ends.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> outer) noexcept {
        handle_.promise().continuation = outer;
        return handle_;
    }
    void await_resume() noexcept {}

private:
    Handle handle_;
};

/// Waits the given seconds of game time (scaled by the time scale, stopped while it is 0).
struct WaitForSeconds {
    explicit WaitForSeconds(double seconds) : seconds(seconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrentRoutine(h, {Wait::Kind::GameTime, detail::GameTimeNow() + seconds});
    }
    void await_resume() const noexcept {}
};

/// Waits the given seconds of real time (not scaled, goes on while paused).
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double seconds) : seconds(seconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrentRoutine(h, {Wait::Kind::RealTime, detail::RealTimeNow() + seconds});
    }
    void await_resume() const noexcept {}
};

/// Waits until the routines' turn in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrentRoutine(h, {Wait::Kind::NextFrame, 0, detail::FrameNow()});
    }
    void await_resume() const noexcept {}
};

/// Waits until the end of the current frame (after late per-frame calls, before destruction).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrentRoutine(h, {Wait::Kind::EndOfFrame, 0, detail::FrameNow()});
    }
    void await_resume() const noexcept {}
};

/// Waits until the condition holds; it is tested once a frame, from the next frame on.
template <class Condition>
struct WaitUntil {
    explicit WaitUntil(Condition condition) : condition(std::move(condition)) {}
    Condition condition;
    static bool Test(void* self) { return static_cast<WaitUntil*>(self)->condition(); }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        detail::SuspendCurrentRoutine(h, {Wait::Kind::Condition, 0, detail::FrameNow(), &Test, this});
    }
    void await_resume() const noexcept {}
};

/// Waits while the condition holds.
template <class Condition>
auto WaitWhile(Condition condition) {
    return WaitUntil([condition = std::move(condition)]() mutable { return !condition(); });
}

/// Names a started routine so that it can be stopped later.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

} // namespace Platform
