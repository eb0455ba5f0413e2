#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/mathf.h"
#include "platform/core/quaternion.h"
#include "platform/core/vector.h"
#include "platform/physics/layers.h"
#include "platform/physics/raycast_hit.h"

namespace vexa {

class Collider;
class Rigidbody;
struct Collision;

// One query as it went to Bullet, for benchmarks that replay a race's physics work.
struct PhysicsQueryRecord {
    enum class Kind { Ray, RayAll, Box, Sphere };
    Kind kind = Kind::Ray;
    Vector3 from, to;     // ray: its ends as cast
    Vector3 center;       // box and sphere
    Quaternion orientation;
    Vector3 halfExtents;  // box, as its Bullet shape got them
    float margin = 0;     // box
    float radius = 0;     // sphere
    int layerMask = 0;
    bool includeTriggers = false;
};

// The engine's one physics world: every collider and body of the persistent
// set and of the active scene. Add it with engine.addModule; components find
// it with findModule<PhysicsWorld>(). Each fixed step moves the world by
// exactly that step, then reports collisions and triggers.
//
// Moved transforms are picked up before every step and, at most once per
// engine pass (each fixed pass, frame pass, ...), before a query. Static
// colliders are looked at once per fixed pass: at its first query, or before
// its step when it made none; so a static collider changed in a fixed pass
// after its first query takes part from the next pass on. Call
// syncTransforms() to make a query see a transform moved in the same pass;
// changes made through Rigidbody apply at once.
class PhysicsWorld : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector3 gravity{0, -9.81f, 0}; // units/s²
    int solverIterations = 10;

    // Closest hit along the ray, up to maxDistance units from the origin.
    // Triggers, switched off colliders and inactive objects are never hit, nor
    // a convex collider that contains the origin.
    bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = mathf::kInfinity,
                 int layerMask = kDefaultRaycastLayers) const;
    // Every collider hit (the nearest hit of each), nearest first.
    std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction,
                                       float maxDistance = mathf::kInfinity,
                                       int layerMask = kDefaultRaycastLayers) const;
    // Colliders overlapping the volume, each once, in a fixed order.
    std::vector<Collider*> overlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = {},
                                      int layerMask = kAllLayers, bool includeTriggers = true) const;
    std::vector<Collider*> overlapSphere(Vector3 center, float radius, int layerMask = kAllLayers,
                                         bool includeTriggers = true) const;

    // Layer collision matrix: ignored pairs neither touch nor trigger.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool getIgnoreLayerCollision(int a, int b) const;

    // Pushes moved, rescaled, re-layered or reshaped colliders into the world.
    void syncTransforms();
    // Hash of every body's pose and velocities, bit for bit.
    uint64_t stateHash() const;
    // One step of dt seconds, then its events; what a fixed step does.
    void simulate(float dt);
    int bodyCount() const;
    int colliderCount() const;

    // The btDiscreteDynamicsWorld*, for benchmarks that compare with bare Bullet.
    void* nativeWorld() const;
    // Ray casts made so far (raycast and raycastAll), for benchmarks that repeat the same work.
    uint64_t raycastCount() const { return raycasts_; }
    // Poses of static colliders written to Bullet so far: each one as it joins the world and
    // again only when it moved. For benchmarks.
    uint64_t staticPlacementCount() const;
    // Hears every ray test and overlap as it goes to Bullet; nullptr stops it. Each Bullet
    // object's broadphase filter group holds its layer bits, so plain Bullet can filter alike.
    void setQueryObserver(std::function<void(const PhysicsQueryRecord&)> observer);

    void attach(Engine& engine) override;
    void afterFixedUpdate(float dt) override;
    void afterFixedEvents() override;
    void shutdown() override;

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    std::unique_ptr<Impl> impl_;
    mutable uint64_t raycasts_ = 0;
};

} // namespace vexa
