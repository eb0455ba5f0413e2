#pragma once
// A race's physics work as Bullet saw it, and a plain Bullet world that does it again: the
// race's shapes where the race had them and, per step, the race's body states, its ray tests
// and overlaps as they went to Bullet, the continuous-collision sweeps and the step. Rays go
// through the plain-Bullet ray routine the engine uses (platform/physics/bt_ray_scene.h). What a
// replay costs is what Bullet alone needs for the race; the rest of the race is our overhead.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/bt_ray_scene.h"
#include "platform/physics/physics_world.h"

namespace vexa_bench {

// What one collision object of the race's world was when recording began.
struct RecordedObject {
    const btCollisionShape* shape = nullptr; // the replay's own copy
    btTransform pose;
    int flags = 0;
    int activation = 0;
    int group = 0; // the object's layer bits, as the engine keeps them in its broadphase proxy
    float friction = 0.5f, restitution = 0, rollingFriction = 0, spinningFriction = 0;
    bool rigid = false;
    float inverseMass = 0;
    btVector3 inverseInertia{0, 0, 0};
    float linearSleep = 0, angularSleep = 0;
    float ccdThreshold = 0, ccdRadius = 0;
};

// What moves between steps: the pose and velocities of one non-static object, entering the step.
struct RecordedState {
    uint32_t object = 0;
    btTransform pose;
    btVector3 velocity, spin;
};

struct RecordedStep {
    std::vector<vexa::PhysicsQueryRecord> queries; // made since the step before, in order
    std::vector<RecordedState> states;
};

// Records from the first call of start() to the end of the race; the engine's world must outlive it.
class PhysicsRecorder {
public:
    PhysicsRecorder() = default;
    PhysicsRecorder(const PhysicsRecorder&) = delete;
    PhysicsRecorder& operator=(const PhysicsRecorder&) = delete;
    ~PhysicsRecorder();

    void start(vexa::PhysicsWorld& world);
    void stop();
    bool started() const { return world_ != nullptr; }

    std::vector<RecordedObject> objects;
    std::vector<RecordedStep> steps;
    std::array<uint32_t, 32> collideMask{}; // bit j of entry i: layer i meets layer j
    btContactSolverInfo solverInfo;
    bool continuous = true;
    float allowedCcdPenetration = 0;
    float step = 0.02f;
    std::vector<std::unique_ptr<btCollisionShape>> shapes; // copies, children after their compounds
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;

private:
    static void preTick(btDynamicsWorld* world, btScalar dt);
    void recordStates();

    vexa::PhysicsWorld* world_ = nullptr;
    btDiscreteDynamicsWorld* native_ = nullptr;
    // The engine's objects by recorded index, with their broadphase proxies' ids: Bullet never
    // gives an id twice, so an object made later at a freed object's address is not taken for it.
    std::vector<const btCollisionObject*> sources_;
    std::vector<int> proxyIds_;
    std::vector<vexa::PhysicsQueryRecord> pending_;
};

// Plain Bullet doing a recording's work again. Its shapes belong to the recording.
class BulletReplay {
public:
    explicit BulletReplay(const PhysicsRecorder& recording);
    ~BulletReplay();
    BulletReplay(const BulletReplay&) = delete;
    BulletReplay& operator=(const BulletReplay&) = delete;

    // Every recorded step; returns the number of ray and overlap hits, so none is optimised away.
    uint64_t run();

private:
    void applyStates(const RecordedStep& step);
    uint64_t query(const vexa::PhysicsQueryRecord& q);
    void sweep();

    const PhysicsRecorder& rec_;
    btDefaultCollisionConfiguration config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_; // by recorded index
    vexa::physics_detail::RayScene rays_; // built at the first ray, as the engine's
};

} // namespace vexa_bench
