#pragma once
#include <memory>

#include "platform/core/mesh.h"
#include "platform/physics/collider.h"

namespace vexa {

// A triangle mesh, for static geometry such as the track (or kinematic
// bodies). Ray casts hit only the front of a triangle (clockwise seen from
// the front). The mesh must not change while it is in use; hand a new one
// through setMesh.
class MeshCollider : public Collider {
public:
    std::shared_ptr<const Mesh> mesh;

    void setMesh(std::shared_ptr<const Mesh> newMesh);
    ColliderShape describeShape() const override;
    bool describes(const ColliderShape& shape) const override;
};

} // namespace vexa
