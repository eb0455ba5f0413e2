#pragma once
#include "platform/physics/collider.h"

namespace vexa {

template <class T> class Fields;

class BoxCollider : public Collider {
public:
    static void reflect(Fields<BoxCollider>& f);  // with the base's center and isTrigger
    Vector3 size{1, 1, 1}; // full edge lengths in the object's frame, units (unscaled)

    ColliderShape describeShape() const override;
    bool describes(const ColliderShape& shape) const override;
};

} // namespace vexa
