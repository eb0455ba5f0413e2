// Headless races on one core: simulated seconds per second with 4 and 20 cars, beside plain
// Bullet doing the same physics work the race did (every ray test, overlap, sweep and step,
// replayed from a recording: bullet_replay.h), the peak memory of a 20-car race and the memory
// of twenty races in one process against one. Times are wall and thread CPU time: on a busy
// machine the CPU figures are the ones to read. The last benchmark prints every figure beside
// its bound, with what a race does on the null sound device, the static colliders it writes to
// Bullet again and what the race command prints without --verbose.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
#include "platform/audio/audio_service.h"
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
    uint64_t staticPlacements = 0; // static collider poses written to Bullet after the first frame
    size_t clips = 0, clipsWithSamples = 0; // the sound library at the end
    bool nullSound = false;                 // the race ran on the null sound device
};

RaceTimes runOnce(int cars, vexa_bench::PhysicsRecorder* recorder = nullptr) {
    RaceTimes t;
    double startWall = wallNow(), raceStartWall = 0, raceStartCpu = 0, raceStartTime = 0;
    double endWall = 0, endCpu = 0, endTime = 0;
    uint64_t placedAtStart = 0;
    vexa_game::runRace(raceOptions(cars), nullptr, [&](vexa::Engine& e) {
        const auto& physics = e.module<vexa::PhysicsWorld>();
        if (t.steps++ == 0) {
            if (recorder) recorder->start(e.module<vexa::PhysicsWorld>());
            placedAtStart = physics.staticPlacementCount();
            raceStartWall = wallNow();
            raceStartCpu = cpuNow();
            raceStartTime = e.time().time;
        }
        endWall = wallNow();
        endCpu = cpuNow();
        endTime = e.time().time;
        t.staticPlacements = physics.staticPlacementCount() - placedAtStart;
        if (const auto* sound = e.findModule<vexa::AudioService>()) {
            t.clips = sound->clipCount();
            t.clipsWithSamples = sound->clipsWithSamples();
            t.nullSound = sound->backend().name() == "null";
        }
        if (recorder && endTime + 0.021 >= kRaceSeconds) recorder->stop(); // the engine goes with the race
    });
    if (recorder) recorder->stop();
    t.loadWall = raceStartWall - startWall;
    t.raceWall = endWall - raceStartWall;
    t.raceCpu = endCpu - raceStartCpu;
    t.raceSimulated = endTime - raceStartTime;
    return t;
}

// Peak resident memory (KiB) of `vexa-racer race` with these options, run as its own process (no shell),
// its standard error into `errors` when given. The kernel counts the spawning process's own peak into
// the child's until the child starts the game, so these run first, while this process is small.
long peakKb(const std::vector<std::string>& options, benchmark::State& state, const fs::path* errors = nullptr) {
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
    const std::string errorPath = errors ? errors->string() : "/dev/null";
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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

// Peak memory is read from several processes of each kind and their median taken: one process's
// figure moves by a few hundred KiB from run to run.
constexpr int kMemoryRuns = 5;

long medianKb(std::vector<long> runs) {
    std::sort(runs.begin(), runs.end());
    return runs.empty() ? 0 : runs[runs.size() / 2];
}

struct MemoryFigures {
    long peak20Kb = 0, once = 0, twenty = 0;
    long quietErrorBytes = -1; // standard error of the 20-car race, run without --verbose
};
MemoryFigures gMemory;

void BM_PeakMemory20Cars(benchmark::State& state) {
    long peak = 0;
    const fs::path errors = fs::temp_directory_path() / "vexa_race_bench_stderr.txt";
    for (auto _ : state) {
        std::vector<long> runs;
        for (int i = 0; i < kMemoryRuns; ++i) runs.push_back(peakKb({"--cars", "20", "--laps", "1"}, state, &errors));
        peak = medianKb(runs);
    }
    std::error_code ec;
    const auto bytes = fs::file_size(errors, ec);
    gMemory.quietErrorBytes = ec ? -1 : static_cast<long>(bytes);
    fs::remove(errors, ec);
    gMemory.peak20Kb = peak;
    state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
    state.counters["stderr_bytes"] = static_cast<double>(gMemory.quietErrorBytes);
}
BENCHMARK(BM_PeakMemory20Cars)->Unit(benchmark::kMillisecond)->Iterations(1);

// Twenty one-lap races in one process against one: what each race leaves behind. The processes
// alternate, so that both kinds see the machine alike.
void BM_MemoryOverRepeats(benchmark::State& state) {
    long once = 0, twenty = 0;
    for (auto _ : state) {
        std::vector<long> onceRuns, twentyRuns;
        for (int i = 0; i < kMemoryRuns; ++i) {
            onceRuns.push_back(peakKb({"--laps", "1", "--repeat", "1"}, state));
            twentyRuns.push_back(peakKb({"--laps", "1", "--repeat", "20"}, state));
        }
        once = medianKb(onceRuns);
        twenty = medianKb(twentyRuns);
    }
    gMemory.once = once;
    gMemory.twenty = twenty;
    state.counters["repeat1_rss_MiB"] = static_cast<double>(once) / 1024.0;
    state.counters["repeat20_rss_MiB"] = static_cast<double>(twenty) / 1024.0;
    if (once > 0) state.counters["growth_pct"] = 100.0 * static_cast<double>(twenty - once) / static_cast<double>(once);
}
BENCHMARK(BM_MemoryOverRepeats)->Unit(benchmark::kMillisecond)->Iterations(1);

// The fastest run of each, by car count: on a busy machine, the one least disturbed.
std::map<int, RaceTimes> gRaces;
constexpr int kRuns = 5;

void BM_HeadlessRace(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    RaceTimes sum, best;
    for (auto _ : state) {
        const RaceTimes t = runOnce(cars);
        if (best.raceSimulated == 0 || t.raceCpu / t.raceSimulated < best.raceCpu / best.raceSimulated) best = t;
        sum.loadWall += t.loadWall;
        sum.raceWall += t.raceWall;
        sum.raceCpu += t.raceCpu;
        sum.raceSimulated += t.raceSimulated;
        sum.steps += t.steps;
        sum.staticPlacements += t.staticPlacements;
        sum.clips = std::max(sum.clips, t.clips);
        sum.clipsWithSamples = std::max(sum.clipsWithSamples, t.clipsWithSamples);
        sum.nullSound = t.nullSound;
    }
    best.staticPlacements = sum.staticPlacements;
    best.clips = sum.clips;
    best.clipsWithSamples = sum.clipsWithSamples;
    gRaces[cars] = best;
    state.counters["sim_s_per_wall_s"] = sum.raceSimulated / sum.raceWall;
    state.counters["fastest_sim_s_per_cpu_s"] = best.raceSimulated / best.raceCpu;
    state.counters["sim_s_per_cpu_s"] = sum.raceSimulated / sum.raceCpu;
    state.counters["load_ms"] = 1000 * sum.loadWall / static_cast<double>(state.iterations());
    state.counters["with_load_sim_s_per_wall_s"] = sum.raceSimulated / (sum.raceWall + sum.loadWall);
}
BENCHMARK(BM_HeadlessRace)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(kRuns);

struct BareFigures {
    double wallPerSimulated = 0, cpuPerSimulated = 0;
};
std::map<int, BareFigures> gBare; // by car count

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
    double wall = 0, cpu = 0, bestWall = 0, bestCpu = 0;
    uint64_t hits = 0;
    for (auto _ : state) {
        vexa_bench::BulletReplay replay(recording);
        const double w0 = wallNow(), c0 = cpuNow();
        hits += replay.run();
        const double w = wallNow() - w0, c = cpuNow() - c0;
        wall += w;
        cpu += c;
        if (bestCpu == 0 || c < bestCpu) {
            bestCpu = c;
            bestWall = w;
        }
    }
    benchmark::DoNotOptimize(hits);
    const double simulated =
        static_cast<double>(recording.steps.size()) * recording.step * static_cast<double>(state.iterations());
    const double once = static_cast<double>(recording.steps.size()) * recording.step;
    gBare[cars] = {bestWall / once, bestCpu / once};
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    state.counters["sim_s_per_cpu_s"] = simulated / cpu;
    state.counters["queries_per_step"] = static_cast<double>(queries) / static_cast<double>(recording.steps.size());
    if (auto it = gRaces.find(cars); it != gRaces.end() && it->second.raceSimulated > 0) {
        const RaceTimes& race = it->second;
        state.counters["race_over_bare"] = (race.raceWall / race.raceSimulated) / gBare[cars].wallPerSimulated;
        state.counters["race_over_bare_cpu"] = (race.raceCpu / race.raceSimulated) / gBare[cars].cpuPerSimulated;
    }
}
BENCHMARK(BM_BareBullet)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(kRuns);

// Every figure side by side, after the benchmarks above ran, each beside its bound: speeds of the
// fastest run as simulated seconds per wall second (per thread CPU second), race over bare Bullet
// as the ratio of their fastest runs' times per simulated second.
void BM_RaceFigures(benchmark::State& state) {
    if (!gRaces.count(4) || !gRaces.count(20) || !gBare.count(4) || !gBare.count(20)) {
        state.SkipWithError("the races and their bare Bullet replays did not all run");
        return;
    }
    for (auto _ : state) {
    }
    const auto speed = [](const RaceTimes& r, const char* what, const char* bound) {
        std::printf("%-46s %7.1f  (CPU %7.1f)  %s\n", what, r.raceSimulated / r.raceWall,
                    r.raceSimulated / r.raceCpu, bound);
    };
    const auto overBare = [](const RaceTimes& r, const BareFigures& b, const char* what, const char* bound) {
        std::printf("%-46s %7.2f  (CPU %7.2f)  %s\n", what, (r.raceWall / r.raceSimulated) / b.wallPerSimulated,
                    (r.raceCpu / r.raceSimulated) / b.cpuPerSimulated, bound);
    };
    const RaceTimes &four = gRaces[4], &twenty = gRaces[20];
    std::printf("Track01, %.0f simulated s a race (countdown included), loading apart, fastest of %d runs\n",
                kRaceSeconds, kRuns);
    speed(four, "4-car race, simulated s per s", "at least 250");
    overBare(four, gBare[4], "4-car race / bare Bullet", "at most 2.0");
    speed(twenty, "20-car race, simulated s per s", "at least 45");
    overBare(twenty, gBare[20], "20-car race / bare Bullet", "at most 1.4");
    std::printf("%-46s %7.1f  (CPU %7.1f)\n", "bare Bullet, 4 cars, simulated s per s", 1 / gBare[4].wallPerSimulated,
                1 / gBare[4].cpuPerSimulated);
    std::printf("%-46s %7.1f  (CPU %7.1f)\n", "bare Bullet, 20 cars, simulated s per s",
                1 / gBare[20].wallPerSimulated, 1 / gBare[20].cpuPerSimulated);
    for (const RaceTimes* r : {&four, &twenty}) {
        const int cars = r == &four ? 4 : 20;
        std::printf("%2d-car race: sound device %s, %zu of %zu clips hold samples       none on the null device\n",
                    cars, r->nullSound ? "null" : "real", r->clipsWithSamples, r->clips);
        std::printf("%2d-car race: static collider poses written again %7llu           none unless moved\n", cars,
                    static_cast<unsigned long long>(r->staticPlacements));
    }
    std::printf("Peak memory: the median of %d processes of each\n", kMemoryRuns);
    std::printf("%-46s %7.1f MiB                at most 40\n", "peak memory, 20-car race",
                static_cast<double>(gMemory.peak20Kb) / 1024.0);
    if (gMemory.once > 0)
        std::printf("%-46s %7.1f %%                  at most 5\n", "memory of --repeat 20 over --repeat 1",
                    100.0 * static_cast<double>(gMemory.twenty - gMemory.once) / static_cast<double>(gMemory.once));
    std::printf("%-46s %7ld bytes              none without errors\n", "20-car race command's standard error",
                gMemory.quietErrorBytes);
    state.counters["race4_sim_s_per_cpu_s"] = four.raceSimulated / four.raceCpu;
    state.counters["race20_sim_s_per_cpu_s"] = twenty.raceSimulated / twenty.raceCpu;
}
BENCHMARK(BM_RaceFigures)->Iterations(1);

} // namespace
