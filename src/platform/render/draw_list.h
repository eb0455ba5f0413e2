#pragma once
// What a frame draws, gathered from the scene without touching the GPU.
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/matrix.h"
#include "platform/core/mesh.h"
#include "platform/core/vector.h"

namespace vexa {

class BlobShadow;
class Camera;
class Engine;
class GameObject;
class MeshCombiner;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
class SceneLighting;
class Trail;

// A mesh to draw and how: from a MeshRenderer or a MeshCombiner's group.
struct MeshDraw {
    std::shared_ptr<const Mesh> mesh;
    // Drawn instead where the mesh spans few pixels, then fewer still (see MeshCombiner); may be null.
    std::shared_ptr<const Mesh> medium, coarse;
    Matrix4x4 model;
    Color color;
    const std::string* texture = nullptr; // never null in a gathered list
    bool lit = true;
    bool specular = true;
    const GameObject* object = nullptr; // that draws it, named in messages
};

// Everything one frame draws, gathered in a single walk over the scene and
// read by every camera and pass of that frame (each camera culls it for
// itself). Holds pointers into the scene, so gather it anew every frame.
class DrawList {
public:
    // Replaces the contents; the lists keep their storage from frame to frame.
    void gather(const Engine& engine, int detail);
    // Lets go of the scene (and of the meshes) until the next gather.
    void clear();

    // Enabled mesh renderers on active objects that have a mesh, then the
    // groups of enabled mesh combiners, whose minQuality is at most detail,
    // object by object in scene order.
    std::vector<MeshDraw> meshes;
    // Enabled cameras on active objects in ascending depth (ties keep scene order).
    std::vector<const Camera*> cameras;
    // The first enabled scene lighting on an active object, or nullptr.
    const SceneLighting* lighting = nullptr;
    std::vector<const Trail*> trails;             // enabled
    std::vector<const BlobShadow*> shadows;       // enabled
    std::vector<const ParticleSystem*> particles; // with particles alive

private:
    void flushObject(int detail);
    // What each component type is, found once per type rather than cast per component.
    std::unordered_map<const std::type_info*, unsigned> kinds_;
    std::vector<const MeshRenderer*> objectRenderers_; // of the object being walked
    std::vector<const MeshCombiner*> objectCombiners_;
    const MeshFilter* objectFilter_ = nullptr;
};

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
