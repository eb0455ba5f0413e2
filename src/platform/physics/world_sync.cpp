#include "platform/physics/world_impl.h"

#include <btBulletDynamicsCommon.h>

#include <cstring>

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"

namespace vexa {

using namespace physics_detail;

namespace {

// Exact: the tolerant Quaternion == would hide small turns made by game code.
bool same(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

} // namespace

PhysicsWorld::Impl::PassKey PhysicsWorld::Impl::currentPass() const {
    if (!engine) return {-1, stepCount, false};
    return {engine->time().frameCount, stepCount, engine->time().inFixedStep};
}

bool physics_detail::fieldsUnchanged(const ColliderRecord& rec) {
    const Collider& c = *rec.collider;
    return c.isTrigger == rec.trigger && c.center == rec.center && c.gameObject().layer() == rec.layer &&
           c.describes(rec.spec);
}

void PhysicsWorld::Impl::syncAll() {
    // Bodies first (their colliders with them), then the static colliders. Syncing adds or
    // removes no records, so the lists are walked in place.
    syncBodies();
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderRecord* c = colliders[i].get();
        if (!c->body && c->collider->record_ == c) syncCollider(*c);
    }
    lastSync = currentPass();
}

void PhysicsWorld::Impl::syncBodies() {
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord* b = bodies[i].get();
        if (b->rb->record_ == b) syncBody(*b);
    }
}

void PhysicsWorld::Impl::syncForStep() {
    // In a fixed pass that made a query, the static colliders were looked at by its first one:
    // the many that never change are not looked at twice a step. Those added since are.
    const PassKey pass = currentPass();
    if (!pass.fixed || pass != lastSync) {
        syncAll();
        return;
    }
    syncBodies();
    const std::vector<ColliderRecord*> newColliders = unsettled;
    for (ColliderRecord* c : newColliders)
        if (!c->body && c->collider->record_ == c) syncCollider(*c);
}

void PhysicsWorld::Impl::syncForQuery() {
    if (currentPass() != lastSync) {
        syncAll();
        return;
    }
    // Objects made in this pass are often placed right after their colliders were added.
    if (unsettledBodies.empty() && unsettled.empty()) return;
    const std::vector<BodyRecord*> newBodies = unsettledBodies;
    for (BodyRecord* b : newBodies)
        if (b->rb->record_ == b) syncBody(*b);
    const std::vector<ColliderRecord*> newColliders = unsettled;
    for (ColliderRecord* c : newColliders)
        if (c->collider->record_ == c) syncCollider(*c);
}

void PhysicsWorld::Impl::syncBody(BodyRecord& body) {
    Rigidbody& rb = *body.rb;
    const Transform& t = rb.transform();
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    if (p != body.lastPosition || !same(q, body.lastRotation)) {
        body.lastPosition = p;
        body.lastRotation = q;
        body.hasMoveTarget = false;
        teleportBody(body, p, q);
    }
    if (rb.mass != body.appliedMass) applyMassProperties(body);
    if (rb.neverSleep != body.appliedNeverSleep)
        applyActivation(body);
    else if (rb.neverSleep && !rb.kinematic_ && body.body->getActivationState() != DISABLE_DEACTIVATION &&
             body.body->getActivationState() != ISLAND_SLEEPING)
        body.body->forceActivationState(DISABLE_DEACTIVATION); // woken after a sleep()

    const Vector3 s = t.lossyScale();
    const bool rescaled = s != body.lastScale;
    bool rebuild = rescaled;
    body.lastScale = s;
    // A copy: rebuilding a collider reorders the body's lists.
    std::vector<ColliderRecord*>& members = memberScratch;
    members.assign(body.shapes.begin(), body.shapes.end());
    members.insert(members.end(), body.triggers.begin(), body.triggers.end());
    for (ColliderRecord* rec : members) {
        if (rec->collider->record_ != rec || rec->body != &body) continue;
        // Unchanged locals below the body and an unchanged body scale leave the collider where it was.
        if (!rescaled && rec->poseSerial == chainSerial(t, rec->collider->transform()) && fieldsUnchanged(*rec))
            continue;
        rebuild |= syncCollider(*rec);
    }
    if (rebuild && rb.record_ == &body) rebuildBody(body);
}

void PhysicsWorld::Impl::refreshCollider(Collider& c) {
    ColliderRecord* rec = c.record_;
    if (!rec) return;
    BodyRecord* body = rec->body;
    if (syncCollider(*rec) && body) rebuildBody(*body);
}

// Returns true when a collider of a body changed so that the body needs rebuilding.
bool PhysicsWorld::Impl::syncCollider(ColliderRecord& rec) {
    Collider& c = *rec.collider;
    BodyRecord* body = rec.body;
    // A static collider whose transform did not change since it was placed needs only its fields checked.
    if (!body && rec.poseSerial == c.transform().poseSerial() && fieldsUnchanged(rec)) return false;
    const Vector3 s = c.transform().lossyScale();
    ColliderShape spec = c.describeShape();
    const int layer = c.gameObject().layer();
    if (c.isTrigger != rec.trigger || s != rec.scale || !(spec == rec.spec)) {
        // Rebuilt from scratch; a body collider changing here rebuilds its body once.
        unplaceCollider(rec, false);
        freeShape(rec);
        rec.trigger = c.isTrigger;
        rec.scale = s;
        rec.spec = std::move(spec);
        rec.layer = layer;
        rec.center = c.center;
        buildShape(rec);
        placeCollider(rec, body, false);
        return body != nullptr;
    }
    if (layer != rec.layer) {
        rec.layer = layer;
        rec.tag.layerBits = 1u << layer;
        if (rec.object) readdObject(rec.object);
        if (body && !rec.trigger) return true;
    }
    if (body) {
        const Vector3 oldPosition = rec.position;
        const Quaternion oldRotation = rec.rotation;
        readPoseInBody(rec, *body);
        if (rec.position == oldPosition && same(rec.rotation, oldRotation) && c.center == rec.center) return false;
        rec.center = c.center;
        if (rec.trigger) {
            placeFollowers(*body);
            return false;
        }
        return true;
    }
    const Transform& t = c.transform();
    if (t.position() != rec.position || !same(t.rotation(), rec.rotation) || c.center != rec.center) {
        rec.center = c.center;
        placeStatic(rec);
    }
    rec.poseSerial = t.poseSerial(); // read just now, moved or not
    return false;
}

} // namespace vexa
