/*
 * Passes control between nested coroutines and records in the shared RoutineState what the
 * innermost one waits for. An awaited child inherits its parent's state and starts at once; when
 * it ends, control jumps back to the parent, or the state is marked done if there is none. The
 * wait types need that state pointer set before the routine first runs.
 */
#include "platform/core/routine.h"

#include "platform/core/routine_scheduler.h"
#include "platform/core/time.h"

namespace vexa {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        // The leaf moves back to the parent first; otherwise it would still name the finished
        // child.
        if (p.state) p.state->leaf = p.continuation;
        return p.continuation;
    }
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& c = child.promise();
    c.state = parent.promise().state;
    c.continuation = parent;
    if (c.state) c.state->leaf = child;
    return child;
}

static RoutineState& stateOf(Routine::Handle h) { return *h.promise().state; }

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineState& s = stateOf(h);
    s.leaf = h;
    s.wait = WaitKind::NextFrame;
    s.readyFrame = s.scheduler->time().frameCount + 1;
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineState& s = stateOf(h);
    s.leaf = h;
    s.wait = WaitKind::EndOfFrame;
    const int64_t f = s.scheduler->time().frameCount;
    // A wait begun inside the pass at frame 10 targets 11, so a loop cannot repeat within one
    // pass.
    s.readyFrame = s.scheduler->inEndOfFramePass() ? f + 1 : f;
}

void NextFixedStep::await_suspend(Routine::Handle h) const {
    RoutineState& s = stateOf(h);
    s.leaf = h;
    s.wait = WaitKind::FixedStep;
    // Here readyFrame holds a fixed-step count, not a frame number.
    s.readyFrame = s.scheduler->fixedStepCount() + 1;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineState& s = stateOf(h);
    const Time& t = s.scheduler->time();
    s.leaf = h;
    s.wait = realtime ? WaitKind::RealSeconds : WaitKind::Seconds;
    s.readyTime = (realtime ? t.unscaledTime : t.time) + seconds;
    s.readyFrame = t.frameCount + 1;
}

void WaitCondition::await_suspend(Routine::Handle h) {
    RoutineState& s = stateOf(h);
    s.leaf = h;
    s.wait = whileTrue ? WaitKind::While : WaitKind::Until;
    s.condition = condition;
    s.readyFrame = s.scheduler->time().frameCount + 1;
}

} // namespace vexa
