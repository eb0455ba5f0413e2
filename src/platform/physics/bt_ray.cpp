/*
 * Casts one ray at the objects a broadphase offers. ObjectRay's constructor prepares the direction
 * data the broadphase reads, then process() leads to test(), which sends each object down one of
 * three paths: child by child, through a mesh grid, or to Bullet's own single-object test. All
 * paths report to the same result callback, whose closest fraction narrows the later tests.
 */
#include "platform/physics/bt_ray.h"

#include "platform/physics/bt_mesh_grid.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>

namespace vexa::physics_detail {

namespace {

// Bullet's ray cast against a convex shape reports a ray that comes within 0.01 units of it,
// so only rays farther than this from a child's bounds are sure to miss it.
constexpr btScalar kClearance = 0.05f; // units
// How deep inside a child a ray's start must be to be sure the cast finds no surface: from
// inside, every support point lies ahead of the start and the cast never advances.
constexpr btScalar kInset = 0.001f; // units

// p is in the shape's own frame. False is the cautious answer, as it only means the cast is run:
// with a half extent of 1, x = 0.9995 is not inside because the limit is 0.999.
bool startsInside(const btCollisionShape& shape, const btVector3& p) {
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        return std::fabs(p.x()) < h.x() - kInset && std::fabs(p.y()) < h.y() - kInset &&
               std::fabs(p.z()) < h.z() - kInset;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        const btScalar r = static_cast<const btSphereShape&>(shape).getRadius() - kInset;
        // A radius below the inset makes r negative, and its square would pass for a real radius
        // without the first check.
        return r > 0 && p.length2() < r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& c = static_cast<const btCapsuleShape&>(shape);
        const int up = c.getUpAxis();
        btVector3 off = p;
        // Leaves the offset from the nearest point of the capsule's core segment: with a half
        // height of 2, a p[up] of 3 becomes 1 and one of 1.5 becomes 0. The rest is the sphere
        // test.
        off[up] -= std::clamp(p[up], -c.getHalfHeight(), c.getHalfHeight());
        const btScalar r = c.getRadius() - kInset;
        return r > 0 && off.length2() < r * r;
    }
    default:
        return false;
    }
}

// Bullet's own adapter for compound children: the child's index as the hit's triangle index.
class ChildInfo : public btCollisionWorld::RayResultCallback {
public:
    ChildInfo(int index, btCollisionWorld::RayResultCallback& user) : user_(user), index_(index) {
        // Bullet reads these fields from the callback it is given, so they are copied from the
        // user's.
        m_closestHitFraction = user.m_closestHitFraction;
        m_flags = user.m_flags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return user_.needsCollision(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = index_;
        // Filled in only when empty, so a child that supplies its own part and triangle keeps
        // them.
        if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
        const btScalar result = user_.addSingleResult(r, normalInWorldSpace);
        // Keeps this copy in step with whatever the user's callback decided about the hit.
        m_closestHitFraction = user_.m_closestHitFraction;
        return result;
    }

private:
    btCollisionWorld::RayResultCallback& user_;
    int index_;
};

} // namespace

ObjectRay::ObjectRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
    : from_(from), to_(to), result_(result) {
    fromT_.setIdentity();
    fromT_.setOrigin(from);
    toT_.setIdentity();
    toT_.setOrigin(to);
    btVector3 dir = to - from;
    // With a unit direction m_lambda_max is the ray's length: a ray along (3, 0, 4) has direction
    // (0.6, 0, 0.8) and length 5. The zero component gets a huge inverse instead of a division by
    // zero.
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
}

void ObjectRay::test(btCollisionObject& object, const MeshRayGrid* grid) {
    if (result_.m_closestHitFraction == btScalar(0)) return; // nothing can come closer
    if (!result_.needsCollision(object.getBroadphaseHandle())) return;
    const btCollisionShape* shape = object.getCollisionShape();
    // A compound with its own tree goes to Bullet's test below, as does an object whose grid is
    // absent or turns the ray down.
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
        !static_cast<const btCompoundShape*>(shape)->getDynamicAabbTree())
        testChildren(object, static_cast<const btCompoundShape&>(*shape));
    else if (!grid || !grid->rayTest(from_, to_, object, result_))
        btCollisionWorld::rayTestSingle(fromT_, toT_, &object, shape, object.getWorldTransform(), result_);
}

void ObjectRay::testChildren(const btCollisionObject& object, const btCompoundShape& compound) {
    const btTransform& at = object.getWorldTransform();
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btCollisionShape* child = compound.getChildShape(i);
        const btTransform childAt = at * compound.getChildTransform(i);
        btVector3 lo, hi;
        child->getAabb(childAt, lo, hi);
        const btVector3 clear(kClearance, kClearance, kClearance);
        // The limit going in, as a fraction of the ray: 1 tests its whole length.
        btScalar param = 1;
        btVector3 normal;
        if (!btRayAabb(from_, to_, lo - clear, hi + clear, param, normal)) continue;
        // A ray that starts inside the bounds passes the test above, so this one is still needed.
        if (startsInside(*child, childAt.invXform(from_))) continue;
        // The wrapper names the whole object, so a hit on a child is reported against the body
        // that owns it.
        btCollisionObjectWrapper wrap(nullptr, child, &object, childAt, -1, i);
        ChildInfo info(i, result_);
        btCollisionWorld::rayTestSingleInternal(fromT_, toT_, &wrap, info);
    }
}

void rayTestSkippingChildren(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                             btCollisionWorld::RayResultCallback& callback) {
    ObjectRay ray(from, to, callback);
    world.getBroadphase()->rayTest(from, to, ray);
}

} // namespace vexa::physics_detail
