#pragma once
#include "platform/physics/collider.h"

namespace vexa {

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1}; // full edge lengths in the object's frame, units (unscaled)

    ColliderShape describeShape() const override;
};

} // namespace vexa
