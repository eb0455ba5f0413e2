#include "platform/physics/sphere_collider.h"

namespace vexa {

ColliderShape SphereCollider::describeShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius;
    return s;
}

} // namespace vexa
