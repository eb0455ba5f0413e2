/*
 * Keeps Bullet bodies in line with their colliders: computes collider poses in the body's frame,
 * builds the compound shape with its centre of mass and inertia, and converts between object and
 * Bullet poses. Bullet's origin is the centre of mass, so changing the centre means reading the
 * object pose with the old one and writing it back with the new one. rebuildBody recomputes
 * everything from the colliders, while applyCenterOfMass only shifts the existing children.
 * Triggers stay outside the compound as separate objects, which placeFollowers moves along with
 * the body.
 */
#include "platform/physics/world_impl.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/bt_convert.h"
#include "platform/physics/bt_ray_scene.h"
#include "platform/physics/rigidbody.h"

namespace vexa {

using namespace physics_detail;

namespace physics_detail {

namespace {
// Recurses up to the body (or the root), then composes the local poses on the way back down.
// Offsets are multiplied by the scale so far, starting with the body's lossy scale, so the result
// is in world units: under a body of scale 2, a child at local (1, 0, 0) ends up at (2, 0, 0).
void accumulate(const Transform& body, const Transform& t, Vector3& position, Quaternion& rotation,
                Vector3& s) {
    if (&t == &body || !t.parent()) {
        position = {};
        rotation = Quaternion::identity();
        s = body.lossyScale();
        return;
    }
    accumulate(body, *t.parent(), position, rotation, s);
    position = position + rotation * scale(s, t.localPosition());
    rotation = rotation * t.localRotation();
    s = scale(s, t.localScale());
}
} // namespace

void poseInBody(const Transform& body, const Transform& t, Vector3& position, Quaternion& rotation) {
    // From local values only, so a body moving in the world never changes it by rounding.
    Vector3 s;
    accumulate(body, t, position, rotation, s);
    // A product of many rotations drifts from unit length, and the result goes on to Bullet as a
    // rotation.
    rotation = rotation.normalized();
}

// The highest local serial from t up to, but not including, the body. Moving the body itself
// therefore leaves the value alone; a collider on the body's own object gives 0.
uint64_t chainSerial(const Transform& body, const Transform& t) {
    uint64_t newest = 0;
    for (const Transform* at = &t; at != &body && at->parent(); at = at->parent())
        newest = std::max(newest, at->localSerial());
    return newest;
}

// Pose and serial are stored together, so the serial tells which local transforms the pose was
// computed from.
void readPoseInBody(ColliderRecord& rec, const BodyRecord& body) {
    const Transform& b = body.rb->transform();
    const Transform& t = rec.collider->transform();
    poseInBody(b, t, rec.position, rec.rotation);
    rec.poseSerial = chainSerial(b, t);
}

// Still in the collider's own axes: callers turn it by the record's rotation before adding the
// position.
Vector3 scaledCenter(const ColliderRecord& rec) {
    return scale(rec.center, rec.scale);
}

} // namespace physics_detail

namespace {

struct ShapeMass {
    float volume = 0;
    Vector3 inertia; // principal, per kg, about the shape's centre in its own frame
};

// Spheres are exact (2/5 r² per kg); other shapes count as the box of their unrotated bounds. Half
// extents 1, 2, 3 give a volume of 48 and an x inertia of (4 + 9) / 3 = 4.33 per kg.
ShapeMass shapeMass(const btCollisionShape& shape) {
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const float r = static_cast<const btSphereShape&>(shape).getRadius();
        return {4.0f / 3.0f * 3.14159265f * r * r * r, Vector3(0.4f, 0.4f, 0.4f) * (r * r)};
    }
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const Vector3 h = fromBt((hi - lo) * 0.5f);
    return {8 * h.x * h.y * h.z,
            Vector3(h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y) * (1.0f / 3.0f)};
}

// Object pose of a body from its Bullet pose (which sits at the centre of mass).
void objectPose(const BodyRecord& body, Vector3& position, Quaternion& rotation) {
    const btTransform& t = body.body->getWorldTransform();
    rotation = fromBtQuat(t.getRotation());
    // Inverse of the step that places a body: Bullet's origin is position + rotation * com.
    position = fromBt(t.getOrigin()) - rotation * body.com;
}

// Pose of a collider's shape inside the compound, whose origin is the centre of mass, hence the
// subtraction of com.
btTransform childTransform(const ColliderRecord& rec, Vector3 com) {
    return btTransform(toBt<btQuaternion>(rec.rotation),
                       toBt<btVector3>(rec.position + rec.rotation * scaledCenter(rec) - com));
}

} // namespace

// Rebuilds the compound from body.shapes and derives mass data, sweep sizes and layer bits from
// it, leaving the object where it is. Also valid before the body has entered the world; the
// broadphase steps are then skipped.
void PhysicsWorld::Impl::rebuildBody(BodyRecord& body) {
    Vector3 position;
    Quaternion rotation;
    // Must come before body.com changes: the object pose is worked out with the centre the Bullet
    // pose was made with.
    objectPose(body, position, rotation);
    btCompoundShape& compound = *body.compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);

    // Centre and inertia of the colliders' volume, as if of even density.
    float volume = 0;
    Vector3 weighted;
    uint32_t layers = 0;
    std::vector<ColliderRecord*> parts;
    for (ColliderRecord* rec : body.shapes) {
        // Colliders without a shape keep -1, which applyCenterOfMass uses to skip them.
        rec->childIndex = -1;
        readPoseInBody(*rec, body);
        if (!rec->shape) continue;
        const ShapeMass m = shapeMass(*rec->shape);
        volume += m.volume;
        weighted += (rec->position + rec->rotation * scaledCenter(*rec)) * m.volume;
        layers |= 1u << rec->layer;
        parts.push_back(rec);
    }
    // Volume-weighted mean: a volume of 1 at x = 0 and one of 3 at x = 4 put the centre at x = 3.
    // Zero total volume falls back to the origin instead of dividing by zero.
    body.autoCom = volume > 0 ? weighted / volume : Vector3{};
    Vector3 inertia;
    for (ColliderRecord* rec : parts) {
        const ShapeMass m = shapeMass(*rec->shape);
        const float share = volume > 0 ? m.volume / volume : 0;
        // Measured from the volume's own centre, even when a custom centre of mass is set.
        const Vector3 d = rec->position + rec->rotation * scaledCenter(*rec) - body.autoCom;
        for (int k = 0; k < 3; ++k) {
            // Diagonal of R I Rᵀ plus the parallel-axis term.
            float turned = 0;
            for (int j = 0; j < 3; ++j) {
                Vector3 axis;
                axis[j] = 1;
                const float r = (rec->rotation * axis)[k];
                turned += r * r * m.inertia[j];
            }
            // The offset counts by its squared distance from axis k: d = (3, 0, 0) adds nothing
            // about x and 9 about y and z, times the collider's share of the volume.
            inertia[k] += share * (turned + d.sqrMagnitude() - d[k] * d[k]);
        }
    }
    // Without shapes, the inertia of a solid cube of side 1 is used: (0.25 + 0.25) / 3 = 1/6 per
    // kg. Zero would make Bullet treat the body as unable to turn.
    body.unitInertia = parts.empty() ? Vector3(1.0f / 6, 1.0f / 6, 1.0f / 6) : inertia;
    body.com = body.rb->customCenterOfMass_ ? body.rb->centerOfMass_ : body.autoCom;

    float smallest = 0;
    for (ColliderRecord* rec : parts) {
        // The count before adding is the index the new child gets.
        rec->childIndex = compound.getNumChildShapes();
        compound.addChildShape(childTransform(*rec, body.com), rec->shape);
        btVector3 lo, hi;
        rec->shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 h = (hi - lo) * 0.5f;
        const float least = std::min({h.x(), h.y(), h.z()});
        // Zero stands for "no shape seen yet".
        smallest = smallest == 0 ? least : std::min(smallest, least);
    }
    // Remap the body's list so that a child index finds its collider.
    std::vector<ColliderRecord*> ordered = parts;
    for (ColliderRecord* rec : body.shapes)
        if (!rec->shape) ordered.push_back(rec);
    // Shapes with a child come first, in child order, so shapes[i]->childIndex == i holds for
    // them; resolveCollider relies on it.
    body.shapes = ordered;

    btRigidBody* b = body.body;
    // Small fast bodies sweep their motion so they cannot pass through thin walls.
    b->setCcdMotionThreshold(smallest * 0.5f);
    // A smallest half extent of 0.5 gives a threshold of 0.25 and a swept radius of 0.4. With no
    // shapes both are 0, which turns the sweep off.
    b->setCcdSweptSphereRadius(smallest * 0.8f);
    const btTransform pose(toBt<btQuaternion>(rotation), toBt<btVector3>(position + rotation * body.com));
    b->setCenterOfMassTransform(pose);
    b->setInterpolationWorldTransform(pose);
    applyMassProperties(body);
    const bool inWorld = b->getBroadphaseHandle() != nullptr;
    if (layers != body.tag.layerBits) {
        body.tag.layerBits = layers;
        // Bullet filters a pair when its proxies start to overlap, so new layer bits need a new
        // proxy to take effect.
        if (inWorld) readdObject(b);
    }
    if (b->getBroadphaseHandle()) world->updateSingleAabb(b);
    placeFollowers(body);
}

// Kinematic bodies get zero mass, which Bullet takes as immovable. unitInertia is per kg, so a
// change of mass needs no rebuild.
void PhysicsWorld::Impl::applyMassProperties(BodyRecord& body) {
    btRigidBody* b = body.body;
    const Rigidbody& rb = *body.rb;
    body.appliedMass = rb.mass;
    if (rb.kinematic_) {
        b->setMassProps(0, btVector3(0, 0, 0));
    } else {
        // A mass of 0 would turn a dynamic body into an immovable one.
        const float mass = std::max(rb.mass, 1e-7f);
        b->setMassProps(mass, toBt<btVector3>(body.unitInertia * mass));
    }
    b->updateInertiaTensor();
}

// Moves the centre of mass without moving the object or its colliders. Going from (0, 0, 0) to (0,
// -1, 0), the children shift up by 1 in the compound while the Bullet pose shifts down by 1.
void PhysicsWorld::Impl::applyCenterOfMass(BodyRecord& body, Vector3 com) {
    if (com == body.com) return;
    Vector3 position;
    Quaternion rotation;
    objectPose(body, position, rotation);
    body.com = com;
    btCompoundShape& compound = *body.compound;
    for (ColliderRecord* rec : body.shapes)
        if (rec->childIndex >= 0)
            compound.updateChildTransform(rec->childIndex, childTransform(*rec, com), false);
    // Done once after the loop, since the child updates above were told not to recompute the
    // bounds.
    compound.recalculateLocalAabb();
    btRigidBody* b = body.body;
    const btTransform pose(toBt<btQuaternion>(rotation), toBt<btVector3>(position + rotation * com));
    b->setCenterOfMassTransform(pose);
    b->setInterpolationWorldTransform(pose);
    if (b->getBroadphaseHandle()) world->updateSingleAabb(b);
}

// Triggers are not part of the compound, so Bullet does not carry them along; this has to follow a
// change of the body's pose or they stay behind.
void PhysicsWorld::Impl::placeFollowers(BodyRecord& body) {
    if (body.triggers.empty()) return;
    Vector3 position;
    Quaternion rotation;
    objectPose(body, position, rotation);
    for (ColliderRecord* rec : body.triggers) {
        if (!rec->object) continue;
        const Quaternion q = rotation * rec->rotation;
        const Vector3 p = position + rotation * (rec->position + rec->rotation * scaledCenter(*rec));
        const btTransform t(toBt<btQuaternion>(q), toBt<btVector3>(p));
        rec->object->setWorldTransform(t);
        rec->object->setInterpolationWorldTransform(t);
        if (rec->object->getBroadphaseHandle()) world->updateSingleAabb(rec->object);
    }
}

// For a collider without a body, position and rotation hold the world pose, not one in a body's
// frame. They are recorded even if there is no object to place.
void PhysicsWorld::Impl::placeStatic(ColliderRecord& rec) {
    const Transform& t = rec.collider->transform();
    rec.position = t.position();
    rec.rotation = t.rotation();
    rec.poseSerial = t.poseSerial();
    if (!rec.object) return;
    ++staticPlacements;
    rays->invalidate(); // its tree holds the object's old bounds
    const btTransform pose(toBt<btQuaternion>(rec.rotation),
                           toBt<btVector3>(rec.position + rec.rotation * scaledCenter(rec)));
    rec.object->setWorldTransform(pose);
    rec.object->setInterpolationWorldTransform(pose);
    if (rec.object->getBroadphaseHandle()) world->updateSingleAabb(rec.object);
}

void PhysicsWorld::Impl::teleportBody(BodyRecord& body, Vector3 position, Quaternion rotation) {
    btRigidBody* b = body.body;
    const btTransform pose(toBt<btQuaternion>(rotation), toBt<btVector3>(position + rotation * body.com));
    b->setCenterOfMassTransform(pose);
    // For a kinematic body Bullet derives velocity from the gap between this transform and the
    // current one; setting both makes the move a jump without speed.
    b->setInterpolationWorldTransform(pose);
    if (b->getBroadphaseHandle()) world->updateSingleAabb(b);
    placeFollowers(body);
}

// The opposite direction to teleportBody: writes the pose to the object's transform and leaves
// Bullet's body alone.
void PhysicsWorld::Impl::writeBodyPose(BodyRecord& body, Vector3 position, Quaternion rotation) {
    Transform& t = body.rb->transform();
    t.setPositionAndRotation(position, rotation);
    // Keep what the transform reads back, so only real moves look like moves.
    body.lastPosition = t.position();
    body.lastRotation = t.rotation();
}

void PhysicsWorld::Impl::bodyPose(const BodyRecord& body, Vector3& position, Quaternion& rotation) const {
    objectPose(body, position, rotation);
}

} // namespace vexa
