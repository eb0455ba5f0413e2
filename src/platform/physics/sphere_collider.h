#pragma once
#include "platform/physics/collider.h"

namespace vexa {

// Scaled by the largest axis of the object's lossy scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f; // units (unscaled)

    ColliderShape describeShape() const override;
};

} // namespace vexa
