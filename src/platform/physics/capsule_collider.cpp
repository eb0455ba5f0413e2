/*
 * Copies the capsule's fields into a plain shape description and later compares them with one,
 * exactly and without tolerance, so the smallest change counts as a new shape.
 */
#include "platform/physics/capsule_collider.h"

namespace vexa {

ColliderShape CapsuleCollider::describeShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

bool CapsuleCollider::describes(const ColliderShape& shape) const {
    return shape.kind == ColliderShape::Kind::Capsule && shape.radius == radius && shape.height == height && shape.direction == direction;
}

} // namespace vexa
