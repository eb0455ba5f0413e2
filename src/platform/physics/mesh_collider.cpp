/*
 * Holds a shared mesh as the collider's shape; two shapes match when they point to the same mesh
 * object, whatever the triangles contain.
 */
#include "platform/physics/mesh_collider.h"

namespace vexa {

void MeshCollider::setMesh(std::shared_ptr<const Mesh> newMesh) {
    mesh = std::move(newMesh);
    shapeChanged();
}

ColliderShape MeshCollider::describeShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = mesh;
    return s;
}

bool MeshCollider::describes(const ColliderShape& shape) const {
    return shape.kind == ColliderShape::Kind::Mesh && shape.mesh == mesh;
}

} // namespace vexa
