// One frame (one 0.02 s fixed step) of N cars running their control stage,
// driving step and the physics step: fixture cars standing and driving in
// circles; and the shipped car templates (every component, AI on) racing round
// the test oval, beside the bare Bullet work such a step needs: the same ray
// tests on the same world and one step of an equivalent plain Bullet world.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bare_bullet_world.h"
#include "car/template_scene.h"
#include "platform/physics/mesh_collider.h"
#include "platform/route/waypoint_circuit.h"
#include "race/track/track_builder.h"
#include "platform/track/track_layout.h"

namespace {

using namespace car_test;

void runCars(benchmark::State& state, bool drive) {
    CarScene s;
    s.addGround();
    const int n = static_cast<int>(state.range(0));
    std::vector<CarController*> cars;
    for (int i = 0; i < n; ++i) {
        CarSpec spec;
        spec.position = {0.5f * static_cast<float>(i % 8), 0.1f, 0.6f * static_cast<float>(i / 8)};
        spec.playerNumber = i + 1;
        cars.push_back(s.addCar(spec).car);
    }
    s.steps(50);
    for (CarController* c : cars) {
        c->b_btn_Acce = drive;
        c->b_btn_Right = drive;
    }
    for (auto _ : state) s.steps(1);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_CarsStanding(benchmark::State& state) { runCars(state, false); }
void BM_CarsDrivingInCircles(benchmark::State& state) { runCars(state, true); }

BENCHMARK(BM_CarsStanding)->Arg(1)->Arg(4)->Arg(8)->Arg(16);
BENCHMARK(BM_CarsDrivingInCircles)->Arg(1)->Arg(4)->Arg(8)->Arg(16);

// ---- templates on a track ----

// The kinds of ray test an AI template car makes in a step: four wheel rays and
// four slope probes, five skid-mark ground rays, the nose probe, up to five
// obstacle rays and two flank rays. The bare side makes as many tests as the
// engine counted, in this mix.
struct RayKind {
    int count;
    float length;  // units
    enum Dir { Down, Forward, Side } dir;
};
constexpr RayKind kCarRays[] = {{4, 0.2f, RayKind::Down}, {4, 10, RayKind::Down}, {5, 0.11f, RayKind::Down},
                                {1, 0.2f, RayKind::Forward}, {5, 2, RayKind::Forward}, {2, 0.45f, RayKind::Side}};

class RaceTrack {
public:
    TemplateScene s;
    std::vector<CarController*> cars;

    explicit RaceTrack(int n) {
        Scene& scene = s.e.activeScene();
        vexa_game::buildTrack(s.e, scene, vexa::loadTrackLayout(assetsRoot() + "/tracks/test_oval.json"));
        const auto* route = s.e.find("Track_Path")->getComponent<vexa::WaypointCircuit>();
        for (int i = 0; i < n; ++i) {
            const int player = i + 1;
            if (!s.e.find(vexa_game::routeTargetName(player))) {  // the layout's grid has fewer slots
                GameObject& target = s.e.createObject(vexa_game::routeTargetName(player));
                s.e.createObject(vexa_game::routeTargetName(player) + "_Part2")
                    .transform()
                    .setParent(&target.transform(), false);
            }
            const float at = route->length() * static_cast<float>(i) / static_cast<float>(n);
            const vexa::RoutePoint p = route->getRoutePoint(at);
            const Vector3 right = vexa::cross(Vector3::up(), p.direction).normalized();
            const float lane = i % 2 == 0 ? -0.5f : 0.5f;
            const float yaw = std::atan2(p.direction.x, p.direction.z) * vexa::mathf::kRad2Deg;
            CarController& c = s.addTemplateCar(i % 64, p.position + right * lane, yaw, 0, player);
            c.getComponent<vexa_game::CarAI>()->setEnabled(true);
            cars.push_back(&c);
        }
        s.steps(250);  // settle and get going
        const uint64_t before = s.physics.raycastCount();
        s.steps(50);
        raysPerStep = static_cast<int>((s.physics.raycastCount() - before + 25) / 50);
    }

    int raysPerStep = 0;  // what the engine casts in one step of these cars

    btDiscreteDynamicsWorld& bullet() const {
        return *static_cast<btDiscreteDynamicsWorld*>(s.physics.nativeWorld());
    }

    // The step's ray tests, written against Bullet, from the cars' current poses.
    int bareRays() const {
        int hits = 0, cast = 0;
        while (cast < raysPerStep) {
            for (const CarController* c : cars) {
                const Transform& t = c->transform();
                const Vector3 o = t.position() + t.up() * 0.06f;
                for (const RayKind& k : kCarRays) {
                    const Vector3 dir =
                        k.dir == RayKind::Down ? -t.up() : k.dir == RayKind::Forward ? t.forward() : t.right();
                    for (int r = 0; r < k.count && cast < raysPerStep; ++r, ++cast) {
                        const Vector3 from = o + t.right() * (0.02f * static_cast<float>(r) - 0.04f);
                        const Vector3 to = from + dir * k.length;
                        const btVector3 a(from.x, from.y, from.z), b(to.x, to.y, to.z);
                        btCollisionWorld::ClosestRayResultCallback cb(a, b);
                        bullet().rayTest(a, b, cb);
                        hits += cb.hasHit() ? 1 : 0;
                    }
                }
            }
        }
        return hits;
    }
};

// The track's static shapes and one compound body (box and two capsules, 10 kg) per car.
void addTrackAndCars(BareBulletWorld& bare, const RaceTrack& track) {
    for (const auto* mc : track.s.e.findObjectsOfType<MeshCollider>())
        if (mc->mesh) bare.addStaticMesh(*mc->mesh, &mc->transform());
    for (const auto* box : track.s.e.findObjectsOfType<BoxCollider>()) {
        if (box->isTrigger || box->attachedRigidbody()) continue;
        bare.addStaticBox(box->size * 0.5f, box->transform().position(), box->transform().rotation());
    }
    for (const CarController* c : track.cars) {
        auto car = std::make_unique<btCompoundShape>();
        btCollisionShape* body = bare.keep(std::make_unique<btBoxShape>(btVector3(0.065f, 0.03f, 0.14f)));
        btCollisionShape* capsule = bare.keep(std::make_unique<btCapsuleShapeX>(0.025f, 0.09f));
        car->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.04f, 0)), body);
        car->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.03f, 0.11f)), capsule);
        car->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.03f, -0.11f)), capsule);
        const Transform& t = c->transform();
        btRigidBody& rb = bare.addBody(std::move(car), 10, t.position(), t.rotation());
        const Vector3 v = c->rb->velocity();
        rb.setLinearVelocity(btVector3(v.x, v.y, v.z));
    }
}

// One step of the bare world, its cars held up by a force as the springs hold a car.
void stepHeldUp(BareBulletWorld& bare) {
    for (const auto& b : bare.bodies()) b->applyCentralForce(btVector3(0, 9.81f * 10, 0));
    bare.world().stepSimulation(0.02f, 0, 0.02f);
}

// One frame of N template cars racing (the whole engine frame: every component's
// fixed step, the physics step, the per-frame work), beside the bare Bullet work.
void BM_TemplateCarsRacing(benchmark::State& state) {
    RaceTrack track(static_cast<int>(state.range(0)));
    BareBulletWorld bare;
    addTrackAndCars(bare, track);
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, raysTime{}, stepTime{};
    int64_t frames = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        track.s.steps(1);
        auto mid = Clock::now();
        benchmark::DoNotOptimize(track.bareRays());
        auto rays = Clock::now();
        stepHeldUp(bare);
        auto end = Clock::now();
        oursTime += mid - start;
        raysTime += rays - mid;
        stepTime += end - rays;
        ++frames;
    }
    auto us = [frames](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(frames);
    };
    const double o = us(oursTime), b = us(raysTime) + us(stepTime);
    state.counters["ours_us"] = o;
    state.counters["bare_rays_us"] = us(raysTime);
    state.counters["bare_step_us"] = us(stepTime);
    state.counters["ratio"] = o / b;
    state.counters["rays"] = track.raysPerStep;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TemplateCarsRacing)->Arg(4)->Arg(20);

} // namespace
