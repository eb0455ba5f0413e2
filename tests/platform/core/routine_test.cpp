/*
 * Checks how the engine starts, resumes, nests, stops and ends coroutines that belong to a
 * component. The fixture builds an engine with a fixed frame time, one object and its counter
 * component, and runs one frame. Tests then start a routine under a name, step the engine with
 * runFrames and read the counters, flag and trace that the routine writes into the component.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"

using namespace vexa;

namespace {

// Counts only the frames it is not paused, the way race routines keep time.
class PausableCounter : public Component {
public:
    bool b_Pause = false;
    int counted = 0;
    bool finished = false;
    std::vector<int> trace;

    Routine countFrames(int frames) {
        // The count lives in the component and is not reset here, so a later countFrames goes on
        // from the number already reached.
        while (counted < frames) {
            if (!b_Pause) ++counted;
            co_await nextFrame();
        }
        finished = true;
    }
    Routine child(int n) {
        for (int i = 0; i < n; ++i) {
            trace.push_back(i);
            co_await nextFrame();
        }
    }
    Routine parent() {
        // The markers -1 and -2 surround the child's own entries, so the trace shows when the
        // parent waits and resumes.
        trace.push_back(-1);
        co_await child(2);
        trace.push_back(-2);
    }
    Routine untilFlag() {
        co_await waitUntil([this] { return !b_Pause; });
        finished = true;
    }
    Routine seconds(double s) {
        co_await waitSeconds(s);
        finished = true;
    }
    Routine endOfFrame() {
        // The qualification is needed: inside this member the plain name would find the member
        // itself and not the engine's wait.
        co_await vexa::endOfFrame();
        trace.push_back(static_cast<int>(time().frameCount));
    }
    Routine throwing() {
        co_await nextFrame();
        throw std::runtime_error("boom");
    }
};

struct RoutineFixture : ::testing::Test {
    Engine e;
    GameObject* obj = nullptr;
    PausableCounter* c = nullptr;
    void SetUp() override {
        e.log().setEcho(false);
        e.setFixedFrameTime(0.02);
        obj = &e.createObject("Owner");
        c = &obj->addComponent<PausableCounter>();
        e.runFrames(1);
    }
};

} // namespace

TEST_F(RoutineFixture, StartRunsAtOnceUpToTheFirstWait) {
    c->startRoutine("countFrames", c->countFrames(3));
    // The body runs inside startRoutine up to its first co_await, so one count is there before any
    // frame.
    EXPECT_EQ(c->counted, 1);
    EXPECT_TRUE(c->isRoutineRunning("countFrames"));
}

TEST_F(RoutineFixture, PausedFramesAreNotCounted) {
    c->startRoutine("countFrames", c->countFrames(5));
    e.runFrames(1);
    c->b_Pause = true;
    e.runFrames(10);
    // The start counts 1 and the first frame makes it 2. The ten paused frames add nothing.
    EXPECT_EQ(c->counted, 2);
    c->b_Pause = false;
    e.runFrames(2);
    EXPECT_EQ(c->counted, 4);
    EXPECT_FALSE(c->finished);
    // The first of these frames counts 5 and waits again. Only the second finds the loop condition
    // false and sets finished.
    e.runFrames(2);
    EXPECT_TRUE(c->finished);
    EXPECT_FALSE(c->isRoutineRunning("countFrames"));
}

TEST_F(RoutineFixture, StopByNameLeavesOthersRunning) {
    c->b_Pause = true;
    c->startRoutine("a", c->countFrames(100));
    c->startRoutine("b", c->untilFlag());
    c->stopRoutine("a");
    EXPECT_FALSE(c->isRoutineRunning("a"));
    EXPECT_TRUE(c->isRoutineRunning("b"));
    c->b_Pause = false;
    e.runFrames(1);
    EXPECT_TRUE(c->finished);
    c->startRoutine("a", c->countFrames(100));
    c->startRoutine("a2", c->countFrames(100));
    c->stopAllRoutines();
    EXPECT_EQ(e.routines().runningCount(), 0u);
}

TEST_F(RoutineFixture, RoutinesEndWithTheirObject) {
    c->startRoutine("countFrames", c->countFrames(100));
    e.destroy(*obj);
    e.runFrames(1);
    EXPECT_EQ(e.routines().runningCount(), 0u);
}

TEST_F(RoutineFixture, DeactivationEndsRoutines) {
    c->startRoutine("countFrames", c->countFrames(100));
    obj->setActive(false);
    // No frame runs in between, so deactivation has to end the routine at once.
    EXPECT_EQ(e.routines().runningCount(), 0u);
}

TEST_F(RoutineFixture, NestedRoutineRunsInsideItsParent) {
    c->startRoutine("parent", c->parent());
    EXPECT_EQ(c->trace, (std::vector<int>{-1, 0}));
    e.runFrames(1);
    EXPECT_EQ(c->trace, (std::vector<int>{-1, 0, 1}));
    // The child's loop ends in this frame, and the parent carries on in the same frame without
    // losing one.
    e.runFrames(1);
    EXPECT_EQ(c->trace, (std::vector<int>{-1, 0, 1, -2}));
    EXPECT_EQ(e.routines().runningCount(), 0u);
}

TEST_F(RoutineFixture, WaitSecondsUsesScaledTime) {
    c->startRoutine("s", c->seconds(0.1));
    e.runFrames(4);  // 0.08 s
    EXPECT_FALSE(c->finished);
    e.time().timeScale = 0;
    e.runFrames(10);
    EXPECT_FALSE(c->finished);
    e.time().timeScale = 1;
    // Scale 0 froze the wait at 0.08 s, so one more frame of 0.02 s completes the 0.1 s.
    e.runFrames(1);
    EXPECT_TRUE(c->finished);
}

TEST_F(RoutineFixture, EndOfFrameResumesInTheSameFrame) {
    const auto frame = e.time().frameCount;
    c->startRoutine("eof", c->endOfFrame());
    e.runFrames(1);
    ASSERT_EQ(c->trace.size(), 1u);
    // The frame that runFrames(1) runs is the one recorded, so the wait ends within it and not in
    // the next.
    EXPECT_EQ(c->trace[0], frame + 1);
}

TEST_F(RoutineFixture, AFailingRoutineIsLoggedAndEnds) {
    e.log().startCapture();
    // The exception comes after the first wait, so it is raised while the engine resumes the
    // routine and not inside startRoutine.
    c->startRoutine("bad", c->throwing());
    e.runFrames(1);
    EXPECT_EQ(e.routines().runningCount(), 0u);
    EXPECT_TRUE(e.log().contains("Routine 'bad' on 'Owner' failed: boom"));
}
