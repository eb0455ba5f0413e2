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

} // namespace vexa
