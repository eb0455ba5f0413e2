#include "platform/physics/box_collider.h"

namespace vexa {

ColliderShape BoxCollider::describeShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size;
    return s;
}

} // namespace vexa
