/*
 * Casts rays at a triangle mesh through a grid of its tree's leaves. The constructor copies the
 * leaf bounds out of the quantized tree; rayTest() brings the ray into the mesh's frame, asks the
 * grid for leaves, filters them by their bounds and passes the remaining triangles to MeshHits,
 * which reports to the caller's callback. Shape and tree are held by reference, so both must
 * outlive the grid, and a changed tree needs a new one.
 */
#include "platform/physics/bt_mesh_grid.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace vexa::physics_detail {

namespace {

// A ray crossing more cells than this walks the tree instead: the grid pays off for short rays.
constexpr int kMaxCells = 16;

// Bullet's own bridge from the triangle test to the ray's result (btCollisionWorld::rayTestSingle).
class MeshHits : public btTriangleRaycastCallback {
public:
    MeshHits(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
             const btCollisionObject& object, const btTransform& at)
        : btTriangleRaycastCallback(from, to, result.m_flags), result_(result), object_(object), at_(at) {
        // Starting from the closest hit so far lets the triangle test drop triangles behind it.
        m_hitFraction = result.m_closestHitFraction;
    }

    // The normal is rotated into world space, which the true passed below declares. The returned
    // fraction becomes the limit for the triangles that follow. info lives only for this call, so
    // a callback must copy what it wants to keep.
    btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int part, int triangle) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = part;
        info.m_triangleIndex = triangle;
        const btVector3 normal = at_.getBasis() * normalLocal;
        btCollisionWorld::LocalRayResult hit(&object_, &info, normal, fraction);
        return result_.addSingleResult(hit, true);
    }

private:
    btCollisionWorld::RayResultCallback& result_;
    const btCollisionObject& object_;
    const btTransform& at_;
};

// A triangle's corners as Bullet's tree walk reads them for the triangle test.
void corners(const btStridingMeshInterface& mesh, int part, int triangle, btVector3 out[3]) {
    const unsigned char* vertices = nullptr;
    const unsigned char* indices = nullptr;
    int vertexCount = 0, vertexStride = 0, indexStride = 0, faces = 0;
    PHY_ScalarType vertexType{}, indexType{};
    mesh.getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, vertexStride, &indices, indexStride,
                                          faces, indexType, part);
    const unsigned char* at = indices + triangle * indexStride;
    // The stored vertices are unscaled, so the mesh's scaling is applied to each corner as it is
    // read.
    const btVector3& scale = mesh.getScaling();
    for (int j = 2; j >= 0; --j) {
        int index = 0;
        // Read as unsigned, so 16-bit indices above 32767 stay positive.
        if (indexType == PHY_SHORT) index = reinterpret_cast<const unsigned short*>(at)[j];
        else if (indexType == PHY_UCHAR) index = at[j];
        else index = static_cast<int>(reinterpret_cast<const unsigned int*>(at)[j]);
        if (vertexType == PHY_FLOAT) {
            const auto* v = reinterpret_cast<const float*>(vertices + index * vertexStride);
            out[j] = btVector3(v[0] * scale.getX(), v[1] * scale.getY(), v[2] * scale.getZ());
        } else {
            const auto* v = reinterpret_cast<const double*>(vertices + index * vertexStride);
            out[j] = btVector3(btScalar(v[0]) * scale.getX(), btScalar(v[1]) * scale.getY(),
                               btScalar(v[2]) * scale.getZ());
        }
    }
    mesh.unLockReadOnlyVertexBase(part);
}

} // namespace

std::unique_ptr<MeshRayGrid> MeshRayGrid::make(const btBvhTriangleMeshShape& shape) {
    // The accessor is not const in Bullet; the tree is only read here.
    btOptimizedBvh* tree = const_cast<btBvhTriangleMeshShape&>(shape).getOptimizedBvh();
    if (shape.getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE || !tree || !tree->isQuantized()) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<MeshRayGrid> grid(new MeshRayGrid(shape, *tree));
    return grid;
}

MeshRayGrid::MeshRayGrid(const btBvhTriangleMeshShape& shape, const btQuantizedBvh& tree)
    : shape_(shape), tree_(tree) {
    const auto& nodes = const_cast<btQuantizedBvh&>(tree_).getQuantizedNodeArray();
    std::vector<BoxGrid::Box> leaves;
    // Leaf k has grid id k, its tree node in nodes_[k] and its bounds in bounds_[2k] and
    // bounds_[2k + 1]: leaf 3 uses 6 and 7. Walking the nodes upwards makes ascending ids follow
    // the tree's order.
    for (int i = 0; i < nodes.size(); ++i) {
        if (!nodes[i].isLeafNode()) continue;
        leaves.push_back({tree_.unQuantize(nodes[i].m_quantizedAabbMin), tree_.unQuantize(nodes[i].m_quantizedAabbMax)});
        nodes_.push_back(i);
        bounds_.push_back(leaves.back().lo);
        bounds_.push_back(leaves.back().hi);
    }
    grid_.file(leaves);
}

bool MeshRayGrid::rayTest(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                          btCollisionWorld::RayResultCallback& callback) const {
    // The ray in the mesh's frame, as btCollisionWorld::rayTestSingle puts it.
    const btTransform& at = object.getWorldTransform();
    const btTransform toLocal = at.inverse();
    const btVector3 source = toLocal * from;
    const btVector3 target = toLocal * to;
    btVector3 lo = source, hi = source;
    lo.setMin(target);
    hi.setMax(target);
    const int* first = nullptr;
    const int* last = nullptr;
    // Nothing has been reported yet, so the caller can run the full test without repeating hits.
    // An empty result is different: the ray is settled as a miss.
    if (!grid_.find(lo, hi, kMaxCells, first, last)) return false;
    if (first == last) return true;

    // The ray as btQuantizedBvh's tree walk sets it up.
    btVector3 direction = target - source;
    direction.safeNormalize();
    // Must be taken before the direction is inverted below. With a unit direction it is the ray's
    // length: 10 units straight down give direction (0, -1, 0) and lambdaMax 10, and the inverse
    // becomes (large, -1, large).
    const btScalar lambdaMax = direction.dot(target - source);
    for (int k = 0; k < 3; ++k) direction[k] = direction[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / direction[k];
    const unsigned sign[3] = {direction[0] < 0, direction[1] < 0, direction[2] < 0};
    unsigned short queryMin[3], queryMax[3];
    // The last argument picks the rounding, down for the minimum and up for the maximum, so the
    // quantized box never shrinks.
    tree_.quantizeWithClamp(queryMin, lo, 0);
    tree_.quantizeWithClamp(queryMax, hi, 1);

    const auto& nodes = const_cast<btQuantizedBvh&>(tree_).getQuantizedNodeArray();
    const btStridingMeshInterface& mesh = *shape_.getMeshInterface();
    MeshHits hits(source, target, callback, object, at);
    for (const int* i = first; i != last; ++i) {
        const auto leaf = static_cast<size_t>(*i);
        const btQuantizedBvhNode& node = nodes[nodes_[leaf]];
        // Sharing a cell says nothing about the third axis; this integer test covers all three and
        // comes before the costlier ray test.
        if (!testQuantizedAabbAgainstQuantizedAabb(queryMin, queryMax, node.m_quantizedAabbMin, node.m_quantizedAabbMax))
            continue;
        btScalar param = 1;
        if (!btRayAabb2(source, direction, sign, &bounds_[2 * leaf], param, 0, lambdaMax)) continue;
        btVector3 triangle[3];
        corners(mesh, node.getPartId(), node.getTriangleIndex(), triangle);
        hits.processTriangle(triangle, node.getPartId(), node.getTriangleIndex());
    }
    return true;
}

} // namespace vexa::physics_detail
