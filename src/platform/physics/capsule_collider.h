#pragma once
#include "platform/physics/collider.h"

namespace vexa {

template <class T> class Fields;

// A cylinder with hemispherical caps along one local axis. The radius scales
// with the larger of the other two axes' scale, the height with its own.
class CapsuleCollider : public Collider {
public:
    static void reflect(Fields<CapsuleCollider>& f);  // with the base's center and isTrigger
    float radius = 0.5f; // units (unscaled)
    float height = 2;    // end to end including both caps, units (unscaled); never below 2 × radius
    int direction = 1;   // axis: 0 x, 1 y, 2 z

    ColliderShape describeShape() const override;
    bool describes(const ColliderShape& shape) const override;
};

} // namespace vexa
