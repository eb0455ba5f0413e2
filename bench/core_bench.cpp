// Cost of the frame loop per object: per-frame callbacks and resumed routines.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

using namespace vexa;

namespace {

class Spinner : public Component {
public:
    float angle = 0;
    // One multiply-add per call, so the measured frame is mostly the cost of reaching each object;
    // a delta of 1/60 s adds 1.5.
    void update() override { angle += time().deltaTime * 90.0f; }
};

class Waiter : public Component {
public:
    int frames = 0;
    Routine loop() {
        // The loop has no exit: each resume adds one to frames and suspends again, so the routine
        // never finishes during the timing.
        for (;;) {
            ++frames;
            co_await nextFrame();
        }
    }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    Engine e;
    e.setFixedFrameTime(1.0 / 60.0);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) e.createObject("o").addComponent<Spinner>();
    // Two untimed frames first, so that whatever a new object costs in its first frames stays out
    // of the loop below.
    e.runFrames(2);
    for (auto _ : state) e.frame(1.0 / 60.0);
    // Inverting the rate gives seconds per object and frame: 1000 objects in a 50 µs frame come
    // out as 5e-8, that is 50 ns.
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(1000);

void BM_FrameResumingRoutines(benchmark::State& state) {
    Engine e;
    e.setFixedFrameTime(1.0 / 60.0);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& w = e.createObject("o").addComponent<Waiter>();
        w.startRoutine("loop", w.loop());
    }
    e.runFrames(2);
    for (auto _ : state) e.frame(1.0 / 60.0);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameResumingRoutines)->Arg(1000);

} // namespace
