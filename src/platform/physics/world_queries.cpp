/*
 * Answers ray casts and shape overlap tests against the physics world. Each query syncs the world,
 * reports itself to the observer if one is set, then runs a Bullet callback that filters by
 * trigger flag and layer mask and gathers ColliderRecords. The filter works in two stages:
 * needsCollision judges the whole Bullet object by its tag, addSingleResult the single collider
 * that was hit. Lists are sorted by hit fraction or collider id, so their order does not depend on
 * Bullet's.
 */
#include "platform/physics/world_impl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/bt_convert.h"
#include "platform/physics/bt_ray_scene.h"
#include "platform/physics/rigidbody.h"

namespace vexa {

using namespace physics_detail;

namespace {

const ObjectTag* tagOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
}

// Closest (or every) hit on colliders of the mask; triggers never.
class RayFilter : public btCollisionWorld::RayResultCallback {
public:
    RayFilter(uint32_t mask, std::vector<RaycastHit>* all) : mask_(mask), all_(all) {
        // Meshes are hit from the front only.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    // Coarse test: layerBits joins the layers of a compound's colliders. A body with colliders on
    // layers 0 and 3 has bits 9 and passes mask 8; addSingleResult then drops the hits on its
    // layer 0 collider.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectTag* tag = tagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return tag && !tag->trigger && (tag->layerBits & mask_);
    }

    // The tag is used without a null check because needsCollision has already turned untagged
    // objects away.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ObjectTag* tag = tagOf(r.m_collisionObject);
        ColliderRecord* rec =
            resolveCollider(*tag, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // Returning the fraction unchanged keeps a masked-out collider from hiding a matching one
        // behind it.
        if (!rec || !((1u << rec->layer) & mask_)) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A ray can meet one mesh several times, so each collider keeps a single entry with its
        // smallest fraction: hits at 0.6 and then 0.2 leave 0.2. The closest fraction is not
        // lowered, so colliders farther along are still reported.
        if (all_) {
            auto it = std::find_if(hits_.begin(), hits_.end(), [&](const Found& f) { return f.rec == rec; });
            if (it == hits_.end())
                hits_.push_back({rec, r.m_hitFraction, normal});
            else if (r.m_hitFraction < it->fraction)
                *it = {rec, r.m_hitFraction, normal};
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;
        }
        // The new hit replaces the old one without a comparison, so this relies on the ray walk
        // reporting only hits nearer than m_closestHitFraction.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hits_.assign(1, {rec, r.m_hitFraction, normal});
        return r.m_hitFraction;
    }

    struct Found {
        ColliderRecord* rec;
        btScalar fraction;
        btVector3 normal;
    };
    const std::vector<Found>& hits() const { return hits_; }

private:
    uint32_t mask_;
    std::vector<RaycastHit>* all_;
    std::vector<Found> hits_;
};

// Gathers the colliders a query object touches. A collider is pushed once per contact point, so
// found can hold repeats until overlap trims it.
class OverlapFilter : public btCollisionWorld::ContactResultCallback {
public:
    OverlapFilter(const btCollisionObject& query, uint32_t mask, bool triggers)
        : query_(query), mask_(mask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectTag* tag = tagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return tag && (triggers_ || !tag->trigger) && (tag->layerBits & mask_);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap; a point at exactly 0 still counts as overlap.
        if (cp.getDistance() > 0) return 0;
        // The query can be on either side of the pair, so the other side's object and index must
        // be picked together, or the wrong child would be resolved.
        const bool zeroIsQuery = w0->getCollisionObject() == &query_;
        const ObjectTag* tag = tagOf(zeroIsQuery ? w1->getCollisionObject() : w0->getCollisionObject());
        if (!tag) return 0;
        ColliderRecord* rec = resolveCollider(*tag, zeroIsQuery ? index1 : index0);
        if (rec && ((1u << rec->layer) & mask_)) found.push_back(rec);
        return 0;
    }

    std::vector<ColliderRecord*> found;

private:
    const btCollisionObject& query_;
    uint32_t mask_;
    bool triggers_;
};

} // namespace

bool PhysicsWorld::Impl::raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                 RaycastHit* closest, std::vector<RaycastHit>* all) {
    const Vector3 dir = direction.normalized();
    // The negated test also refuses a NaN distance. Refused rays return before the sync and are
    // not reported to the observer.
    if (dir == Vector3{} || !(maxDistance > 0)) return false;
    syncForQuery();
    float length = maxDistance;
    if (length > 1000) {
        // Only as far as the world reaches: a huge ray would lose precision in its hit distance.
        btVector3 lo, hi;
        broadphase->getBroadphaseAabb(lo, hi);
        const Vector3 a = fromBt(lo), b = fromBt(hi);
        float reach = 0;
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p{corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z};
            // The farthest corner bounds the distance to everything in the box. From the centre of
            // a 100-unit cube reach is about 86.6, so a ray of 1,000,000 units is cut to about
            // 87.6.
            reach = std::max(reach, distance(p, origin));
        }
        length = std::min(length, reach + 1);
    }
    const btVector3 from = toBt<btVector3>(origin);
    const btVector3 to = toBt<btVector3>(origin + dir * length);
    if (observer) {
        PhysicsQueryRecord q;
        q.kind = all ? PhysicsQueryRecord::Kind::RayAll : PhysicsQueryRecord::Kind::Ray;
        q.from = fromBt(from);
        q.to = fromBt(to);
        q.layerMask = layerMask;
        observer(q);
    }
    RayFilter filterCallback(static_cast<uint32_t>(layerMask), all);
    rays->rayTest(*world, from, to, filterCallback, layerMask);
    if (filterCallback.hits().empty()) return false;
    auto toHit = [&](const RayFilter::Found& f) {
        RaycastHit h;
        // Fractions are relative to the traced segment, so they scale by the possibly shortened
        // length, not by maxDistance: 0.25 of 40 units is 10.
        h.distance = static_cast<float>(f.fraction) * length;
        h.point = origin + dir * h.distance;
        h.normal = fromBt(f.normal).normalized();
        h.collider = f.rec->collider;
        h.rigidbody = f.rec->body ? f.rec->body->rb : nullptr;
        return h;
    };
    if (closest) *closest = toHit(filterCallback.hits().front());
    if (all) {
        // Equal fractions fall back to the collider id, so ties keep a fixed order. Hits are
        // appended to the caller's list, which is not cleared first.
        std::vector<RayFilter::Found> found = filterCallback.hits();
        std::sort(found.begin(), found.end(), [](const RayFilter::Found& x, const RayFilter::Found& y) {
            return x.fraction != y.fraction ? x.fraction < y.fraction : x.rec->id < y.rec->id;
        });
        for (const auto& f : found) all->push_back(toHit(f));
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::Impl::overlap(const btCollisionShape& shape, Vector3 center,
                                                   Quaternion orientation, int layerMask,
                                                   bool includeTriggers) {
    syncForQuery();
    btCollisionObject query;
    query.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    query.setWorldTransform(
        btTransform(toBt<btQuaternion>(orientation.normalized()), toBt<btVector3>(center)));
    if (observer) {
        PhysicsQueryRecord q;
        q.center = center;
        q.orientation = orientation.normalized();
        q.layerMask = layerMask;
        q.includeTriggers = includeTriggers;
        if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const auto& box = static_cast<const btBoxShape&>(shape);
            q.kind = PhysicsQueryRecord::Kind::Box;
            q.halfExtents = fromBt(box.getHalfExtentsWithMargin());
            q.margin = box.getMargin();
        } else {
            q.kind = PhysicsQueryRecord::Kind::Sphere;
            q.radius = static_cast<const btSphereShape&>(shape).getRadius();
        }
        observer(q);
    }
    OverlapFilter callback(query, static_cast<uint32_t>(layerMask), includeTriggers);
    world->contactTest(&query, callback);
    std::vector<ColliderRecord*>& found = callback.found;
    // Sorting by id puts repeats side by side, which unique needs, and fixes the order of the
    // result.
    std::sort(found.begin(), found.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (ColliderRecord* rec : found) out.push_back(rec->collider);
    return out;
}

} // namespace vexa
