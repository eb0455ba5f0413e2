// Headless races on one core: simulated seconds per wall second with 4 and 20
// cars, beside the bare Bullet work those races need (the same number of ray
// tests and world steps, on the same track meshes with the cars as boxes), and
// the peak memory of a 20-car race run as its own process.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "bench_files.h"
#include "app/race_runner.h"
#include "bare_bullet_world.h"
#include "car/car_controller.h"
#include "platform/core/engine.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kRaceSeconds = 33;  // simulated: the 3 s countdown and 30 s of racing
constexpr float kStep = 0.02f;

// What one race did, for the bare replica.
struct RaceWork {
    double wallSeconds = 0;
    double simulatedSeconds = 0;
    uint64_t rays = 0;
    uint64_t steps = 0;
    std::vector<std::shared_ptr<const vexa::Mesh>> meshes;  // the track's static triangles, in world space
    std::vector<vexa::Vector3> cars;                        // car positions when the race ended
};
std::map<int, RaceWork> gWork;  // by car count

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
    vexa_bench::removePrefsFile(*o.prefs);  // every race starts from the same empty store
    return o;
}

RaceWork runOnce(int cars) {
    RaceWork w;
    uint64_t raysAtStart = 0;
    bool first = true;
    const auto start = Clock::now();
    const vexa_game::RaceResult r = vexa_game::runRace(raceOptions(cars), nullptr, [&](vexa::Engine& e) {
        auto& world = e.module<vexa::PhysicsWorld>();
        if (first) raysAtStart = world.raycastCount();  // the rays of loading the scene are not the race's
        first = false;
        ++w.steps;
        w.rays = world.raycastCount() - raysAtStart;
        if (e.time().time + 0.021 < kRaceSeconds) return;
        w.meshes.clear();
        w.cars.clear();
        // In world space, so the bare side sees the track where the race saw it.
        for (auto* m : e.findObjectsOfType<vexa::MeshCollider>()) {
            if (!m->mesh) continue;
            auto placed = std::make_shared<vexa::Mesh>(*m->mesh);
            for (auto& v : placed->vertices) v = m->transform().transformPoint(v);
            w.meshes.push_back(std::move(placed));
        }
        for (auto* c : e.findObjectsOfType<vexa_game::CarController>())
            w.cars.push_back(c->transform().position());
    });
    w.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    w.simulatedSeconds = r.simulatedSeconds;
    return w;
}

void BM_HeadlessRace(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    RaceWork w;
    double wall = 0, simulated = 0;
    for (auto _ : state) {
        w = runOnce(cars);
        wall += w.wallSeconds;
        simulated += w.simulatedSeconds;
    }
    gWork[cars] = w;
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    state.counters["rays_per_step"] = static_cast<double>(w.rays) / static_cast<double>(w.steps);
    state.counters["steps"] = static_cast<double>(w.steps);
}
BENCHMARK(BM_HeadlessRace)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(2);

// The race's rays and steps straight against Bullet: the track's meshes as static
// triangle shapes, one dynamic box per car, each step the race's share of rays
// (0.2 units down from each car in turn) and one world step.
void addTrackAndCars(BareBulletWorld& bare, const RaceWork& w) {
    for (const auto& mesh : w.meshes) bare.addStaticMesh(*mesh);
    for (const vexa::Vector3& p : w.cars) {
        auto box = std::make_unique<btBoxShape>(btVector3(0.07f, 0.03f, 0.15f));
        bare.addBody(std::move(box), 10, p + vexa::Vector3(0, 0.05f, 0));
    }
}

void BM_BareBullet(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    if (!gWork.count(cars)) gWork[cars] = runOnce(cars);
    const RaceWork& w = gWork[cars];
    if (w.cars.empty() || w.meshes.empty()) {
        state.SkipWithError("the race left no cars or no track");
        return;
    }
    double wall = 0;
    uint64_t hits = 0;
    for (auto _ : state) {
        BareBulletWorld bare;
        addTrackAndCars(bare, w);
        const auto start = Clock::now();
        uint64_t raysDone = 0;
        const auto& bodies = bare.bodies();
        for (uint64_t s = 0; s < w.steps; ++s) {
            const uint64_t due = w.rays * (s + 1) / w.steps;
            for (; raysDone < due; ++raysDone) {
                const btRigidBody& car = *bodies[raysDone % bodies.size()];
                const btVector3 from = car.getWorldTransform().getOrigin();
                const btVector3 to = from - btVector3(0, 0.2f, 0);
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                bare.world().rayTest(from, to, cb);
                hits += cb.hasHit() ? 1 : 0;
            }
            bare.world().stepSimulation(kStep, 0);
        }
        wall += std::chrono::duration<double>(Clock::now() - start).count();
    }
    benchmark::DoNotOptimize(hits);
    const double perIteration = wall / static_cast<double>(state.iterations());
    state.counters["sim_s_per_wall_s"] = w.simulatedSeconds / perIteration;
    state.counters["race_over_bare"] = w.wallSeconds / perIteration;
}
BENCHMARK(BM_BareBullet)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

// Peak resident memory of a whole 20-car race, run as its own process (no shell).
void BM_PeakMemory20Cars(benchmark::State& state) {
    const fs::path prefs = fs::temp_directory_path() / "vexa_race_bench_rss.sqlite";
    long maxKb = 0;
    for (auto _ : state) {
        vexa_bench::removePrefsFile(prefs);
        std::vector<std::string> args = {VEXA_EXE_PATH, "race", "--track", "Track01", "--players", "0",
                                         "--cars", "20", "--laps", "1", "--prefs", prefs.string()};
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
            return;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the race failed");
            return;
        }
        maxKb = std::max(maxKb, usage.ru_maxrss);
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(maxKb) / 1024.0;
}
BENCHMARK(BM_PeakMemory20Cars)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
