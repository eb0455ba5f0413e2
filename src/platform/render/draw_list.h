#pragma once
// What a frame draws, gathered from the scene without touching the GPU.
#include <memory>
#include <vector>

#include "platform/core/matrix.h"
#include "platform/core/mesh.h"
#include "platform/core/vector.h"

namespace vexa {

class Camera;
class Engine;
class MeshRenderer;
class SceneLighting;

struct MeshDraw {
    const MeshRenderer* renderer = nullptr;
    std::shared_ptr<const Mesh> mesh;
    Matrix4x4 model;
};

// Enabled mesh renderers on active objects that have a mesh and whose
// minQuality is at most detail.
std::vector<MeshDraw> collectMeshDraws(const Engine& engine, int detail);
// Enabled cameras on active objects in ascending depth (ties keep scene order).
std::vector<const Camera*> camerasInDrawOrder(const Engine& engine);
// The first enabled scene lighting on an active object, or nullptr.
const SceneLighting* activeLighting(const Engine& engine);

// The six planes of a view-projection's clip volume, in world space.
struct Frustum {
    Vector4 planes[6]; // (normal, d): inside where dot(normal, p) + d >= 0
    static Frustum fromViewProjection(const Matrix4x4& viewProjection);
    bool intersectsSphere(Vector3 centre, float radius) const;
};

// World bounding sphere of a mesh-space sphere under a model matrix.
void transformSphere(const Matrix4x4& model, Vector3 centre, float radius, Vector3& worldCentre,
                     float& worldRadius);

} // namespace vexa
