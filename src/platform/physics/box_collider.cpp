/*
 * Turns the collider's size into a box shape description and tells whether an existing description
 * still matches it.
 */
#include "platform/physics/box_collider.h"

namespace vexa {

ColliderShape BoxCollider::describeShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size;
    return s;
}

bool BoxCollider::describes(const ColliderShape& shape) const {
    return shape.kind == ColliderShape::Kind::Box && shape.size == size;
}

} // namespace vexa
