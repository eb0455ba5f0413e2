/*
 * Turns a collider's shape description and scale into a Bullet collision shape, and frees it
 * again. Boxes, spheres and capsules use the absolute scale and are kept from becoming degenerate.
 * Meshes use the signed scale, baked into arrays that the record owns and Bullet reads in place,
 * so shape, arrays and vectors must live and go together.
 */
#include "platform/physics/world_impl.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/mesh.h"
#include "platform/physics/bt_convert.h"

namespace vexa {

using namespace physics_detail;

namespace {

constexpr float kMinExtent = 0.0001f; // units: thinner shapes are made this thick

Vector3 absolute(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Expects a scale without signs. The radius follows the larger of the two cross axes, and Bullet
// wants the length between the cap centres. Radius 0.5 and height 2 along y at scale (1, 3, 2)
// give r = 1, h = 6 and a cylinder of 4; a height below 2r gives a plain sphere.
btCollisionShape* makeCapsule(const ColliderShape& spec, Vector3 scale) {
    const int axis = std::clamp(spec.direction, 0, 2);
    const float along = scale[axis];
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::max(spec.radius * across, kMinExtent);
    const float h = std::max(spec.height * along, 2 * r);
    const float cylinder = h - 2 * r;
    if (axis == 0) return new btCapsuleShapeX(r, cylinder);
    if (axis == 2) return new btCapsuleShapeZ(r, cylinder);
    return new btCapsuleShape(r, cylinder);
}

} // namespace

// Expects a record emptied by freeShape: an old shape would leak, and mesh data is appended to the
// vectors. A mesh that is missing, empty or rejected builds no shape.
void PhysicsWorld::Impl::buildShape(ColliderRecord& rec) {
    const ColliderShape& spec = rec.spec;
    const Vector3 size = absolute(rec.scale);
    switch (spec.kind) {
    case ColliderShape::Kind::Box: {
        const Vector3 half = absolute(vexa::scale(spec.size, size)) * 0.5f;
        const Vector3 h = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent),
                           std::max(half.z, kMinExtent)};
        auto* box = new btBoxShape(toBt<btVector3>(h));
        // Half-extents of 0.01 get a margin of 0.002; from 0.02 up the full kBoxMargin applies.
        // Bullet keeps the box's outer size when its margin changes.
        box->setMargin(std::min(kBoxMargin, 0.2f * std::min({h.x, h.y, h.z})));
        rec.shape = box;
        break;
    }
    case ColliderShape::Kind::Sphere:
        rec.shape = new btSphereShape(std::max(spec.radius * std::max({size.x, size.y, size.z}), kMinExtent));
        break;
    case ColliderShape::Kind::Capsule:
        rec.shape = makeCapsule(spec, size);
        break;
    case ColliderShape::Kind::Mesh: {
        const Mesh* mesh = spec.mesh.get();
        if (!mesh || mesh->vertices.empty() || mesh->triangles.size() < 3) break;
        const std::string& objectName = rec.collider->gameObject().name;
        // Checked before Bullet sees the list, because an index past the vertices would make it
        // read outside the array.
        if (mesh->triangles.size() % 3 != 0 ||
            std::any_of(mesh->triangles.begin(), mesh->triangles.end(),
                        [&](uint32_t i) { return i >= mesh->vertices.size(); })) {
            if (engine)
                engine->log().warn("MeshCollider on '" + objectName + "': mesh '" + mesh->name +
                                    "' has a triangle list that is not whole triangles of its " +
                                    std::to_string(mesh->vertices.size()) +
                                    " vertices; the collider is left out");
            break;
        }
        // Bake the scale into a copy: one tree build, and mirrored objects keep their front faces.
        rec.meshVertices.reserve(mesh->vertices.size() * 3);
        for (Vector3 v : mesh->vertices) {
            rec.meshVertices.push_back(v.x * rec.scale.x);
            rec.meshVertices.push_back(v.y * rec.scale.y);
            rec.meshVertices.push_back(v.z * rec.scale.z);
        }
        // An odd number of negative axes turns the winding around, so triangle 0, 1, 2 is stored
        // as 0, 2, 1. Ray casts depend on this, as they skip back faces.
        const bool mirrored = rec.scale.x * rec.scale.y * rec.scale.z < 0;
        rec.meshIndices.reserve(mesh->triangles.size());
        for (size_t i = 0; i < mesh->triangles.size(); i += 3) {
            rec.meshIndices.push_back(static_cast<int>(mesh->triangles[i]));
            rec.meshIndices.push_back(static_cast<int>(mesh->triangles[mirrored ? i + 2 : i + 1]));
            rec.meshIndices.push_back(static_cast<int>(mesh->triangles[mirrored ? i + 1 : i + 2]));
        }
        // Bullet keeps these pointers and copies nothing, so the vectors must not grow or move
        // while the shape exists.
        rec.meshArrays = new btTriangleIndexVertexArray(
            static_cast<int>(rec.meshIndices.size() / 3), rec.meshIndices.data(),
            3 * static_cast<int>(sizeof(int)), static_cast<int>(mesh->vertices.size()),
            rec.meshVertices.data(), 3 * static_cast<int>(sizeof(float)));
        auto* shape = new btBvhTriangleMeshShape(rec.meshArrays, true, true);
        shape->setMargin(kMeshMargin);
        rec.shape = shape;
        break;
    }
    }
}

// The shape goes before the arrays it refers to. No Bullet object may still use the shape when
// this is called. Calling it twice is harmless, since the pointers are nulled.
void PhysicsWorld::Impl::freeShape(ColliderRecord& rec) {
    delete rec.shape;
    rec.shape = nullptr;
    delete rec.meshArrays;
    rec.meshArrays = nullptr;
    rec.meshVertices.clear();
    rec.meshIndices.clear();
}

} // namespace vexa
