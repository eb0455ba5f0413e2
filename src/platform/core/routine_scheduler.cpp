/*
 * Coroutine states are kept in one list and advanced in passes. start() runs a routine at once up
 * to its first wait; after that, the pass matching its wait kind resumes it when its ready count,
 * time or condition is met. Stopping only sets a flag, and collect() erases flagged and finished
 * states once no pass or resume is on the stack. passDepth_ counts that nesting, so routine code
 * may start or stop routines while states_ is being walked.
 */
#include "platform/core/routine_scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace vexa {

// Frame times are float steps summed in double; a wait of 0.1 s after five
// 0.02 s frames must not miss by a rounding error.
constexpr double kTimeSlack = 1e-6;

RoutineScheduler::~RoutineScheduler() = default;

void RoutineScheduler::start(Component& owner, std::string name, Routine routine) {
    if (!routine.valid()) return;
    owner.startedRoutines_ = true;
    auto st = std::make_unique<RoutineState>();
    st->scheduler = this;
    st->owner = &owner;
    st->name = std::move(name);
    st->root = std::move(routine);
    st->root.handle().promise().state = st.get();
    st->leaf = st->root.handle();
    // Nested starts can grow the vector during resume(), but the state is on the heap, so this
    // reference stays valid.
    RoutineState& s = *st;
    states_.push_back(std::move(st));
    resume(s);
    if (passDepth_ == 0) collect();
}

void RoutineScheduler::stop(Component& owner, std::string_view name) {
    for (auto& s : states_)
        if (s->owner == &owner && s->name == name) s->stopped = true;
    // Inside a pass or a running routine the erase is left to the outermost caller, as it would
    // shift the list under the loop.
    if (passDepth_ == 0) collect();
}

void RoutineScheduler::stopAll(Component& owner) {
    for (auto& s : states_)
        if (s->owner == &owner) s->stopped = true;
    if (passDepth_ == 0) collect();
}

bool RoutineScheduler::isRunning(const Component& owner, std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(), [&](const auto& s) {
        return s->owner == &owner && s->name == name && !s->done && !s->stopped;
    });
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(states_.begin(), states_.end(),
                                             [](const auto& s) { return !s->done && !s->stopped; }));
}

void RoutineScheduler::resume(RoutineState& s) {
    // The running check keeps a routine from being resumed again from within its own body.
    if (s.done || s.stopped || s.running) return;
    // Clear the old wait before resuming, so that a wait set by the body survives the call.
    s.wait = WaitKind::None;
    s.condition = nullptr;
    s.running = true;
    ++passDepth_;
    s.leaf.resume();
    --passDepth_;
    s.running = false;
    if (s.done) finish(s);
}

void RoutineScheduler::finish(RoutineState& s) {
    auto& p = s.root.handle().promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            log_.warn("Routine '" + s.name + "' on '" + s.owner->gameObject().name + "' failed: " + e.what());
        } catch (...) {
            log_.warn("Routine '" + s.name + "' on '" + s.owner->gameObject().name + "' failed");
        }
        // The error is logged and dropped here, so one failing routine does not stop the pass.
        p.error = nullptr;
    }
}

void RoutineScheduler::resumeFramePass() {
    ++passDepth_;
    // Routines started during the pass land beyond n. They have already run to their first wait in
    // start().
    const size_t n = states_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *states_[i];
        if (s.done || s.stopped || s.running) continue;
        bool ready = false;
        switch (s.wait) {
        case WaitKind::NextFrame: ready = time_.frameCount >= s.readyFrame; break;
        case WaitKind::Seconds: ready = time_.frameCount >= s.readyFrame && time_.time + kTimeSlack >= s.readyTime; break;
        case WaitKind::RealSeconds:
            ready = time_.frameCount >= s.readyFrame && time_.unscaledTime + kTimeSlack >= s.readyTime;
            break;
        case WaitKind::Until: ready = time_.frameCount >= s.readyFrame && s.condition(); break;
        case WaitKind::While: ready = time_.frameCount >= s.readyFrame && !s.condition(); break;
        default: break;
        }
        if (ready) resume(s);
    }
    --passDepth_;
    collect();
}

void RoutineScheduler::resumeEndOfFramePass() {
    inEndOfFrame_ = true;
    ++passDepth_;
    const size_t n = states_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *states_[i];
        if (s.wait == WaitKind::EndOfFrame && time_.frameCount >= s.readyFrame) resume(s);
    }
    --passDepth_;
    inEndOfFrame_ = false;
    collect();
}

void RoutineScheduler::resumeFixedPass() {
    // Count the step before the pass: with 7 steps done, a routine waiting for step 8 resumes now.
    ++fixedSteps_;
    ++passDepth_;
    const size_t n = states_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *states_[i];
        // For this wait kind readyFrame holds a fixed step count, not a frame number.
        if (s.wait == WaitKind::FixedStep && fixedSteps_ >= s.readyFrame) resume(s);
    }
    --passDepth_;
    collect();
}

void RoutineScheduler::collect() {
    // A stopped routine that is still executing is kept, because erasing it would destroy the
    // coroutine under its own feet.
    std::erase_if(states_, [](const auto& s) { return (s->done || s->stopped) && !s->running; });
}

} // namespace vexa
