#include "platform/render/mesh_combiner.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/matrix.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"

namespace vexa {

namespace {

// A piece to merge: its mesh and colour, placed in the combiner's space.
struct Piece {
    std::shared_ptr<const Mesh> mesh;
    Matrix4x4 place;
    Color color;
};

struct PendingGroup {
    MeshCombiner::Group look;
    std::vector<Piece> pieces;
};

// See-through pieces keep their alpha apart: it is drawn as the group's colour.
float groupAlpha(const MeshRenderer& r) {
    return r.color.a < 0.999f ? r.color.a : 1.0f;
}

bool sameLook(const MeshCombiner::Group& g, const MeshRenderer& r) {
    return g.texture == r.texture && g.lit == r.lit && g.minQuality == r.minQuality &&
           g.color.a == groupAlpha(r);
}

void collectPieces(const GameObject& o, const GameObject& root, const Matrix4x4& toRoot,
                   std::vector<PendingGroup>& groups, std::vector<MeshRenderer*>& merged) {
    if (!o.activeInHierarchy()) return;
    if (&o != &root && o.getComponent<MeshCombiner>()) return;
    const MeshFilter* filter = o.getComponent<MeshFilter>();
    if (filter && filter->mesh && !filter->mesh->vertices.empty()) {
        for (MeshRenderer* r : o.getComponents<MeshRenderer>()) {
            if (!r->enabled() || r->merged) continue;
            auto g = std::find_if(groups.begin(), groups.end(),
                                  [&](const PendingGroup& p) { return sameLook(p.look, *r); });
            if (g == groups.end()) {
                MeshCombiner::Group look;
                look.color.a = groupAlpha(*r);
                look.texture = r->texture;
                look.lit = r->lit;
                look.minQuality = r->minQuality;
                g = groups.insert(groups.end(), {std::move(look), {}});
            }
            g->pieces.push_back({filter->mesh, toRoot * o.transform().localToWorldMatrix(), r->color});
            merged.push_back(r);
        }
    }
    for (const Transform* c : o.transform().children())
        collectPieces(c->gameObject(), root, toRoot, groups, merged);
}

// FNV-1a over the bytes of a vector.
template <class T> void hashInto(uint64_t& h, const std::vector<T>& v) {
    const auto* p = reinterpret_cast<const unsigned char*>(v.data());
    for (size_t i = 0; i < v.size() * sizeof(T); ++i) h = (h ^ p[i]) * 1099511628211ull;
}

void keyNumber(std::string& key, float v) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    key.push_back(' ');
    key.append(buf, end);
}

// Equal pieces in equal places give equal keys, so copies of one template share their merged meshes.
std::string groupKey(const std::vector<Piece>& pieces) {
    std::string key = "merged";
    for (const Piece& p : pieces) {
        uint64_t h = 14695981039346656037ull;
        hashInto(h, p.mesh->vertices);
        hashInto(h, p.mesh->normals);
        hashInto(h, p.mesh->uv);
        hashInto(h, p.mesh->triangles);
        hashInto(h, p.mesh->colors);
        key += " " + std::to_string(h);
        for (float f : p.place.m) keyNumber(key, f);
        for (float f : {p.color.r, p.color.g, p.color.b}) keyNumber(key, f);
    }
    return key;
}

void appendPiece(Mesh& out, const Piece& p) {
    const Mesh& m = *p.mesh;
    const auto base = static_cast<uint32_t>(out.vertices.size());
    // Normals go through the inverse transpose so they stay perpendicular under any scale.
    const Matrix4x4 normals = p.place.inverse().transpose();
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        out.vertices.push_back(p.place.multiplyPoint3x4(m.vertices[i]));
        const Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::up();
        out.normals.push_back(normals.multiplyVector(n).normalized());
        out.uv.push_back(i < m.uv.size() ? m.uv[i] : Vector2{});
        const Color c = i < m.colors.size() ? m.colors[i] : Color::white();
        out.colors.push_back({c.r * p.color.r, c.g * p.color.g, c.b * p.color.b, c.a});
    }
    // A mirroring place flips the winding; keep fronts outside.
    const bool mirrored = p.place.determinant() < 0;
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const uint32_t a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        if (a >= m.vertices.size() || b >= m.vertices.size() || c >= m.vertices.size()) continue;
        out.triangles.insert(out.triangles.end(),
                             {base + a, mirrored ? base + c : base + b, mirrored ? base + b : base + c});
    }
}

// A piece as its bounding box in its own space (a plain box or a few triangles stay as they are),
// its vertex colour kept.
Piece coarsePiece(const Piece& p) {
    const Mesh& m = *p.mesh;
    if (m.triangleCount() <= 12) return p;
    const Vector3 lo = m.boundsMin(), hi = m.boundsMax();
    Mesh box = makeBox(hi - lo, (lo + hi) / 2);
    if (!m.colors.empty()) box.colors.assign(box.vertices.size(), m.colors.front());
    return {std::make_shared<const Mesh>(std::move(box)), p.place, p.color};
}

std::shared_ptr<const Mesh> coarseMesh(const std::string& key, const std::vector<Piece>& pieces,
                                       const std::string& name, size_t fullTriangles) {
    std::vector<Piece> boxes;
    size_t triangles = 0;
    for (const Piece& p : pieces) {
        boxes.push_back(coarsePiece(p));
        triangles += boxes.back().mesh->triangleCount();
    }
    if (triangles * 2 > fullTriangles) return nullptr;
    return sharedPrimitive("coarse " + key, [&] {
        Mesh out;
        out.name = name + " (merged, coarse)";
        for (const Piece& piece : boxes) appendPiece(out, piece);
        return out;
    });
}

} // namespace

void MeshCombiner::awake() {
    // Merging pays only where something draws; headless runs leave the pieces as they are.
    if (engine().findModule<Renderer>()) combine();
}

void MeshCombiner::combine() {
    std::vector<PendingGroup> pending;
    std::vector<MeshRenderer*> merged;
    collectPieces(gameObject(), gameObject(), transform().worldToLocalMatrix(), pending, merged);
    for (PendingGroup& p : pending) {
        const std::string key = groupKey(p.pieces);
        p.look.mesh = sharedPrimitive(key, [&] {
            Mesh out;
            out.name = gameObject().name + " (merged)";
            for (const Piece& piece : p.pieces) appendPiece(out, piece);
            return out;
        });
        p.look.coarse = coarseMesh(key, p.pieces, gameObject().name, p.look.mesh->triangleCount());
        groups_.push_back(std::move(p.look));
    }
    for (MeshRenderer* r : merged) r->merged = true;
}

} // namespace vexa
