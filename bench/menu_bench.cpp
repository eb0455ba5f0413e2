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
#include <sys/resource.h>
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

// One run of a program to its end with its output thrown away: its wall time and its CPU time
// (all threads, user and system) in s; negative when it failed.
struct RunTimes {
    double wall = -1;
    double cpu = -1;
};

RunTimes timedRun(const std::vector<std::string>& args) {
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
    if (spawned != 0) return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return {std::chrono::duration<double>(Clock::now() - start).count(), seconds(usage.ru_utime) + seconds(usage.ru_stime)};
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

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The median wall time of `runs` runs of make() is the benchmark's manual time; the median CPU
// time is a counter (on a busy machine the steadier of the two).
template <class Make> void measure(benchmark::State& state, Make&& make, int runs = 7) {
    for (auto _ : state) {
        std::vector<double> wall, cpu;
        for (int i = 0; i < runs; ++i) {
            const RunTimes t = timedRun(make());
            if (t.wall < 0) {
                state.SkipWithError("a run failed");
                return;
            }
            wall.push_back(t.wall);
            cpu.push_back(t.cpu);
        }
        state.SetIterationTime(median(wall));
        state.counters["wall_s"] = median(wall);
        state.counters["cpu_s"] = median(cpu);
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
