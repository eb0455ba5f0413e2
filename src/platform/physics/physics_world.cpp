/*
 * Forwards the engine's fixed-step calls and the game's queries to Impl, which owns the
 * simulation. A step runs first and its events go out in a separate call afterwards. Queries build
 * their Bullet shape here and leave the search to Impl, while the layer matrix is edited here and
 * then handed over by a refresh.
 */
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/world_impl.h"

namespace vexa {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::attach(Engine& engine) {
    impl_->attachEngine(engine);
}

void PhysicsWorld::afterFixedUpdate(float dt) {
    impl_->step(dt);
}

void PhysicsWorld::afterFixedEvents() {
    impl_->dispatchEvents();
}

void PhysicsWorld::shutdown() {
    impl_->clear();
}

void PhysicsWorld::simulate(float dt) {
    impl_->step(dt);
    impl_->dispatchEvents();
}

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask) const {
    // Counted even when nothing is hit; raycasts_ is mutable so that const queries can do this.
    ++raycasts_;
    return impl_->raycast(origin, direction, maxDistance, layerMask, &hit, nullptr);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 int layerMask) const {
    std::vector<RaycastHit> hits;
    ++raycasts_;
    impl_->raycast(origin, direction, maxDistance, layerMask, nullptr, &hits);
    return hits;
}

std::vector<Collider*> PhysicsWorld::overlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                int layerMask, bool includeTriggers) const {
    // Negative extents count as positive, and flat ones get a tiny thickness so the box never has
    // a zero side.
    const btVector3 half(std::max(std::fabs(halfExtents.x), 1e-6f), std::max(std::fabs(halfExtents.y), 1e-6f),
                         std::max(std::fabs(halfExtents.z), 1e-6f));
    btBoxShape box(half);
    // Bullet takes the margin out of the box's inside, so it must stay below the smallest half
    // extent: 0.5 gives min(0.001, 0.1) = 0.001, but 0.002 gives 0.0004.
    box.setMargin(std::min(0.001f, 0.2f * half[half.minAxis()]));
    return impl_->overlap(box, center, orientation, layerMask, includeTriggers);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vector3 center, float radius, int layerMask,
                                                   bool includeTriggers) const {
    btSphereShape sphere(std::max(std::fabs(radius), 1e-6f));
    return impl_->overlap(sphere, center, Quaternion::identity(), layerMask, includeTriggers);
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    // An unchanged pair skips the refresh below.
    if (getIgnoreLayerCollision(a, b) == ignore) return;
    auto& m = impl_->collideMask;
    if (ignore) {
        // Both rows change so the matrix stays symmetric: ignoring 2 and 5 clears bit 5 of row 2
        // and bit 2 of row 5.
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    }
    impl_->refreshMatrix();
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    // Reading row a is enough, since both rows of a pair are changed together.
    return !((impl_->collideMask[static_cast<size_t>(a)] >> b) & 1u);
}

void PhysicsWorld::syncTransforms() {
    impl_->syncAll();
}

uint64_t PhysicsWorld::stateHash() const {
    return impl_->hash();
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}

void PhysicsWorld::setQueryObserver(std::function<void(const PhysicsQueryRecord&)> observer) {
    impl_->observer = std::move(observer);
}

void* PhysicsWorld::nativeWorld() const {
    return impl_->world;
}

uint64_t PhysicsWorld::staticPlacementCount() const {
    return impl_->staticPlacements;
}

} // namespace vexa
