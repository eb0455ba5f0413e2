// Headless races on one core: simulated seconds per second with 4 and 20 cars, beside plain
// Bullet doing the same physics work the race did (every ray test, overlap, sweep and step,
// replayed from a recording: bullet_replay.h), the peak memory of a 20-car race and the memory
// of twenty races in one process against one. Times are wall and thread CPU time: on a busy
// machine the CPU figures are the ones to read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "app/race_runner.h"
#include "bench_files.h"
#include "bullet_replay.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kRaceSeconds = 33; // simulated: the 3 s countdown and 30 s of racing

double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wallNow() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

vexa_game::RaceOptions raceOptions(int cars) {
    vexa_game::RaceOptions o;
    o.track = "Track01";
    o.players = 0;
    o.cars = cars;
    o.difficulty = "Medium";
    o.seed = 1;
    o.timeLimit = kRaceSeconds;
    o.assets = (fs::path(VEXA_SOURCE_DIR) / "assets").string();
    o.prefs = fs::temp_directory_path() / ("vexa_race_bench_" + std::to_string(cars) + ".sqlite");
    vexa_bench::removePrefsFile(*o.prefs); // every race starts from the same empty store
    return o;
}

// One race, split into loading (up to the end of the first frame) and racing.
struct RaceTimes {
    double loadWall = 0;
    double raceWall = 0, raceCpu = 0;
    double raceSimulated = 0; // s after the first frame
    uint64_t steps = 0;
};

RaceTimes runOnce(int cars, vexa_bench::PhysicsRecorder* recorder = nullptr) {
    RaceTimes t;
    double startWall = wallNow(), raceStartWall = 0, raceStartCpu = 0, raceStartTime = 0;
    double endWall = 0, endCpu = 0, endTime = 0;
    vexa_game::runRace(raceOptions(cars), nullptr, [&](vexa::Engine& e) {
        if (t.steps++ == 0) {
            if (recorder) recorder->start(e.module<vexa::PhysicsWorld>());
            raceStartWall = wallNow();
            raceStartCpu = cpuNow();
            raceStartTime = e.time().time;
        }
        endWall = wallNow();
        endCpu = cpuNow();
        endTime = e.time().time;
        if (recorder && endTime + 0.021 >= kRaceSeconds) recorder->stop(); // the engine goes with the race
    });
    if (recorder) recorder->stop();
    t.loadWall = raceStartWall - startWall;
    t.raceWall = endWall - raceStartWall;
    t.raceCpu = endCpu - raceStartCpu;
    t.raceSimulated = endTime - raceStartTime;
    return t;
}

// Peak resident memory (KiB) of `vexa-racer race` with these options, run as its own process (no shell).
// The kernel counts the spawning process's own peak into the child's until the child starts the
// game, so these run first, while this process is small.
long peakKb(const std::vector<std::string>& options, benchmark::State& state) {
    const fs::path prefs = fs::temp_directory_path() / "vexa_race_bench_rss.sqlite";
    vexa_bench::removePrefsFile(prefs);
    std::vector<std::string> args = {VEXA_EXE_PATH, "race", "--track", "Track01", "--players", "0",
                                     "--prefs", prefs.string()};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        state.SkipWithError("cannot start vexa-racer");
        return 0;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError("the race failed");
        return 0;
    }
    return usage.ru_maxrss;
}

void BM_PeakMemory20Cars(benchmark::State& state) {
    long maxKb = 0;
    for (auto _ : state) maxKb = std::max(maxKb, peakKb({"--cars", "20", "--laps", "1"}, state));
    state.counters["peak_rss_MiB"] = static_cast<double>(maxKb) / 1024.0;
}
BENCHMARK(BM_PeakMemory20Cars)->Unit(benchmark::kMillisecond)->Iterations(1);

// Twenty one-lap races in one process against one: what each race leaves behind.
void BM_MemoryOverRepeats(benchmark::State& state) {
    long once = 0, twenty = 0;
    for (auto _ : state) {
        once = peakKb({"--laps", "1", "--repeat", "1"}, state);
        twenty = peakKb({"--laps", "1", "--repeat", "20"}, state);
    }
    state.counters["repeat1_rss_MiB"] = static_cast<double>(once) / 1024.0;
    state.counters["repeat20_rss_MiB"] = static_cast<double>(twenty) / 1024.0;
    if (once > 0) state.counters["growth_pct"] = 100.0 * static_cast<double>(twenty - once) / static_cast<double>(once);
}
BENCHMARK(BM_MemoryOverRepeats)->Unit(benchmark::kMillisecond)->Iterations(1);

std::map<int, RaceTimes> gRaces; // the timed races, by car count

void BM_HeadlessRace(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    RaceTimes sum;
    for (auto _ : state) {
        const RaceTimes t = runOnce(cars);
        sum.loadWall += t.loadWall;
        sum.raceWall += t.raceWall;
        sum.raceCpu += t.raceCpu;
        sum.raceSimulated += t.raceSimulated;
        sum.steps += t.steps;
    }
    gRaces[cars] = sum;
    state.counters["sim_s_per_wall_s"] = sum.raceSimulated / sum.raceWall;
    state.counters["sim_s_per_cpu_s"] = sum.raceSimulated / sum.raceCpu;
    state.counters["load_ms"] = 1000 * sum.loadWall / static_cast<double>(state.iterations());
    state.counters["with_load_sim_s_per_wall_s"] = sum.raceSimulated / (sum.raceWall + sum.loadWall);
}
BENCHMARK(BM_HeadlessRace)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

// The race's physics work done again by plain Bullet, recorded from one more (untimed) race.
void BM_BareBullet(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    vexa_bench::PhysicsRecorder recording;
    runOnce(cars, &recording);
    if (recording.steps.empty() || recording.objects.empty()) {
        state.SkipWithError("the race recorded no physics work");
        return;
    }
    size_t queries = 0;
    for (const auto& s : recording.steps) queries += s.queries.size();
    double wall = 0, cpu = 0;
    uint64_t hits = 0;
    for (auto _ : state) {
        vexa_bench::BulletReplay replay(recording);
        const double w0 = wallNow(), c0 = cpuNow();
        hits += replay.run();
        wall += wallNow() - w0;
        cpu += cpuNow() - c0;
    }
    benchmark::DoNotOptimize(hits);
    const double simulated =
        static_cast<double>(recording.steps.size()) * recording.step * static_cast<double>(state.iterations());
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    state.counters["sim_s_per_cpu_s"] = simulated / cpu;
    state.counters["queries_per_step"] = static_cast<double>(queries) / static_cast<double>(recording.steps.size());
    if (auto it = gRaces.find(cars); it != gRaces.end() && it->second.raceSimulated > 0) {
        const RaceTimes& race = it->second;
        state.counters["race_over_bare"] = (race.raceWall / race.raceSimulated) / (wall / simulated);
        state.counters["race_over_bare_cpu"] = (race.raceCpu / race.raceSimulated) / (cpu / simulated);
    }
}
BENCHMARK(BM_BareBullet)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
