/*
 * Advances the simulation by one fixed step and carries the results back to the transforms. Pushes
 * gathered on each BodyRecord become velocity changes before Bullet runs; afterwards poses are
 * written back and events collected. The order matters: writeBack still needs the move targets,
 * and sets the kinematic velocities before collectEvents runs. A hash of the body states lets two
 * runs be compared.
 */
#include "platform/physics/world_impl.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstring>

#include "platform/physics/bt_convert.h"
#include "platform/physics/rigidbody.h"

namespace vexa {

using namespace physics_detail;

void PhysicsWorld::Impl::step(float dt) {
    if (!(dt > 0)) return;
    syncForStep();
    world->getSolverInfo().m_numIterations = std::max(1, owner.solverIterations);
    for (auto& b : bodies) {
        BodyRecord& body = *b;
        if (body.rb->kinematic_) {
            if (body.hasMoveTarget) {
                // Bullet derives the kinematic velocity from this move, so it pushes what it meets.
                const btTransform target(
                    toBt<btQuaternion>(body.targetRotation),
                    toBt<btVector3>(body.targetPosition + body.targetRotation * body.com));
                // Bullet's object sits at the centre of mass, so the target is shifted by the
                // rotated com. hasMoveTarget stays set, because writeBack needs it after the step.
                body.body->setWorldTransform(target);
                placeFollowers(body);
            }
        } else {
            integrateForces(body, dt);
        }
        // Cleared for kinematic bodies too, so pushes on them are dropped and do not pile up until
        // they turn dynamic.
        body.force = body.acceleration = body.impulse = body.velocityChange = Vector3{};
        body.torque = body.angularAcceleration = body.angularImpulse = body.angularVelocityChange = Vector3{};
    }
    // One step of exactly dt: no substeps, no interpolation, the same every run.
    world->stepSimulation(dt, 0, dt);
    writeBack();
    ++stepCount;
    unsettled.clear();
    unsettledBodies.clear();
    collectEvents();
}

// Forces and accelerations scale with dt, impulses and velocity changes do not. At mass 2 and dt
// 0.02, a force of 10 adds 0.1 to the speed and an impulse of 10 adds 5.
void PhysicsWorld::Impl::integrateForces(BodyRecord& body, float dt) {
    btRigidBody* b = body.body;
    const Rigidbody& rb = *body.rb;
    const bool pushed = body.force != Vector3{} || body.acceleration != Vector3{} ||
                        body.impulse != Vector3{} || body.velocityChange != Vector3{} ||
                        body.torque != Vector3{} || body.angularAcceleration != Vector3{} ||
                        body.angularImpulse != Vector3{} || body.angularVelocityChange != Vector3{};
    // A sleeping body without pushes gets no gravity either, so it stays at rest. A pushed one
    // must be woken first, or Bullet would not move it.
    if (b->getActivationState() == ISLAND_SLEEPING) {
        if (!pushed) {
            body.preStepVelocity = Vector3{};
            return;
        }
        applyActivation(body);
        b->activate(true);
    }
    const float invMass = 1.0f / std::max(rb.mass, 1e-7f);
    Vector3 v = fromBt(b->getLinearVelocity());
    v += (body.force * invMass + body.acceleration) * dt + body.impulse * invMass + body.velocityChange;
    if (rb.useGravity) v += owner.gravity * dt;
    Vector3 w = fromBt(b->getAngularVelocity());
    const btVector3 angularMomentum = toBt<btVector3>(body.torque * dt + body.angularImpulse);
    w += fromBt(b->getInvInertiaTensorWorld() * angularMomentum);
    w += body.angularAcceleration * dt + body.angularVelocityChange;
    // Drag comes after the pushes and gravity, so it damps them as well. The floor at 0 stops
    // strong drag from reversing the motion: drag 100 at dt 0.02 would give a factor of -1.
    v *= std::max(0.0f, 1.0f - dt * rb.drag);
    w *= std::max(0.0f, 1.0f - dt * rb.angularDrag);
    const float spin = w.magnitude();
    if (spin > rb.maxAngularVelocity && spin > 0) w *= std::max(0.0f, rb.maxAngularVelocity) / spin;
    b->setLinearVelocity(toBt<btVector3>(v));
    b->setAngularVelocity(toBt<btVector3>(w));
    body.preStepVelocity = v;
}

void PhysicsWorld::Impl::writeBack() {
    for (auto& b : bodies) {
        BodyRecord& body = *b;
        if (body.rb->kinematic_) {
            // Bullet works out a kinematic body's velocity during the step, so it can only be read
            // now.
            body.preStepVelocity = fromBt(body.body->getLinearVelocity());
            if (!body.hasMoveTarget) continue;
            body.hasMoveTarget = false;
            // Writes the requested pose itself, not one read back from Bullet, so no rounding
            // creeps in.
            writeBodyPose(body, body.targetPosition, body.targetRotation);
        } else {
            if (body.body->getActivationState() == ISLAND_SLEEPING) continue;
            Vector3 p;
            Quaternion q;
            bodyPose(body, p, q);
            writeBodyPose(body, p, q);
        }
        placeFollowers(body);
    }
}

uint64_t PhysicsWorld::Impl::hash() const {
    // FNV-1a over the raw bits of every body's state, in the order bodies were added.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](btScalar f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    // Takes x, y and z only, leaving out the unused fourth component of Bullet's vectors. Each
    // body adds 18 numbers: 3 for position, 9 for rotation and 6 for velocities.
    auto mixVector = [&](const btVector3& v) {
        mix(v.x());
        mix(v.y());
        mix(v.z());
    };
    for (const auto& b : bodies) {
        const btTransform& t = b->body->getWorldTransform();
        mixVector(t.getOrigin());
        for (int r = 0; r < 3; ++r) mixVector(t.getBasis().getRow(r));
        mixVector(b->body->getLinearVelocity());
        mixVector(b->body->getAngularVelocity());
    }
    return h;
}

} // namespace vexa
