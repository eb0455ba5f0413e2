/*
 * Turns a sphere collider's unscaled radius into a shape description and tells whether a given
 * description still matches it.
 */
#include "platform/physics/sphere_collider.h"

namespace vexa {

ColliderShape SphereCollider::describeShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius;
    return s;
}

bool SphereCollider::describes(const ColliderShape& shape) const {
    return shape.kind == ColliderShape::Kind::Sphere && shape.radius == radius;
}

} // namespace vexa
