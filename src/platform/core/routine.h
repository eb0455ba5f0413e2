#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace vexa {

class Component;
class RoutineScheduler;
struct RoutineState;

// A waiting routine: a C++20 coroutine that a component starts by name.
// It runs at once up to its first wait; the frame loop resumes it.
// A routine can await another routine, which then runs inside it.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle handle() const { return handle_; }

    // Awaiting a routine runs it as a child until it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{handle_}; }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until, While, FixedStep };

// The scheduler's record of one started routine.
struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    std::string name;
    Routine root;
    std::coroutine_handle<> leaf;  // innermost suspended coroutine
    WaitKind wait = WaitKind::None;
    int64_t readyFrame = 0;   // earliest frame for NextFrame / Until / While
    double readyTime = 0;     // for Seconds / RealSeconds
    std::function<bool()> condition;
    bool done = false;
    bool stopped = false;
    bool running = false;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitSeconds {
    double seconds;
    bool realtime = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitCondition {
    std::function<bool()> condition;
    bool whileTrue;  // wait while the condition holds, else until it holds
    bool await_ready() const { return whileTrue ? !condition() : condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline NextFrame nextFrame() { return {}; }
inline EndOfFrame endOfFrame() { return {}; }
inline NextFixedStep nextFixedStep() { return {}; }
inline WaitSeconds waitSeconds(double s) { return {s, false}; }          // scaled time
inline WaitSeconds waitSecondsRealtime(double s) { return {s, true}; }   // unscaled time
inline WaitCondition waitUntil(std::function<bool()> c) { return {std::move(c), false}; }
inline WaitCondition waitWhile(std::function<bool()> c) { return {std::move(c), true}; }

} // namespace vexa
