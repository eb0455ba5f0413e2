#pragma once
#include "platform/physics/collider.h"

namespace vexa {

template <class T> class Fields;

// Scaled by the largest axis of the object's lossy scale.
class SphereCollider : public Collider {
public:
    static void reflect(Fields<SphereCollider>& f);  // with the base's center and isTrigger
    float radius = 0.5f; // units (unscaled)

    ColliderShape describeShape() const override;
    bool describes(const ColliderShape& shape) const override;
};

} // namespace vexa
