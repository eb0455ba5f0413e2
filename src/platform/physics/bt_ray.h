#pragma once
// Ray tests as btCollisionWorld::rayTest makes them (the same objects, children and hits, in
// the same order), with less work on compound shapes: Bullet tests every child of a compound
// the ray's bounds meet with a convex cast, while here a child is skipped when the ray passes
// well clear of its bounds or starts inside it, where the cast could report nothing.
// Plain Bullet: the physics world and the race benchmark's bare Bullet side both use it.
#include <btBulletCollisionCommon.h>

namespace vexa::physics_detail {

void rayTestSkippingChildren(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                             btCollisionWorld::RayResultCallback& callback);

} // namespace vexa::physics_detail
