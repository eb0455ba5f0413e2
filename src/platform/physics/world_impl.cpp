/*
 * Sets up the Bullet world and registers colliders and bodies in it, tying each component to a
 * record. A solid collider under a body becomes a child of that body's compound; a trigger or a
 * collider without a body gets its own collision object. Placing and unplacing are the two halves
 * that adding, removing and changing owners are built from, with rebuildBody refreshing the
 * compound afterwards. Bullet objects point to tags inside the records, so they leave the world
 * before their record is freed. Exit events from removals go out last, when the bookkeeping is
 * finished.
 */
#include "platform/physics/world_impl.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/bt_convert.h"
#include "platform/physics/bt_ray_scene.h"
#include "platform/physics/rigidbody.h"

namespace vexa {

using namespace physics_detail;

namespace {

// Looks up the matrix row of each layer set in a: for a = 0b101, rows 0 and 2 are tested against
// b. A body can carry several layers, and one match is enough. Only a's rows are read, so the
// order of arguments is irrelevant only with a symmetric matrix.
bool layersMeet(const std::array<uint32_t, kLayerCount>& matrix, uint32_t a, uint32_t b) {
    for (int i = 0; i < kLayerCount; ++i)
        if ((a >> i) & 1u)
            if (matrix[static_cast<size_t>(i)] & b) return true;
    return false;
}

// Static colliders (no body), triggers and kinematic bodies do not count.
bool isDynamic(const ObjectTag& t) {
    return t.body && !t.trigger && !t.body->rb->isKinematic();
}

// Decides which pairs of objects Bullet looks at: a body is involved, the
// layers may meet, and something can actually happen between them.
class LayerFilter : public btOverlapFilterCallback {
public:
    // Keeps a reference, so later changes to the matrix are seen without a new filter, and the
    // matrix has to outlive it.
    explicit LayerFilter(const std::array<uint32_t, kLayerCount>& matrix) : matrix_(matrix) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const auto* t0 = o0 ? static_cast<const ObjectTag*>(o0->getUserPointer()) : nullptr;
        const auto* t1 = o1 ? static_cast<const ObjectTag*>(o1->getUserPointer()) : nullptr;
        // An object without a tag gets Bullet's ordinary group and mask test.
        if (!t0 || !t1)
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
        if (!t0->body && !t1->body) return false; // static against static
        // Two null bodies were handled above, so equality here means one shared body.
        if (t0->body == t1->body) return false;   // a body and its own triggers
        // Solid pairs need a dynamic side, as two kinematic bodies cannot push each other; a
        // trigger can report an overlap without one.
        if (!t0->trigger && !t1->trigger && !isDynamic(*t0) && !isDynamic(*t1)) return false;
        return layersMeet(matrix_, t0->layerBits, t1->layerBits);
    }

private:
    const std::array<uint32_t, kLayerCount>& matrix_;
};

constexpr int kMask = btBroadphaseProxy::AllFilter;

// Our pair filter and query callbacks read the object tags; the proxy's group carries the
// layer bits as well, for plain Bullet code looking at the same world.
int groupOf(const btCollisionObject* object) {
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    return tag ? static_cast<int>(tag->layerBits) : btBroadphaseProxy::DefaultFilter;
}

} // namespace

// Creates the parts before the world that uses them, the ray scene included. At the start every
// layer meets every other.
PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    collideMask.fill(0xffffffffu);
    // Pools sized for a game world rather than Bullet's 4096 of each (4.4 MiB, every page written
    // at start): a 20-car race on the busiest circuit holds about 260 contact manifolds at once.
    // Past a pool's end Bullet allocates one by one.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    configuration = new btDefaultCollisionConfiguration(pools);
    // Several contact points per pair at once: a small box sliding over big
    // triangles otherwise rests on one fresh point a step and sinks through.
    configuration->setConvexConvexMultipointIterations();
    configuration->setPlaneConvexMultipointIterations();
    dispatcher = new btCollisionDispatcher(configuration);
    broadphase = new btDbvtBroadphase();
    solver = new btSequentialImpulseConstraintSolver();
    rays = std::make_unique<RayScene>();
    world = makeDynamicsWorld(dispatcher, broadphase, solver, configuration, *rays);
    // Gravity and drag are applied to the velocities before each step, the way game code expects.
    world->setGravity(btVector3(0, 0, 0));
    // Bullet then skips the bounds of inactive objects in a step, so code that moves an object by
    // hand calls updateSingleAabb itself.
    world->setForceUpdateAllAabbs(false);
    filter = new LayerFilter(collideMask);
    world->getPairCache()->setOverlapFilterCallback(filter);
    btContactSolverInfo& info = world->getSolverInfo();
    info.m_splitImpulsePenetrationThreshold = -0.004f; // small objects: the default suits metre-sized ones
}

// Records go first because removing their objects needs a live world; then the world goes before
// the filter, solver, broadphase, dispatcher and configuration it uses.
PhysicsWorld::Impl::~Impl() {
    clear();
    delete world;
    delete filter;
    delete solver;
    delete broadphase;
    delete dispatcher;
    delete configuration;
}

void PhysicsWorld::Impl::attachEngine(Engine& e) {
    engine = &e;
    // Pick up whatever was enabled before the world existed.
    for (Rigidbody* rb : e.findObjectsOfType<Rigidbody>())
        if (rb->isActiveAndEnabled()) addBody(*rb);
    for (Collider* c : e.findObjectsOfType<Collider>())
        if (c->isActiveAndEnabled()) addCollider(*c);
}

// Takes everything out without sending events: queued ones are discarded and current pairs get no
// exit. The components' pointers are reset so they can be added again.
void PhysicsWorld::Impl::clear() {
    pendingRemovalExits.clear();
    pendingTriggerEnters.clear();
    pendingTriggerExits.clear();
    pendingCollisions.clear();
    triggerPairs.clear();
    contactKeys.clear();
    for (auto& rec : colliders) {
        if (rec->object) {
            world->removeCollisionObject(rec->object);
            delete rec->object;
            rec->object = nullptr;
        }
        freeShape(*rec);
        rec->collider->record_ = nullptr;
        rec->collider->world_ = nullptr;
    }
    colliders.clear();
    for (auto& body : bodies) {
        world->removeRigidBody(body->body);
        delete body->body;
        delete body->compound;
        body->rb->record_ = nullptr;
        body->rb->world_ = nullptr;
    }
    bodies.clear();
    unsettled.clear();
    unsettledBodies.clear();
}

// True if the collider still has the registration with this id. Accepts null; a collider removed
// and added again fails, because addCollider gives out a fresh id.
bool PhysicsWorld::Impl::isRegistered(const Collider* c, uint32_t id) {
    return c && c->record_ && c->record_->id == id;
}

// Nearest registered body on the collider's object or above it. A Rigidbody without a record is
// passed over, so the collider goes to the next one up. exclude lets removeBody skip the body that
// is leaving while its record still exists.
BodyRecord* PhysicsWorld::Impl::findBodyFor(const Collider& c, const Rigidbody* exclude) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        Rigidbody* rb = t->gameObject().getComponent<Rigidbody>();
        if (rb && rb != exclude && rb->record_ && rb->world_ == &owner) return rb->record_;
    }
    return nullptr;
}

// ---- colliders ----

void PhysicsWorld::Impl::addCollider(Collider& c) {
    if (c.record_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &c;
    rec->id = nextId++;
    rec->trigger = c.isTrigger;
    rec->layer = c.gameObject().layer();
    rec->center = c.center;
    rec->spec = c.describeShape();
    rec->scale = c.transform().lossyScale();
    // The record lives on the heap, so this reference and the pointers to it stay valid when the
    // vector grows.
    ColliderRecord& r = *rec;
    colliders.push_back(std::move(rec));
    c.record_ = &r;
    c.world_ = &owner;
    buildShape(r);
    placeCollider(r, findBodyFor(c, nullptr), true);
    unsettled.push_back(&r);
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
    dropCollider(c);
    // Sent after the record is gone, so callbacks meet a finished removal and may add or remove
    // colliders themselves.
    flushRemovalExits();
}

// Removal without sending the queued exits, so removeBody can drop several colliders before any
// callback runs.
void PhysicsWorld::Impl::dropCollider(Collider& c) {
    ColliderRecord* rec = c.record_;
    if (!rec) return;
    dropPairs(*rec);
    // Before freeShape, because the collision object or the compound still refers to the shape.
    unplaceCollider(*rec, true);
    freeShape(*rec);
    std::erase(unsettled, rec);
    c.record_ = nullptr;
    c.world_ = nullptr;
    // Frees the record, so this comes last, after the other references to it have been cleared.
    std::erase_if(colliders, [&](const auto& p) { return p.get() == rec; });
}

// Puts a record in one of three places: solid under a body (a child of the compound), trigger
// under a body (an object that follows it), or no body (a static object). With rebuild false the
// caller must run rebuildBody afterwards, which saves repeated work when adding several.
void PhysicsWorld::Impl::placeCollider(ColliderRecord& rec, BodyRecord* body, bool rebuild) {
    rec.body = body;
    rec.tag = ObjectTag{body, &rec, 1u << rec.layer, rec.trigger};
    if (body && !rec.trigger) {
        // Solid parts are reached through the body's tag, so this one does not name a collider.
        rec.tag.collider = nullptr;
        body->shapes.push_back(&rec);
        if (rebuild) rebuildBody(*body);
        return;
    }
    // The collider stays registered, but with nothing in the world until it has a shape.
    if (!rec.shape) return;
    rec.object = new btCollisionObject();
    rec.object->setCollisionShape(rec.shape);
    rec.object->setUserPointer(&rec.tag);
    // Contacts are still found for a trigger, but the solver does not act on them.
    int flags = rec.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (body) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rec.object->setCollisionFlags(flags);
        // Kept awake because Bullet skips a pair when both sides are inactive, and the trigger
        // would miss a sleeping body.
        rec.object->forceActivationState(DISABLE_DEACTIVATION);
        body->triggers.push_back(&rec);
        readPoseInBody(rec, *body);
        world->addCollisionObject(rec.object, groupOf(rec.object), kMask);
        // After adding, since placeFollowers refreshes the bounds through the proxy. The static
        // case below is placed first and gets its bounds on entry.
        placeFollowers(*body);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        rec.object->setCollisionFlags(flags);
        rec.object->forceActivationState(ISLAND_SLEEPING);
        placeStatic(rec);
        world->addCollisionObject(rec.object, groupOf(rec.object), kMask);
    }
}

// Undoes placeCollider for any of the three cases but keeps the shape, so the record can be placed
// again. With rebuild false the body's compound still holds the child until it is rebuilt or
// deleted.
void PhysicsWorld::Impl::unplaceCollider(ColliderRecord& rec, bool rebuild) {
    if (rec.object) {
        world->removeCollisionObject(rec.object);
        delete rec.object;
        rec.object = nullptr;
    }
    if (BodyRecord* body = rec.body) {
        std::erase(body->triggers, &rec);
        const auto before = body->shapes.size();
        std::erase(body->shapes, &rec);
        // A shorter list means the collider was a solid part; losing a trigger leaves the compound
        // as it was.
        if (rebuild && body->shapes.size() != before) rebuildBody(*body);
    }
    rec.body = nullptr;
    rec.childIndex = -1;
}

void PhysicsWorld::Impl::readdObject(btCollisionObject* object) {
    // A fresh proxy makes Bullet look at the object's pairs again (filter changes).
    if (!object) return;
    // Rigid bodies are also kept in a list of their own in the world, so they need their own
    // remove and add calls.
    if (auto* rb = btRigidBody::upcast(object)) {
        world->removeRigidBody(rb);
        world->addRigidBody(rb, groupOf(rb), kMask);
    } else {
        world->removeCollisionObject(object);
        world->addCollisionObject(object, groupOf(object), kMask);
    }
}

// For use after collideMask changes: pairs that already overlap would otherwise keep the old
// decision. Solid colliders under a body have no object and are skipped.
void PhysicsWorld::Impl::refreshMatrix() {
    for (auto& body : bodies) readdObject(body->body);
    for (auto& rec : colliders) readdObject(rec->object);
}

// ---- bodies ----

void PhysicsWorld::Impl::addBody(Rigidbody& rb) {
    if (rb.record_) return;
    auto rec = std::make_unique<BodyRecord>();
    BodyRecord& body = *rec;
    body.rb = &rb;
    body.id = nextId++;
    body.tag.body = &body;
    body.compound = new btCompoundShape(false, 0);
    // Provisional mass and inertia; rebuildBody below sets the real ones through
    // applyMassProperties.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, body.compound, btVector3(1, 1, 1));
    body.body = new btRigidBody(info);
    body.body->setUserPointer(&body.tag);
    // A body counts as resting below 0.01 units/s and 0.05 rad/s; this matters only where
    // applyActivation allows sleep.
    body.body->setSleepingThresholds(0.01f, 0.05f);
    const Transform& t = rb.transform();
    body.lastPosition = t.position();
    body.lastRotation = t.rotation();
    body.lastScale = t.lossyScale();
    // The pose set next has to use this same centre, as rebuildBody works the object's pose out
    // from the two.
    body.com = rb.customCenterOfMass_ ? rb.centerOfMass_ : Vector3{};
    body.body->setCenterOfMassTransform(
        btTransform(toBt<btQuaternion>(body.lastRotation),
                    toBt<btVector3>(body.lastPosition + body.lastRotation * body.com)));
    if (rb.kinematic_) {
        body.body->setCollisionFlags(body.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        body.body->setLinearVelocity(toBt<btVector3>(rb.velocity_));
        body.body->setAngularVelocity(toBt<btVector3>(rb.angularVelocity_));
    }
    bodies.push_back(std::move(rec));
    rb.record_ = &body;
    rb.world_ = &owner;

    // Colliders already in the world below this object now belong to it.
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>()) {
        ColliderRecord* cr = c->record_;
        // Skips colliders that have a nearer body of their own, so nested bodies keep theirs.
        if (!cr || c->world_ != &owner || findBodyFor(*c, nullptr) != &body || cr->body == &body) continue;
        if (!cr->body) syncCollider(*cr); // fields set since it was added count from the start
        // Rebuilds the former body at once, so it stops colliding with the part it lost; the new
        // body is rebuilt once after the loop.
        unplaceCollider(*cr, true);
        placeCollider(*cr, &body, false);
    }
    // Before entering the world, because this sets the layer bits groupOf reads and the mass
    // Bullet looks at when a body is added.
    rebuildBody(body);
    world->addRigidBody(body.body, groupOf(body.body), kMask);
    body.body->setGravity(btVector3(0, 0, 0));
    applyActivation(body);
    placeFollowers(body);
    unsettledBodies.push_back(&body);
}

// Saves the velocities on the component, for when the body is added again, then drops its
// colliders or hands them to the next body up, or to the static world if there is none.
void PhysicsWorld::Impl::removeBody(Rigidbody& rb) {
    BodyRecord* body = rb.record_;
    if (!body) return;
    if (!rb.kinematic_) {
        rb.velocity_ = fromBt(body->body->getLinearVelocity());
        rb.angularVelocity_ = fromBt(body->body->getAngularVelocity());
    }
    world->removeRigidBody(body->body);
    // A copy, because unplaceCollider erases from both lists.
    std::vector<ColliderRecord*> members = body->shapes;
    members.insert(members.end(), body->triggers.begin(), body->triggers.end());
    // When the whole object goes (deactivated or destroyed), so do its colliders: drop them now.
    const GameObject& o = rb.gameObject();
    const bool subtreeGoes = o.isDestroyed() || !o.activeInHierarchy();
    // All are detached first, without rebuilding a body that is about to be deleted; the second
    // loop then finds each a new place.
    for (ColliderRecord* rec : members) unplaceCollider(*rec, false);
    for (ColliderRecord* rec : members) {
        if (subtreeGoes)
            dropCollider(*rec->collider);
        else
            placeCollider(*rec, findBodyFor(*rec->collider, &rb), true);
    }
    delete body->body;
    delete body->compound;
    // Has to happen before the record is freed below, or the list would keep a dangling pointer.
    std::erase(unsettledBodies, body);
    rb.record_ = nullptr;
    rb.world_ = nullptr;
    std::erase_if(bodies, [&](const auto& p) { return p.get() == body; });
    flushRemovalExits();
}

// Switches a registered body between kinematic and dynamic. The mass and activation helpers read
// rb.kinematic_, not the parameter, so the field must already hold the new value.
void PhysicsWorld::Impl::setKinematic(Rigidbody& rb, bool kinematic) {
    BodyRecord* body = rb.record_;
    if (!body) return;
    btRigidBody* b = body->body;
    // Out of the world while flags and mass change: Bullet sorts a body as static or not when it
    // is added, and the pair filter decides anew for the new proxy.
    world->removeRigidBody(b);
    if (kinematic) {
        rb.velocity_ = fromBt(b->getLinearVelocity());
        rb.angularVelocity_ = fromBt(b->getAngularVelocity());
        b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        // Without a gap between the two transforms, the first kinematic step does not derive a
        // speed from leftover interpolation.
        b->setInterpolationWorldTransform(b->getWorldTransform());
    } else {
        b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // A move still waiting from the kinematic phase must not act on a dynamic body.
        body->hasMoveTarget = false;
    }
    applyMassProperties(*body);
    if (!kinematic) {
        b->setLinearVelocity(toBt<btVector3>(rb.velocity_));
        b->setAngularVelocity(toBt<btVector3>(rb.angularVelocity_));
    }
    world->addRigidBody(b, groupOf(b), kMask);
    b->setGravity(btVector3(0, 0, 0));
    applyActivation(*body);
}

// Kinematic bodies stay awake whatever neverSleep says. The state is forced because Bullet's plain
// setter ignores changes once deactivation is disabled, and the body could then not be allowed to
// sleep again.
void PhysicsWorld::Impl::applyActivation(BodyRecord& body) {
    btRigidBody* b = body.body;
    body.appliedNeverSleep = body.rb->neverSleep;
    if (body.rb->kinematic_ || body.rb->neverSleep)
        b->forceActivationState(DISABLE_DEACTIVATION);
    else
        b->forceActivationState(ACTIVE_TAG);
}

} // namespace vexa
