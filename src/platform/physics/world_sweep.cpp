/*
 * Builds the Bullet dynamics world, extended so that fast compound bodies are stopped before they
 * pass through things. In each step, bodies that would travel further than their motion threshold
 * have a sphere swept from their present position to the predicted one. A filter callback picks
 * the nearest blocking hit, which becomes a contact the solver sees before the body arrives.
 * Adding or removing objects also invalidates the ray scene that shares the world's contents.
 */
#include "platform/physics/world_impl.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bt_ray_scene.h"

namespace vexa::physics_detail {

namespace {

// Nearest thing in the way of a moving body, ignoring the body itself,
// whatever pushes nothing and pairs the filter keeps apart.
class SweepNotMe : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepNotMe(btCollisionObject* me, const btVector3& from, const btVector3& to,
               btOverlappingPairCache& pairs, btDispatcher& dispatcher, btScalar allowedPenetration)
        : ClosestConvexResultCallback(from, to), me_(me), pairs_(pairs), dispatcher_(dispatcher),
          allowedPenetration_(allowedPenetration) {}

    // Returning 1 without calling the base leaves the closest fraction as it was, so a rejected
    // hit never hides a farther one that counts.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitCollisionObject == me_ || !r.m_hitCollisionObject->hasContactResponse()) return 1;
        // Moving away from the surface is no hit.
        const btVector3 motion = m_convexToWorld - m_convexFromWorld;
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Sliding along a surface, or into it by no more than the allowance, passes too. With an
        // allowance of 0.04 and an upward normal, falling 2 units gives -2 and counts, while
        // sinking 0.03 gives -0.03 and does not.
        if (normal.dot(motion) >= -allowedPenetration_) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    // Runs before the shape test, so the body must already be in the world: its broadphase handle
    // is used for the group and mask check.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (other == me_) return false;
        if (!pairs_.needsBroadphaseCollision(proxy, me_->getBroadphaseHandle())) return false;
        return dispatcher_.needsCollision(me_, other) && dispatcher_.needsResponse(me_, other);
    }

private:
    btCollisionObject* me_;
    btOverlappingPairCache& pairs_;
    btDispatcher& dispatcher_;
    btScalar allowedPenetration_;
};

// Bullet's own continuous collision (the motion threshold and swept sphere
// radius each body gets in rebuildBody) sweeps only convex bodies; ours are
// compounds (their centre of mass need not be the shapes' origin), so Bullet
// skips them all. This adds the same predictive contacts for them: with
// Bullet's alone, a car-sized body dropped a unit onto the road falls through
// it (GroundContact.SmallFastBodiesDoNotFallThroughBigTriangles).
//
// Objects coming and going also tell the ray scene to build its tree again.
class SmallBodyWorld : public btDiscreteDynamicsWorld {
public:
    SmallBodyWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                   btCollisionConfiguration* configuration, RayScene& rays)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), rays_(rays) {}

    void addCollisionObject(btCollisionObject* object, int group, int mask) override {
        rays_.invalidate();
        btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    }
    void removeCollisionObject(btCollisionObject* object) override {
        rays_.invalidate();
        btDiscreteDynamicsWorld::removeCollisionObject(object);
    }
    void addRigidBody(btRigidBody* body) override {
        rays_.invalidate();
        btDiscreteDynamicsWorld::addRigidBody(body);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        rays_.invalidate();
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    }
    // Overridden separately because Bullet's version removes the body without going through the
    // virtual removeCollisionObject.
    void removeRigidBody(btRigidBody* body) override {
        rays_.invalidate();
        btDiscreteDynamicsWorld::removeRigidBody(body);
    }

protected:
    void createPredictiveContacts(btScalar dt) override {
        // Must come first: it releases the previous step's predictive manifolds, and would take
        // ones added earlier with them.
        btDiscreteDynamicsWorld::createPredictiveContacts(dt);
        if (!getDispatchInfo().m_useContinuous) return;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isActive() || body->isStaticOrKinematicObject() ||
                body->getCollisionShape()->isConvex())
                continue;
            // Zero means continuous collision is off for this body; without this check any
            // movement at all would be swept.
            if (body->getCcdSquareMotionThreshold() == 0) continue;
            btTransform predicted;
            body->predictIntegratedTransform(dt, predicted);
            const btTransform& now = body->getWorldTransform();
            // Both sides are squared. A threshold of 0.5 is held as 0.25, so a move of 0.4 (0.16)
            // is skipped and one of 0.6 (0.36) is swept. Turning alone never counts.
            if ((predicted.getOrigin() - now.getOrigin()).length2() <= body->getCcdSquareMotionThreshold())
                continue;
            sweepAhead(*body, now, predicted);
        }
    }

private:
    // Held by reference, so the ray scene must outlive the world's last add or remove.
    RayScene& rays_;

    void sweepAhead(btRigidBody& body, const btTransform& now, const btTransform& predicted) {
        SweepNotMe hit(&body, now.getOrigin(), predicted.getOrigin(), *getPairCache(), *getDispatcher(),
                       getDispatchInfo().m_allowedCcdPenetration);
        btSphereShape probe(body.getCcdSweptSphereRadius());
        btTransform to = predicted;
        // Keeps the sweep a pure translation; the sphere stands in for the whole compound, centred
        // on the body's origin.
        to.setBasis(now.getBasis());
        convexSweepTest(&probe, now, to, hit);
        if (!hit.hasHit() || hit.m_closestHitFraction >= 1) return;
        const btVector3 travel = (predicted.getOrigin() - now.getOrigin()) * hit.m_closestHitFraction;
        // The gap left along the normal. Falling from y = 5 towards y = 1 with a hit at fraction
        // 0.5 gives a travel of -2 and, on level ground, a distance of 2. Being positive, it lets
        // the solver close that gap but go no further in this step.
        const btScalar distance = travel.dot(-hit.m_hitNormalWorld);
        btPersistentManifold* manifold = m_dispatcher1->getNewManifold(&body, hit.m_hitCollisionObject);
        // The base class releases the manifold through this list; left out of it, the manifold
        // would stay with the dispatcher.
        m_predictiveManifolds.push_back(manifold);
        const btVector3 worldB = now.getOrigin() + travel;
        const btVector3 localB = hit.m_hitCollisionObject->getWorldTransform().inverse() * worldB;
        btManifoldPoint point(btVector3(0, 0, 0), localB, hit.m_hitNormalWorld, distance);
        // The true marks the point as predictive, since its distance may exceed what Bullet
        // accepts for an ordinary contact. The point is copied in, so the changes below go to the
        // stored one.
        btManifoldPoint& added = manifold->getContactPoint(manifold->addManifoldPoint(point, true));
        // No bounce from a surface that has not been touched yet.
        added.m_combinedRestitution = 0;
        added.m_combinedFriction =
            btManifoldResult::calculateCombinedFriction(&body, hit.m_hitCollisionObject);
        // At the body's centre of mass, so the contact's push has no lever arm and does not spin
        // the body.
        added.m_positionWorldOnA = now.getOrigin();
        added.m_positionWorldOnB = worldB;
    }
};

} // namespace

// The caller owns the returned world and must keep everything passed in alive until it is deleted.
btDiscreteDynamicsWorld* makeDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                           btConstraintSolver* solver,
                                           btCollisionConfiguration* configuration, RayScene& rays) {
    return new SmallBodyWorld(dispatcher, broadphase, solver, configuration, rays);
}

} // namespace vexa::physics_detail
