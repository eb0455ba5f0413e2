// Time to the first menu frame, as a player waits for it: the game started at the "Menu" scene
// until its first frame is presented and the program has quit, beside a minimal SDL2 + OpenGL
// program that opens a window of the same size, presents one cleared frame and quits (the
// figure to reach: at most twice as long). Also the headless start to the first menu frame
// (the figure to reach: at most 0.3 s). Each run is a fresh process on a fresh store; the
// median of the runs is reported. Needs a display; without one it starts its own Xvfb.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_display.h"
#include "bench_files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using vexa_bench::Display;
using Clock = std::chrono::steady_clock;

Display& display() { return vexa_bench::display(1920, 1080); }

// Runs a program to its end with its output thrown away; returns the wall time in s, or a
// negative number when it failed.
double timedRun(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<std::string> menuRun(bool headless, int width, int height) {
    const fs::path prefs = fs::temp_directory_path() / "vexa_menu_bench.sqlite";
    vexa_bench::removePrefsFile(prefs);  // every start is a first start
    std::vector<std::string> args = {VEXA_EXE_PATH, "--scene", "Menu", "--frames", "1", "--prefs", prefs.string(),
                                     "--assets", (fs::path(VEXA_SOURCE_DIR) / "assets").string()};
    if (headless) args.push_back("--headless");
    else args.insert(args.end(), {"--size", std::to_string(width) + "x" + std::to_string(height), "--no-vsync"});
    return args;
}

// Median seconds of `runs` runs of make(), reported as the benchmark's manual time.
template <class Make> void measure(benchmark::State& state, Make&& make, int runs = 7) {
    for (auto _ : state) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            const double t = timedRun(make());
            if (t < 0) {
                state.SkipWithError("a run failed");
                return;
            }
            times.push_back(t);
        }
        std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
        state.SetIterationTime(times[static_cast<size_t>(runs / 2)]);
        state.counters["median_s"] = times[static_cast<size_t>(runs / 2)];
    }
}

void BM_FirstFrameBaseline(benchmark::State& state) {
    if (!display().failure.empty()) return state.SkipWithError(display().failure.c_str());
    const std::string w = std::to_string(state.range(0)), h = std::to_string(state.range(1));
    measure(state, [&] { return std::vector<std::string>{MINIMAL_GL_WINDOW_PATH, w, h}; });
}
BENCHMARK(BM_FirstFrameBaseline)->Args({1280, 720})->Args({1920, 1080})->UseManualTime()->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_FirstMenuFrameWindow(benchmark::State& state) {
    if (!display().failure.empty()) return state.SkipWithError(display().failure.c_str());
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    measure(state, [&] { return menuRun(false, w, h); });
}
BENCHMARK(BM_FirstMenuFrameWindow)->Args({1280, 720})->Args({1920, 1080})->UseManualTime()->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_FirstMenuFrameHeadless(benchmark::State& state) {
    measure(state, [] { return menuRun(true, 0, 0); });
}
BENCHMARK(BM_FirstMenuFrameHeadless)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
