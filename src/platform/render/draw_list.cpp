#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_lighting.h"

namespace vexa {

std::vector<MeshDraw> collectMeshDraws(const Engine& engine, int detail) {
    std::vector<MeshDraw> out;
    for (MeshRenderer* r : engine.findObjectsOfType<MeshRenderer>()) {
        if (!r->enabled() || r->minQuality > detail) continue;
        const MeshFilter* f = r->gameObject().getComponent<MeshFilter>();
        if (!f || !f->mesh) continue;
        out.push_back({r, f->mesh, r->gameObject().transform().localToWorldMatrix()});
    }
    return out;
}

std::vector<const Camera*> camerasInDrawOrder(const Engine& engine) {
    std::vector<const Camera*> out;
    for (Camera* c : engine.findObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

const SceneLighting* activeLighting(const Engine& engine) {
    for (SceneLighting* l : engine.findObjectsOfType<SceneLighting>())
        if (l->enabled()) return l;
    return nullptr;
}

Frustum Frustum::fromViewProjection(const Matrix4x4& m) {
    const Vector4 r0 = m.row(0), r1 = m.row(1), r2 = m.row(2), r3 = m.row(3);
    const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        const float len = Vector3{raw[i].x, raw[i].y, raw[i].z}.magnitude();
        f.planes[i] = len > 0 ? raw[i] / len : raw[i];
    }
    return f;
}

bool Frustum::intersectsSphere(Vector3 c, float radius) const {
    for (const Vector4& p : planes)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
}

void transformSphere(const Matrix4x4& model, Vector3 centre, float radius, Vector3& worldCentre,
                     float& worldRadius) {
    worldCentre = model.multiplyPoint3x4(centre);
    const float sx = Vector3{model.m[0], model.m[1], model.m[2]}.magnitude();
    const float sy = Vector3{model.m[4], model.m[5], model.m[6]}.magnitude();
    const float sz = Vector3{model.m[8], model.m[9], model.m[10]}.magnitude();
    worldRadius = radius * std::max({sx, sy, sz});
}

} // namespace vexa
