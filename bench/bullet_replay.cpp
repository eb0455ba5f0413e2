/*
 * Records what a running physics world gives Bullet and does the same work again in a bare Bullet
 * world. start() copies the objects and settings and hooks into the world; from then on each tick
 * stores the queries made since the last one and the states of the moving objects. BulletReplay
 * builds its objects from that recording, in the same order, so a recorded index finds its object
 * directly. run() then repeats, for each step, the queries, the states, the sweeps and the
 * simulation step. The replay uses the recorder's shapes and layer matrix in place, so the
 * recorder must outlive it.
 */
#include "bullet_replay.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <unordered_map>


namespace vexa_bench {

namespace {

btVector3 bt(vexa::Vector3 v) {
    return {v.x, v.y, v.z};
}

// Both arguments are sets of layer bits. With a = 4 (layer 2) and b = 8 (layer 3), row 2 of the
// matrix is tested against 8. Only the rows of a's layers are read, so the order of a and b makes
// no difference only while the matrix is symmetric.
bool layersMeet(const std::array<uint32_t, 32>& matrix, uint32_t a, uint32_t b) {
    for (int i = 0; i < 32; ++i)
        if (((a >> i) & 1u) && (matrix[static_cast<size_t>(i)] & b)) return true;
    return false;
}

// Copies every part of the source into one mesh with 32-bit indices and three-component vertices.
// The recorder owns the result, because the shape built on it keeps only a pointer.
btTriangleMesh* copyTriangles(const btStridingMeshInterface& from, PhysicsRecorder& r) {
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    for (int part = 0; part < from.getNumSubParts(); ++part) {
        const unsigned char* vertices = nullptr;
        const unsigned char* indices = nullptr;
        int vertexCount = 0, vertexStride = 0, indexStride = 0, faces = 0;
        PHY_ScalarType vertexType{}, indexType{};
        from.getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, vertexStride, &indices,
                                              indexStride, faces, indexType, part);
        // Strides count bytes, so the offset is added before the cast: vertex 2 with a stride of
        // 16 starts at byte 32.
        auto vertex = [&](int k) {
            if (vertexType == PHY_DOUBLE) {
                const auto* v = reinterpret_cast<const double*>(vertices + k * vertexStride);
                return btVector3(static_cast<btScalar>(v[0]), static_cast<btScalar>(v[1]),
                                 static_cast<btScalar>(v[2]));
            }
            const auto* v = reinterpret_cast<const float*>(vertices + k * vertexStride);
            return btVector3(v[0], v[1], v[2]);
        };
        // The face is found by byte stride and the corner by index size: with 16-bit indices and a
        // stride of 6, corner 1 of face 2 lies at byte 12 + 2 = 14.
        auto index = [&](int face, int corner) {
            const unsigned char* at = indices + face * indexStride;
            if (indexType == PHY_SHORT) return static_cast<int>(reinterpret_cast<const uint16_t*>(at)[corner]);
            if (indexType == PHY_UCHAR) return static_cast<int>(at[corner]);
            return reinterpret_cast<const int*>(at)[corner];
        };
        // The last argument turns off the merging of equal vertices, which searches all earlier
        // vertices for each new one and would be very slow on a large mesh.
        for (int f = 0; f < faces; ++f)
            mesh->addTriangle(vertex(index(f, 0)), vertex(index(f, 1)), vertex(index(f, 2)), false);
        from.unLockReadOnlyVertexBase(part);
    }
    r.meshes.push_back(std::move(mesh));
    return r.meshes.back().get();
}

// A copy of a shape the engine made, or null for a kind the race never uses.
btCollisionShape* copyShape(const btCollisionShape* s, PhysicsRecorder& r) {
    if (!s) return nullptr;
    std::unique_ptr<btCollisionShape> copy;
    switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const auto& box = static_cast<const btBoxShape&>(*s);
        // The constructor expects the outer size and takes the margin off inside. setMargin then
        // keeps that outer size: for a half extent of 1, a margin of 0.04 leaves a core of 0.96,
        // and a change to 0.01 makes it 0.99.
        copy = std::make_unique<btBoxShape>(box.getHalfExtentsWithMargin());
        copy->setMargin(box.getMargin());
        break;
    }
    case SPHERE_SHAPE_PROXYTYPE:
        copy = std::make_unique<btSphereShape>(static_cast<const btSphereShape&>(*s).getRadius());
        break;
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& c = static_cast<const btCapsuleShape&>(*s);
        // Bullet's capsule height is the distance between the centres of the end caps: half height
        // 0.5 and radius 0.3 give 1 here, for a capsule 1.6 long.
        const btScalar height = 2 * c.getHalfHeight();
        if (c.getUpAxis() == 0) copy = std::make_unique<btCapsuleShapeX>(c.getRadius(), height);
        else if (c.getUpAxis() == 2) copy = std::make_unique<btCapsuleShapeZ>(c.getRadius(), height);
        else copy = std::make_unique<btCapsuleShape>(c.getRadius(), height);
        break;
    }
    case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
        const auto& m = static_cast<const btBvhTriangleMeshShape&>(*s);
        auto mesh = std::make_unique<btBvhTriangleMeshShape>(copyTriangles(*m.getMeshInterface(), r),
                                                             m.usesQuantizedAabbCompression(), true);
        // The copied vertices are the unscaled ones, so the scale has to be set on the copy too;
        // Bullet rebuilds the triangle tree when it differs from the current one.
        mesh->setLocalScaling(m.getLocalScaling());
        mesh->setMargin(m.getMargin());
        copy = std::move(mesh);
        break;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
        const auto& c = static_cast<const btCompoundShape&>(*s);
        auto compound = std::make_unique<btCompoundShape>(c.getDynamicAabbTree() != nullptr, c.getNumChildShapes());
        // Children are copied by the same function and owned by the recorder, as a compound does
        // not own them. A child of a kind that is not copied is left out and the rest of the
        // compound stays.
        for (int i = 0; i < c.getNumChildShapes(); ++i)
            if (btCollisionShape* child = copyShape(c.getChildShape(i), r))
                compound->addChildShape(c.getChildTransform(i), child);
        compound->setMargin(c.getMargin());
        copy = std::move(compound);
        break;
    }
    default:
        return nullptr;
    }
    r.shapes.push_back(std::move(copy));
    return r.shapes.back().get();
}

// The engine's pair rules in Bullet's terms: static objects never pair with each other, two
// objects that are neither dynamic nor triggers never pair, and layers must meet.
class LayerPairs : public btOverlapFilterCallback {
public:
    // Keeps a reference, so the matrix must live as long as the filter.
    explicit LayerPairs(const std::array<uint32_t, 32>& matrix) : matrix_(matrix) {}
    // Once installed, this replaces Bullet's own group and mask test. A solid kinematic object and
    // a static one are refused, since neither is dynamic, while a kinematic object and a trigger
    // go on to the layer test.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!o0 || !o1) return true;
        const bool static0 = o0->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT;
        const bool static1 = o1->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT;
        if (static0 && static1) return false;
        const bool dynamic0 = !o0->isStaticOrKinematicObject() && o0->hasContactResponse();
        const bool dynamic1 = !o1->isStaticOrKinematicObject() && o1->hasContactResponse();
        if (o0->hasContactResponse() && o1->hasContactResponse() && !dynamic0 && !dynamic1) return false;
        return layersMeet(matrix_, static_cast<uint32_t>(p0->m_collisionFilterGroup),
                          static_cast<uint32_t>(p1->m_collisionFilterGroup));
    }

private:
    const std::array<uint32_t, 32>& matrix_;
};

// An object counts if one of its layer bits is in the mask and it is solid, or triggers are asked
// for. With mask 5 (layers 0 and 2), an object on layer 1 has bit 2 and is passed over.
bool wanted(btBroadphaseProxy* proxy, int mask, bool triggers) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return (triggers || o->hasContactResponse()) && (proxy->m_collisionFilterGroup & mask);
}

// Base is Bullet's closest-hit or all-hits callback, so both kinds of ray share one filter.
// Triggers are never hit, and neither are triangles seen from behind.
template <class Base> class MaskedRay : public Base {
public:
    MaskedRay(const btVector3& from, const btVector3& to, int mask) : Base(from, to), mask_(mask) {
        this->m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return wanted(proxy, mask_, false); }

private:
    int mask_;
};

class MaskedOverlap : public btCollisionWorld::ContactResultCallback {
public:
    MaskedOverlap(int mask, bool triggers) : mask_(mask), triggers_(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return wanted(proxy, mask_, triggers_); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet can also report points that are close but still apart, with a positive distance.
        // What is counted is contact points, so one object can add several.
        if (cp.getDistance() <= 0) ++hits;
        return 0;
    }
    uint64_t hits = 0;

private:
    int mask_;
    bool triggers_;
};

// A sweep that passes over the moving body itself, which it would otherwise hit at its start, and
// over triggers. For the rest it asks the pair cache, and through it the LayerPairs filter, so it
// meets only what the body could collide with.
class SweepNotMe : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepNotMe(const btCollisionObject* me, const btVector3& from, const btVector3& to,
               btOverlappingPairCache& pairs)
        : ClosestConvexResultCallback(from, to), me_(me), pairs_(pairs) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != me_ && other->hasContactResponse() &&
               pairs_.needsBroadphaseCollision(proxy, const_cast<btCollisionObject*>(me_)->getBroadphaseHandle());
    }

private:
    const btCollisionObject* me_;
    btOverlappingPairCache& pairs_;
};

} // namespace

// ---- recording ----

PhysicsRecorder::~PhysicsRecorder() = default;

// Expects a fresh recorder, since objects are appended and mask bits only added. The hooks hold a
// pointer to this recorder, so stop() has to run before the recorder is destroyed.
void PhysicsRecorder::start(vexa::PhysicsWorld& world) {
    world_ = &world;
    native_ = static_cast<btDiscreteDynamicsWorld*>(world.nativeWorld());
    const btCollisionObjectArray& all = native_->getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        const btCollisionObject* o = all[i];
        RecordedObject r;
        r.shape = copyShape(o->getCollisionShape(), *this);
        // An object whose shape cannot be copied gets no index, so recorded indices can differ
        // from Bullet's: if entry 3 is left out, entry 4 is recorded as 3. objects, sources_ and
        // proxyIds_ grow together to share one index.
        if (!r.shape) continue;
        r.pose = o->getWorldTransform();
        r.flags = o->getCollisionFlags();
        r.activation = o->getActivationState();
        // The group comes from the broadphase proxy; an object without one is put on bit 0, and
        // its id below becomes -1.
        r.group = o->getBroadphaseHandle() ? o->getBroadphaseHandle()->m_collisionFilterGroup : 1;
        r.friction = o->getFriction();
        r.restitution = o->getRestitution();
        r.rollingFriction = o->getRollingFriction();
        r.spinningFriction = o->getSpinningFriction();
        if (const btRigidBody* b = btRigidBody::upcast(o)) {
            r.rigid = true;
            r.inverseMass = b->getInvMass();
            r.inverseInertia = b->getInvInertiaDiagLocal();
            r.linearSleep = b->getLinearSleepingThreshold();
            r.angularSleep = b->getAngularSleepingThreshold();
            r.ccdThreshold = b->getCcdMotionThreshold();
            r.ccdRadius = b->getCcdSweptSphereRadius();
        }
        objects.push_back(r);
        sources_.push_back(o);
        proxyIds_.push_back(o->getBroadphaseHandle() ? o->getBroadphaseHandle()->m_uniqueId : -1);
    }
    // Each pair that is not ignored sets bit b in row a: if layers 3 and 5 meet, row 3 gets 32 and
    // row 5 gets 8.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            if (!world.getIgnoreLayerCollision(a, b)) collideMask[static_cast<size_t>(a)] |= 1u << b;
    solverInfo = native_->getSolverInfo();
    continuous = native_->getDispatchInfo().m_useContinuous;
    allowedCcdPenetration = native_->getDispatchInfo().m_allowedCcdPenetration;
    world.setQueryObserver([this](const vexa::PhysicsQueryRecord& q) { pending_.push_back(q); });
    // The last argument asks for the call before each internal step, not after it. The recorder is
    // passed as the world's user info, where preTick finds it again.
    native_->setInternalTickCallback(&PhysicsRecorder::preTick, this, true);
}

// Does nothing when not recording, so it can be called twice. What was recorded stays; queries
// made after the last step are not part of any step and are not replayed.
void PhysicsRecorder::stop() {
    if (!world_) return;
    world_->setQueryObserver(nullptr);
    native_->setInternalTickCallback(nullptr, nullptr, true);
    world_ = nullptr;
    native_ = nullptr;
}

void PhysicsRecorder::preTick(btDynamicsWorld* world, btScalar dt) {
    auto* self = static_cast<PhysicsRecorder*>(world->getWorldUserInfo());
    // One length is kept for the whole recording, the latest one, and the replay uses it for every
    // step.
    self->step = dt;
    self->recordStates();
}

void PhysicsRecorder::recordStates() {
    // Objects the engine made, dropped or added again since recording began are left out.
    std::unordered_map<const btCollisionObject*, uint32_t> index;
    for (uint32_t i = 0; i < sources_.size(); ++i) index.emplace(sources_[i], i);
    RecordedStep s;
    // These queries were made before this step, so they are stored with it. The clear() leaves the
    // moved-from vector empty for the next step.
    s.queries = std::move(pending_);
    pending_.clear();
    const btCollisionObjectArray& all = native_->getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        const btCollisionObject* o = all[i];
        if (o->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT) continue;
        auto it = index.find(o);
        // An object skipped here has no state in this step, and the replay then leaves its copy as
        // it is.
        if (it == index.end() || !o->getBroadphaseHandle() ||
            o->getBroadphaseHandle()->m_uniqueId != proxyIds_[it->second])
            continue;
        RecordedState st{it->second, o->getWorldTransform(), btVector3(0, 0, 0), btVector3(0, 0, 0)};
        if (const btRigidBody* b = btRigidBody::upcast(o)) {
            st.velocity = b->getLinearVelocity();
            st.spin = b->getAngularVelocity();
        }
        s.states.push_back(st);
    }
    steps.push_back(std::move(s));
}

// ---- replaying ----

BulletReplay::BulletReplay(const PhysicsRecorder& recording) : rec_(recording) {
    // As the engine's world: several contact points per pair at once.
    config_.setConvexConvexMultipointIterations();
    config_.setPlaneConvexMultipointIterations();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(&config_);
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), &broadphase_, &solver_, &config_);
    world_->setGravity(btVector3(0, 0, 0)); // the recorded velocities hold gravity already
    world_->setForceUpdateAllAabbs(false);
    world_->getSolverInfo() = rec_.solverInfo;
    world_->getDispatchInfo().m_useContinuous = rec_.continuous;
    world_->getDispatchInfo().m_allowedCcdPenetration = rec_.allowedCcdPenetration;
    // Set before any object is added, because Bullet looks for pairs as soon as an object enters
    // the broadphase, and pairs accepted by then would stay.
    filter_ = std::make_unique<LayerPairs>(rec_.collideMask);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    for (const RecordedObject& r : rec_.objects) {
        std::unique_ptr<btCollisionObject> o;
        auto* shape = const_cast<btCollisionShape*>(r.shape);
        if (r.rigid) {
            // Bullet takes mass and inertia and inverts them itself, so the recorded inverses are
            // turned back: 0.001 becomes a mass of 1000. Zero stays zero, which Bullet reads as
            // immovable, or as no turning about that axis.
            const btScalar mass = r.inverseMass > 0 ? 1 / r.inverseMass : 0;
            auto inverse = [](btScalar x) { return x > 0 ? 1 / x : 0; };
            const btVector3 inertia(inverse(r.inverseInertia.x()), inverse(r.inverseInertia.y()),
                                    inverse(r.inverseInertia.z()));
            auto body = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
            body->setSleepingThresholds(r.linearSleep, r.angularSleep);
            body->setCcdMotionThreshold(r.ccdThreshold);
            body->setCcdSweptSphereRadius(r.ccdRadius);
            o = std::move(body);
        } else {
            o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
        }
        // The constructor sets the static flag from the mass alone, so the recorded flags go on
        // afterwards. Flags and pose must both be there before the object is added, since the pair
        // filter reads the flags and the bounding box comes from the pose.
        o->setCollisionFlags(r.flags);
        o->setWorldTransform(r.pose);
        o->setInterpolationWorldTransform(r.pose);
        o->setFriction(r.friction);
        o->setRestitution(r.restitution);
        o->setRollingFriction(r.rollingFriction);
        o->setSpinningFriction(r.spinningFriction);
        if (auto* body = btRigidBody::upcast(o.get())) {
            // The mask of -1 lets everything through; the LayerPairs filter decides alone.
            world_->addRigidBody(body, r.group, -1);
            body->setGravity(btVector3(0, 0, 0));
        } else {
            world_->addCollisionObject(o.get(), r.group, -1);
        }
        // Comes after the add, which puts static bodies to sleep. The forced form is used because
        // the plain setter does not change a body whose deactivation is disabled.
        o->forceActivationState(r.activation);
        objects_.push_back(std::move(o));
    }
}

// The objects are destroyed before the world, so they leave it here first. Their shapes stay with
// the recording.
BulletReplay::~BulletReplay() {
    for (auto& o : objects_) {
        if (auto* body = btRigidBody::upcast(o.get())) world_->removeRigidBody(body);
        else world_->removeCollisionObject(o.get());
    }
}

// Puts the recorded poses and velocities over whatever the replay's last step produced, so each
// step starts from the race's state and differences do not add up.
void BulletReplay::applyStates(const RecordedStep& step) {
    for (const RecordedState& s : step.states) {
        btCollisionObject& o = *objects_[s.object];
        o.setWorldTransform(s.pose);
        // setWorldTransform leaves the interpolation pose alone, which would otherwise still be
        // that of the step before.
        o.setInterpolationWorldTransform(s.pose);
        if (auto* body = btRigidBody::upcast(&o)) {
            body->setLinearVelocity(s.velocity);
            body->setAngularVelocity(s.spin);
        }
    }
}

// Returns 0 or 1 for a single ray, the number of hits for a ray through everything, and the number
// of touching contact points for an overlap. The sum is a sign of work done, not a count of
// objects.
uint64_t BulletReplay::query(const vexa::PhysicsQueryRecord& q) {
    using Kind = vexa::PhysicsQueryRecord::Kind;
    if (q.kind == Kind::Ray) {
        MaskedRay<btCollisionWorld::ClosestRayResultCallback> ray(bt(q.from), bt(q.to), q.layerMask);
        rays_.rayTest(*world_, bt(q.from), bt(q.to), ray, q.layerMask);
        return ray.hasHit() ? 1 : 0;
    }
    if (q.kind == Kind::RayAll) {
        MaskedRay<btCollisionWorld::AllHitsRayResultCallback> ray(bt(q.from), bt(q.to), q.layerMask);
        rays_.rayTest(*world_, bt(q.from), bt(q.to), ray, q.layerMask);
        return static_cast<uint64_t>(ray.m_collisionObjects.size());
    }
    btBoxShape box(bt(q.halfExtents));
    box.setMargin(q.margin);
    btSphereShape sphere(q.radius);
    // The probe is never added to the world; contactTest needs only its shape and pose. A kind
    // that is neither a ray nor a box is tested as a sphere.
    btCollisionObject probe;
    probe.setCollisionShape(q.kind == Kind::Box ? static_cast<btCollisionShape*>(&box) : &sphere);
    probe.setWorldTransform(btTransform(
        btQuaternion(q.orientation.x, q.orientation.y, q.orientation.z, q.orientation.w), bt(q.center)));
    MaskedOverlap overlap(q.layerMask, q.includeTriggers);
    world_->contactTest(&probe, overlap);
    return overlap.hits;
}

// The engine sweeps its compound bodies ahead of each step (Bullet sweeps only convex ones): the same sweeps.
void BulletReplay::sweep() {
    if (!rec_.continuous) return;
    for (auto& o : objects_) {
        auto* body = btRigidBody::upcast(o.get());
        // Leaves out bodies that are asleep or not dynamic, convex ones, and those with no motion
        // threshold set.
        if (!body || !body->isActive() || body->isStaticOrKinematicObject() ||
            body->getCollisionShape()->isConvex() || body->getCcdSquareMotionThreshold() == 0)
            continue;
        btTransform predicted;
        body->predictIntegratedTransform(rec_.step, predicted);
        const btTransform& now = body->getWorldTransform();
        // Both sides are squared lengths. At 40 units/s and a step of 0.02 a body moves 0.8; with
        // a threshold of 0.6 that is 0.64 against 0.36, so it is swept. At 25 units/s it is 0.25,
        // and the body is skipped.
        if ((predicted.getOrigin() - now.getOrigin()).length2() <= body->getCcdSquareMotionThreshold()) continue;
        SweepNotMe hit(body, now.getOrigin(), predicted.getOrigin(), *world_->getPairCache());
        // Bullet sweeps only convex shapes, so a sphere with the body's sweep radius stands for
        // the compound. It keeps the present rotation and is only moved.
        btSphereShape probe(body->getCcdSweptSphereRadius());
        btTransform to = predicted;
        to.setBasis(now.getBasis());
        world_->convexSweepTest(&probe, now, to, hit);
    }
}

uint64_t BulletReplay::run() {
    uint64_t hits = 0;
    for (const RecordedStep& step : rec_.steps) {
        // Queries come first, so they see the world as the step before left it, just as they were
        // made in the race.
        for (const vexa::PhysicsQueryRecord& q : step.queries) hits += query(q);
        applyStates(step);
        sweep();
        // With 0 substeps Bullet takes exactly one step of the given length and carries no time
        // over, so one recorded step is one Bullet step.
        world_->stepSimulation(rec_.step, 0, rec_.step);
    }
    return hits;
}

} // namespace vexa_bench
