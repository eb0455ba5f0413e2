/*
 * Walks the scene's components once, sorts them into the lists a frame draws from, and holds the
 * maths for culling them. gather collects the mesh parts of one object at a time, and flushObject
 * turns them into mesh draws when the walk reaches the next object. For culling, transformSphere
 * brings a mesh's bounding sphere into world space, where a Frustum made from a camera's matrix
 * can test it.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_combiner.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/scene_lighting.h"
#include "platform/render/trail.h"

namespace vexa {

namespace {

// Separate bits, so a type that derives from two of these classes can be both kinds.
enum Kind : unsigned {
    kRenderer = 1,
    kFilter = 2,
    kCamera = 4,
    kLighting = 8,
    kTrail = 16,
    kShadow = 32,
    kParticles = 64,
    kCombiner = 128,
};

// The casts also match derived classes. 0 means that the draw list has no use for the type.
unsigned kindOf(const Component& c) {
    unsigned k = 0;
    if (dynamic_cast<const MeshRenderer*>(&c)) k |= kRenderer;
    if (dynamic_cast<const MeshFilter*>(&c)) k |= kFilter;
    if (dynamic_cast<const Camera*>(&c)) k |= kCamera;
    if (dynamic_cast<const SceneLighting*>(&c)) k |= kLighting;
    if (dynamic_cast<const Trail*>(&c)) k |= kTrail;
    if (dynamic_cast<const BlobShadow*>(&c)) k |= kShadow;
    if (dynamic_cast<const ParticleSystem*>(&c)) k |= kParticles;
    if (dynamic_cast<const MeshCombiner*>(&c)) k |= kCombiner;
    return k;
}

} // namespace

// kinds_ stays: it depends on the component types alone, not on the scene.
void DrawList::clear() {
    meshes.clear();
    cameras.clear();
    lighting = nullptr;
    trails.clear();
    shadows.clear();
    particles.clear();
    objectRenderers_.clear();
    objectCombiners_.clear();
    objectFilter_ = nullptr;
}

void DrawList::gather(const Engine& engine, int detail) {
    clear();
    const GameObject* object = nullptr;
    // Components come object by object; a renderer's filter may come after it.
    for (const Component* c : engine.findObjectsOfType<Component>()) {
        // The first component also lands here, with nothing collected yet, so that flush adds no
        // draws.
        if (&c->gameObject() != object) {
            flushObject(detail);
            object = &c->gameObject();
        }
        // typeid of the dereferenced pointer gives the component's actual class, so kindOf and its
        // casts run once per class and later components cost one lookup.
        auto [it, added] = kinds_.try_emplace(&typeid(*c), 0u);
        if (added) it->second = kindOf(*c);
        const unsigned kind = it->second;
        if (!kind) continue;
        if (kind & kRenderer) objectRenderers_.push_back(static_cast<const MeshRenderer*>(c));
        // The first filter of an object wins; further ones are ignored.
        if ((kind & kFilter) && !objectFilter_) objectFilter_ = static_cast<const MeshFilter*>(c);
        if ((kind & kCombiner) && c->enabled())
            objectCombiners_.push_back(static_cast<const MeshCombiner*>(c));
        if ((kind & kCamera) && c->enabled()) cameras.push_back(static_cast<const Camera*>(c));
        if ((kind & kLighting) && !lighting && c->enabled()) lighting = static_cast<const SceneLighting*>(c);
        if ((kind & kTrail) && c->enabled()) trails.push_back(static_cast<const Trail*>(c));
        if ((kind & kShadow) && c->enabled()) shadows.push_back(static_cast<const BlobShadow*>(c));
        // Particles that are already out are drawn even when their system is disabled, as only the
        // count is asked.
        if (kind & kParticles) {
            const auto* p = static_cast<const ParticleSystem*>(c);
            if (p->particleCount() > 0) particles.push_back(p);
        }
    }
    // No further object follows the last one to trigger its flush.
    flushObject(detail);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void DrawList::flushObject(int detail) {
    const GameObject* object = nullptr;
    Matrix4x4 model;
    // The model matrix is worked out at the object's first draw and shared by the rest, so objects
    // that draw nothing never pay for it.
    const auto draw = [&](const Component& c, const std::shared_ptr<const Mesh>& mesh,
                          const std::shared_ptr<const Mesh>& medium, const std::shared_ptr<const Mesh>& coarse,
                          Color color, const std::string& texture, bool lit, bool specular) {
        if (!object) {
            object = &c.gameObject();
            model = object->transform().localToWorldMatrix();
        }
        // The texture name is kept by address, not copied, so the renderer or group that holds it
        // has to outlive the list's contents.
        meshes.push_back({mesh, medium, coarse, model, color, &texture, lit, specular, object});
    };
    static const std::shared_ptr<const Mesh> kNone;
    for (const MeshRenderer* r : objectRenderers_) {
        // The filter is looked at only now because it may have come after its renderer. A
        // minQuality of 2 is left out at detail 1.
        if (!r->enabled() || r->merged || r->minQuality > detail || !objectFilter_ || !objectFilter_->mesh)
            continue;
        draw(*r, objectFilter_->mesh, kNone, kNone, r->color, r->texture, r->lit, r->specular);
    }
    for (const MeshCombiner* m : objectCombiners_)
        for (const MeshCombiner::Group& g : m->groups())
            if (g.minQuality <= detail && g.mesh)
                draw(*m, g.mesh, g.medium, g.coarse, g.color, g.texture, g.lit, g.specular);
    objectRenderers_.clear();
    objectCombiners_.clear();
    objectFilter_ = nullptr;
}

Frustum Frustum::fromViewProjection(const Matrix4x4& m) {
    const Vector4 r0 = m.row(0), r1 = m.row(1), r2 = m.row(2), r3 = m.row(3);
    // A point is inside the clip volume where -w <= x <= w, and likewise for y and z. x + w >= 0
    // is row 3 plus row 0 applied to the point, and w - x >= 0 is row 3 minus row 0.
    const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        const float len = Vector3{raw[i].x, raw[i].y, raw[i].z}.magnitude();
        // Dividing all four parts by the normal's length makes dot + d a distance in world units,
        // which intersectsSphere needs to compare it with a radius.
        f.planes[i] = len > 0 ? raw[i] / len : raw[i];
    }
    return f;
}

// With radius 2, a centre 1.5 outside a plane stays and one 2.5 outside is culled. A sphere just
// beyond a corner can pass although it is out of view, but one that reaches into the volume is
// never dropped.
bool Frustum::intersectsSphere(Vector3 c, float radius) const {
    for (const Vector4& p : planes)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
}

void transformSphere(const Matrix4x4& model, Vector3 centre, float radius, Vector3& worldCentre,
                     float& worldRadius) {
    worldCentre = model.multiplyPoint3x4(centre);
    // The first three columns are the model's axes, and their lengths its scales. The largest is
    // used so the sphere still covers a mesh scaled unevenly: scales 1, 2, 3 turn radius 0.5 into
    // 1.5.
    const float sx = Vector3{model.m[0], model.m[1], model.m[2]}.magnitude();
    const float sy = Vector3{model.m[4], model.m[5], model.m[6]}.magnitude();
    const float sz = Vector3{model.m[8], model.m[9], model.m[10]}.magnitude();
    worldRadius = radius * std::max({sx, sy, sz});
}

} // namespace vexa
