#pragma once
// Ray tests as btCollisionWorld::rayTest makes them (the same objects, children and hits, in
// the same order), with less work on compound shapes: Bullet tests every child of a compound
// the ray's bounds meet with a convex cast, while here a child is skipped when the ray passes
// well clear of its bounds or starts inside it, where the cast could report nothing.
// Plain Bullet: the physics world and the race benchmark's bare Bullet side both use it.
#include <btBulletCollisionCommon.h>

namespace vexa::physics_detail {

class MeshRayGrid;

void rayTestSkippingChildren(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                             btCollisionWorld::RayResultCallback& callback);

// One ray, tested against the objects a broadphase (or RayScene) hands it, one at a time.
class ObjectRay : public btBroadphaseRayCallback {
public:
    ObjectRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result);

    bool process(const btBroadphaseProxy* proxy) override {
        test(*static_cast<btCollisionObject*>(proxy->m_clientObject), nullptr);
        return true;
    }
    // Whether the ray meets the bounds, by the test Bullet's broadphase gives its tree nodes.
    bool crosses(const btVector3 bounds[2]) const {
        btScalar tmin = 1;
        return btRayAabb2(from_, m_rayDirectionInverse, m_signs, bounds, tmin, 0, m_lambda_max);
    }
    // The object's shape; a triangle mesh through its grid when one is given.
    void test(btCollisionObject& object, const MeshRayGrid* grid);
    bool finished() const { return result_.m_closestHitFraction == btScalar(0); }

private:
    void testChildren(const btCollisionObject& object, const btCompoundShape& compound);

    btVector3 from_, to_;
    btTransform fromT_, toT_;
    btCollisionWorld::RayResultCallback& result_;
};

} // namespace vexa::physics_detail
