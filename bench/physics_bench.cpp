// Costs of the physics the cars lean on every step: wheel rays onto the
// track and the step itself with cars resting on it.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/app/standard_modules.h"
#include "platform/core/engine.h"
#include "platform/core/mesh.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

using namespace vexa;

namespace {

constexpr float kStep = 0.02f;
constexpr float kRay = 0.2f; // a wheel ray

// The mesh, the car and ray heights and the rest check all use this one formula, so they agree
// when it changes. The mesh is flat between its vertices, so its surface differs from the formula
// by a little, under 0.01 with cells of 2 units.
float groundHeight(float x, float z) {
    return 0.3f * std::sin(x * 0.11f) * std::cos(z * 0.07f);
}

// A gently rolling 200 × 200 grid of 20 000 triangles, standing in for a track.
std::shared_ptr<Mesh> groundMesh() {
    constexpr int cells = 100;
    constexpr float size = 200;
    auto mesh = std::make_shared<Mesh>();
    const float cell = size / cells;
    // Both loops run to cells inclusive: 100 cells need 101 vertices a side, from -100 to 100.
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float x = static_cast<float>(i) * cell - size / 2,
                        z = static_cast<float>(j) * cell - size / 2;
            mesh->vertices.push_back({x, groundHeight(x, z), z});
        }
    // Must match the order the vertices were pushed in, i fastest: at(1, 2) is 2 * 101 + 1 = 203.
    const auto at = [](int i, int j) { return static_cast<uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // Both triangles of a cell wind the same way, with (b - a) × (c - a) pointing up; keep
            // that order when changing the split.
            mesh->triangles.insert(mesh->triangles.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            mesh->triangles.insert(mesh->triangles.end(), {at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)});
        }
    return mesh;
}

// The constructor leaves a settled scene, ready to be timed. The engine is declared before world
// because world refers to a module that is added to that engine.
struct Track {
    Engine engine;
    PhysicsWorld& world;
    std::vector<Vector3> rayOrigins;

    explicit Track(int cars) : world(*addStandardModules(engine).physics) {
        engine.createObject("Ground").addComponent<MeshCollider>().setMesh(groundMesh());
        for (int i = 0; i < cars; ++i) {
            // A grid of cars, 0.3 × 0.1 × 0.15, dropped just above the ground to settle.
            const float x = 1.5f * static_cast<float>(i % 5) - 3, z = 1.2f * static_cast<float>(i / 5) - 3;
            GameObject& car = engine.createObject("Car");
            // The centre starts 0.12 up and the box is 0.1 high, so its underside has about 0.07
            // to fall.
            car.transform().setPosition({x, groundHeight(x, z) + 0.12f, z});
            car.addComponent<BoxCollider>().size = {0.15f, 0.1f, 0.3f};
            car.addComponent<Rigidbody>().mass = 1;
        }
        // 200 steps of 0.02 s give the cars 4 simulated seconds to settle.
        for (int i = 0; i < 200; ++i) world.simulate(kStep);
        // Wheel-ray origins 0.1 above the ground all over the track.
        for (int i = 0; i < 1024; ++i) {
            // The remainder lies in [0, 180), so the origins stay at least 10 units inside the
            // mesh edge; i = 5 gives 188.85, then 8.85, then -81.15. Different strides for x and z
            // scatter successive rays, and every run gets the same ones.
            const float x = std::fmod(static_cast<float>(i) * 37.77f, 180.0f) - 90;
            const float z = std::fmod(static_cast<float>(i) * 53.13f, 180.0f) - 90;
            rayOrigins.push_back({x, groundHeight(x, z) + 0.1f, z});
        }
    }
    // Every car should be resting on the ground, not fallen through or still bouncing.
    bool carsAtRest() const {
        for (Rigidbody* rb : engine.findObjectsOfType<Rigidbody>()) {
            const Vector3 p = rb->position();
            // A resting car's centre is half its height, 0.05, above the ground; 0.03 to 0.07 is
            // accepted.
            if (std::fabs(p.y - groundHeight(p.x, p.z) - 0.05f) > 0.02f || rb->velocity().magnitude() > 0.05f)
                return false;
        }
        return true;
    }
    btDiscreteDynamicsWorld& bullet() const {
        return *static_cast<btDiscreteDynamicsWorld*>(world.nativeWorld());
    }
};

bool ours(Track& t, size_t i) {
    RaycastHit hit;
    // The mask wraps i round the 1024 origins; it works only while their number is a power of two
    // and equals mask + 1.
    return t.world.raycast(t.rayOrigins[i & 1023], Vector3::down(), hit, kRay, kAllLayers);
}

bool bare(Track& t, size_t i) {
    const Vector3 o = t.rayOrigins[i & 1023];
    // The same segment as in ours(): it starts 0.1 above the ground and ends 0.1 below it.
    const btVector3 from(o.x, o.y, o.z), to(o.x, o.y - kRay, o.z);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    t.bullet().rayTest(from, to, cb);
    return cb.hasHit();
}

void BM_RaycastOurs(benchmark::State& state) {
    Track t(20);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ours(t, i++));
}
BENCHMARK(BM_RaycastOurs);

void BM_RaycastBareBullet(benchmark::State& state) {
    Track t(20);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bare(t, i++));
}
BENCHMARK(BM_RaycastBareBullet);

// Both, interleaved in blocks on the same world, so the ratio is measured under the same conditions.
void BM_RaycastRatio(benchmark::State& state) {
    Track t(20);
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, bareTime{};
    size_t rays = 0, hits = 0;
    // Every origin is tried once both ways, so 1024 * 2 = 2048 hits are expected; a miss would
    // make the two timings compare different work.
    for (size_t i = 0; i < 1024; ++i) hits += (ours(t, i) ? 1 : 0) + (bare(t, i) ? 1 : 0);
    if (hits != 2048) state.SkipWithError("a wheel ray missed the ground");
    for (auto _ : state) {
        // A block covers each origin once, so both sides cast the same rays, and the clock is read
        // only three times per 2048 casts.
        constexpr size_t block = 1024;
        auto start = Clock::now();
        for (size_t i = 0; i < block; ++i) benchmark::DoNotOptimize(ours(t, i));
        auto mid = Clock::now();
        for (size_t i = 0; i < block; ++i) benchmark::DoNotOptimize(bare(t, i));
        auto end = Clock::now();
        oursTime += mid - start;
        bareTime += end - mid;
        rays += block;
    }
    // rays counts one side's casts; both sides make equally many, so it divides both times.
    const double o = std::chrono::duration<double, std::nano>(oursTime).count() / static_cast<double>(rays);
    const double b = std::chrono::duration<double, std::nano>(bareTime).count() / static_cast<double>(rays);
    state.counters["ours_ns"] = o;
    state.counters["bare_ns"] = b;
    state.counters["ratio"] = o / b;
}
BENCHMARK(BM_RaycastRatio);

void BM_StepRestingCars(benchmark::State& state) {
    Track t(static_cast<int>(state.range(0)));
    // Checked before timing, since falling or bouncing cars would make this a different
    // measurement; after the error the loop below does not run.
    if (!t.carsAtRest()) state.SkipWithError("the cars did not come to rest on the ground");
    for (auto _ : state) t.world.simulate(kStep);
    state.counters["bodies"] = t.world.bodyCount();
}
BENCHMARK(BM_StepRestingCars)->Arg(4)->Arg(20);

} // namespace
