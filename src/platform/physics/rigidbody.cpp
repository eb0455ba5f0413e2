/*
 * Gives a body one interface whether or not it is in the physics world. While record_ is set,
 * pose, mass centre and a dynamic body's velocities come from the world; otherwise the transform
 * and the fields kept here stand in. Forces are not applied at once but summed in the record, one
 * sum per mode. Kinematic bodies ignore forces and store a target pose instead.
 */
#include "platform/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/engine.h"
#include "platform/physics/bt_convert.h"
#include "platform/physics/world_impl.h"

namespace vexa {

using namespace physics_detail;

// ---- life cycle ----

void Rigidbody::onEnable() {
    if (PhysicsWorld* w = engine().findModule<PhysicsWorld>()) w->impl_->addBody(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->impl_->removeBody(*this);
}

void Rigidbody::onDestroy() {
    if (world_) world_->impl_->removeBody(*this);
}

// ---- state ----

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    if (record_) {
        kinematic_ = kinematic;
        world_->impl_->setKinematic(*this, kinematic);
    } else {
        kinematic_ = kinematic;
    }
}

Vector3 Rigidbody::velocity() const {
    // Bullet changes a dynamic body's velocity as it simulates, so velocity_ may be out of date
    // here; it answers for kinematic bodies and those without a record.
    if (record_ && !kinematic_) return fromBt(record_->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(Vector3 v) {
    velocity_ = v;
    if (record_ && !kinematic_) {
        record_->body->setLinearVelocity(toBt<btVector3>(v));
        // Setting zero leaves a sleeping body asleep, so code that stops a body again and again
        // doesn't keep waking it.
        if (v != Vector3{}) wakeUp();
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (record_ && !kinematic_) return fromBt(record_->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    if (record_ && !kinematic_) {
        record_->body->setAngularVelocity(toBt<btVector3>(w));
        if (w != Vector3{}) wakeUp();
    }
}

// ---- pose ----

Vector3 Rigidbody::position() const {
    if (!record_) return transform().position();
    Vector3 p;
    Quaternion q;
    world_->impl_->bodyPose(*record_, p, q);
    return p;
}

Quaternion Rigidbody::rotation() const {
    if (!record_) return transform().rotation();
    Vector3 p;
    Quaternion q;
    world_->impl_->bodyPose(*record_, p, q);
    return q;
}

void Rigidbody::setPosition(Vector3 p) {
    if (!record_) {
        transform().setPosition(p);
        return;
    }
    // Read before the teleport, since the world takes a whole pose and the rotation must stay as
    // it is.
    const Quaternion q = rotation();
    // Drops a pending kinematic move, which would otherwise still be waiting with a target from
    // before the jump.
    record_->hasMoveTarget = false;
    world_->impl_->teleportBody(*record_, p, q);
    world_->impl_->writeBodyPose(*record_, p, q);
}

void Rigidbody::setRotation(Quaternion q) {
    q = q.normalized();
    if (!record_) {
        transform().setRotation(q);
        return;
    }
    const Vector3 p = position();
    record_->hasMoveTarget = false;
    world_->impl_->teleportBody(*record_, p, q);
    world_->impl_->writeBodyPose(*record_, p, q);
}

void Rigidbody::movePosition(Vector3 p) {
    // Without a record or when dynamic there is no target to follow, so the body jumps at once.
    if (!record_ || !kinematic_) {
        setPosition(p);
        return;
    }
    // The first move since the last target fills in the other half of the pose. A later
    // moveRotation finds hasMoveTarget set and keeps this position, so the two calls combine in
    // either order.
    if (!record_->hasMoveTarget) record_->targetRotation = rotation();
    record_->targetPosition = p;
    record_->hasMoveTarget = true;
}

void Rigidbody::moveRotation(Quaternion q) {
    q = q.normalized();
    if (!record_ || !kinematic_) {
        setRotation(q);
        return;
    }
    if (!record_->hasMoveTarget) record_->targetPosition = position();
    record_->targetRotation = q;
    record_->hasMoveTarget = true;
}

// ---- centre of mass ----

Vector3 Rigidbody::centerOfMass() const {
    // The record's value covers both a custom and an automatic centre; without a record an
    // automatic one reads as zero.
    if (record_) return record_->com;
    return customCenterOfMass_ ? centerOfMass_ : Vector3{};
}

void Rigidbody::setCenterOfMass(Vector3 local) {
    centerOfMass_ = local;
    customCenterOfMass_ = true;
    if (record_) world_->impl_->applyCenterOfMass(*record_, local);
}

void Rigidbody::resetCenterOfMass() {
    customCenterOfMass_ = false;
    centerOfMass_ = {};
    // autoCom is kept apart from com, so a custom centre can be undone without working it out
    // again.
    if (record_) world_->impl_->applyCenterOfMass(*record_, record_->autoCom);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (record_) return fromBt(record_->body->getCenterOfMassPosition());
    // The local centre is turned and moved but not scaled.
    return transform().position() + transform().rotation() * centerOfMass();
}

// ---- forces ----

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
    // Without a record there is nowhere to keep the sum, so the force is dropped rather than saved
    // for later.
    if (!record_ || kinematic_) return;
    switch (mode) {
    case ForceMode::Force:
        record_->force += force;
        break;
    case ForceMode::Acceleration:
        record_->acceleration += force;
        break;
    case ForceMode::Impulse:
        record_->impulse += force;
        break;
    case ForceMode::VelocityChange:
        record_->velocityChange += force;
        break;
    }
}

void Rigidbody::addRelativeForce(Vector3 force, ForceMode mode) {
    addForce(rotation() * force, mode);
}

void Rigidbody::addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!record_ || kinematic_) return;
    addForce(force, mode);
    // An off-centre push also turns the body, by lever arm × force in the same mode: a force of
    // (0, 10, 0) applied at (1, 0, 0) from the centre of mass adds torque (0, 0, 10).
    addTorque(cross(worldPoint - worldCenterOfMass(), force), mode);
}

void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
    if (!record_ || kinematic_) return;
    switch (mode) {
    case ForceMode::Force:
        record_->torque += torque;
        break;
    case ForceMode::Acceleration:
        record_->angularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        record_->angularImpulse += torque;
        break;
    case ForceMode::VelocityChange:
        record_->angularVelocityChange += torque;
        break;
    }
}

void Rigidbody::addRelativeTorque(Vector3 torque, ForceMode mode) {
    addTorque(rotation() * torque, mode);
}

Vector3 Rigidbody::getPointVelocity(Vector3 worldPoint) const {
    // Turning adds angular velocity × lever arm: at (0, 2, 0) rad/s, a point (1, 0, 0) from the
    // centre of mass gains (0, 0, -2).
    return velocity() + cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::getRelativePointVelocity(Vector3 localPoint) const {
    // localPoint is measured from the body's position, not its centre of mass, and ignores the
    // object's scale.
    return getPointVelocity(position() + rotation() * localPoint);
}

// ---- sleeping ----

void Rigidbody::wakeUp() {
    if (!record_ || kinematic_) return;
    // A body that is awake is left alone, so its sleep timer isn't restarted.
    if (record_->body->getActivationState() == ISLAND_SLEEPING) {
        world_->impl_->applyActivation(*record_);
        record_->body->activate(true);
    }
}

void Rigidbody::sleep() {
    if (!record_ || kinematic_) return;
    // Cleared first so that no old motion is left when the body wakes.
    record_->body->setLinearVelocity(btVector3(0, 0, 0));
    record_->body->setAngularVelocity(btVector3(0, 0, 0));
    // Forced because Bullet's plain setter refuses to change a body whose deactivation is
    // disabled.
    record_->body->forceActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::isSleeping() const {
    return record_ && !kinematic_ && record_->body->getActivationState() == ISLAND_SLEEPING;
}

} // namespace vexa
