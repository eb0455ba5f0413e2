#pragma once
// Rays against a Bullet triangle mesh without walking its whole tree. The tree's leaves are
// filed by a grid over the mesh's two widest axes, so a short ray, or one along the third axis
// (straight down onto a road), meets only the leaves of the few cells it crosses. Each of those
// faces the very test Bullet's tree walk gives a leaf, in the tree's order, and the triangles
// that pass go to Bullet's own triangle test: the same hits as btCollisionWorld::rayTestSingle.
// Plain Bullet, for the physics world and the race benchmark's bare Bullet side.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/bt_box_grid.h"

namespace vexa::physics_detail {

class MeshRayGrid {
public:
    // Null when the shape has no quantized tree to file.
    static std::unique_ptr<MeshRayGrid> make(const btBvhTriangleMeshShape& shape);

    // The ray (world ends) against `object`, whose shape this grid files. False, having done
    // nothing, when the ray crosses too many cells: the caller then walks the tree as Bullet does.
    bool rayTest(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                 btCollisionWorld::RayResultCallback& callback) const;

private:
    MeshRayGrid(const btBvhTriangleMeshShape& shape, const btQuantizedBvh& tree);

    const btBvhTriangleMeshShape& shape_;
    const btQuantizedBvh& tree_;
    BoxGrid grid_;           // the leaves' bounds
    std::vector<int> nodes_; // tree node index of each leaf the grid files, ascending
    std::vector<btVector3> bounds_; // each leaf's bounds as the tree walk unquantizes them, two a leaf
};

} // namespace vexa::physics_detail
