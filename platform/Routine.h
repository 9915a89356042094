#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

namespace patrol {

// A timed routine: a C++20 coroutine that a component starts with StartRoutine() and that is
// resumed by the frame loop. It runs synchronously up to its first co_await. It is owned by
// its component: deactivating the component's object, destroying it or unloading its scene
// destroys the coroutine frame (locals are destructed, nothing after the co_await runs).
//
//   Routine Blink() { while (true) { co_await Wait(0.5f); Toggle(); } }
class Routine {
public:
    enum class WaitKind : std::uint8_t {
        None,
        ScaledSeconds,
        UnscaledSeconds,
        NextFrame,
        EndOfFrame
    };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeTime = 0.0;        // seconds on the clock named by `wait`
        std::uint64_t wakeFrame = 0;  // frame counter value after which NextFrame resumes

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle GetHandle() const { return handle_; }
    promise_type& Promise() const { return handle_.promise(); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
double ScaledNow();
double UnscaledNow();
std::uint64_t FrameNow();
}  // namespace detail

// Resumes once at least `seconds` of scaled game time have passed (0 or less: next frame).
struct Wait {
    // A constructor rather than an aggregate: `Wait(s)` must build on compilers without
    // parenthesised aggregate initialisation.
    constexpr explicit Wait(float delaySeconds) noexcept : seconds(delaySeconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::ScaledSeconds;
        h.promise().wakeTime = detail::ScaledNow() + static_cast<double>(seconds);
        h.promise().wakeFrame = detail::FrameNow();
    }
    void await_resume() const noexcept {}
};

// Like Wait, on the unscaled clock (keeps running while the time scale is 0).
struct WaitRealtime {
    constexpr explicit WaitRealtime(float delaySeconds) noexcept : seconds(delaySeconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::UnscaledSeconds;
        h.promise().wakeTime = detail::UnscaledNow() + static_cast<double>(seconds);
        h.promise().wakeFrame = detail::FrameNow();
    }
    void await_resume() const noexcept {}
};

// Resumes in the routine step of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::NextFrame;
        h.promise().wakeFrame = detail::FrameNow();
    }
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after the after-frame hooks.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::EndOfFrame;
        h.promise().wakeFrame = detail::FrameNow();
    }
    void await_resume() const noexcept {}
};

}  // namespace patrol
