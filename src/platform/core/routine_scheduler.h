#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/routine.h"

namespace vexa {

class Component;
class Log;
struct Time;

// Owns every running routine and resumes them at their points of the frame.
class RoutineScheduler {
public:
    RoutineScheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    void start(Component& owner, std::string name, Routine routine);
    void stop(Component& owner, std::string_view name);
    void stopAll(Component& owner);
    bool isRunning(const Component& owner, std::string_view name) const;
    size_t runningCount() const;

    void resumeFramePass();      // after per-frame callbacks: next frame, seconds, conditions
    void resumeEndOfFramePass(); // after drawing
    void resumeFixedPass();      // after each physics step

    const Time& time() const { return time_; }
    int64_t fixedStepCount() const { return fixedSteps_; }
    bool inEndOfFramePass() const { return inEndOfFrame_; }

private:
    void resume(RoutineState& s);
    void finish(RoutineState& s);
    void collect();

    const Time& time_;
    Log& log_;
    std::vector<std::unique_ptr<RoutineState>> states_;
    int64_t fixedSteps_ = 0;
    bool inEndOfFrame_ = false;
    int passDepth_ = 0;
};

} // namespace vexa
