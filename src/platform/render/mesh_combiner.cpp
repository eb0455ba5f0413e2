#include "platform/render/mesh_combiner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>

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
    return g.texture == r.texture && g.lit == r.lit && g.specular == r.specular && g.minQuality == r.minQuality &&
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
                look.specular = r->specular;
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

// Which way a normal mostly faces: each component -1, 0 or 1 of the normal scaled to its longest.
int facing(Vector3 n) {
    const float most = std::max({std::fabs(n.x), std::fabs(n.y), std::fabs(n.z), 1e-6f});
    const auto third = [&](float v) { return v / most > 0.5f ? 2 : v / most < -0.5f ? 0 : 1; };
    return third(n.x) * 9 + third(n.y) * 3 + third(n.z);
}

// A piece with its vertices gathered cell by cell of a grid half its smallest side wide: a cell's
// vertices move to their average place, those facing another way stay apart (so faces keep their
// light) and the triangles that collapse are left out. Rounded edges and corners turn into a few
// facets, a pixel or so long at the medium version's size; flat faces stay as they are.
Piece clusteredPiece(const Piece& p) {
    const Mesh& m = *p.mesh;
    if (m.triangleCount() <= 12) return p;
    const Vector3 lo = m.boundsMin(), hi = m.boundsMax();
    const float cell = std::min({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}) / 2;
    if (!(cell > 0)) return p;
    std::map<std::array<int, 3>, uint32_t> cells;
    std::vector<uint32_t> cellOf(m.vertices.size());
    std::vector<Vector3> sum;
    std::vector<float> count;
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vector3 v = m.vertices[i];
        const std::array<int, 3> k{static_cast<int>(std::floor((v.x - lo.x) / cell)),
                                   static_cast<int>(std::floor((v.y - lo.y) / cell)),
                                   static_cast<int>(std::floor((v.z - lo.z) / cell))};
        const auto [it, added] = cells.try_emplace(k, static_cast<uint32_t>(sum.size()));
        if (added) {
            sum.push_back({});
            count.push_back(0);
        }
        cellOf[i] = it->second;
        sum[it->second] = sum[it->second] + v;
        count[it->second] += 1;
    }
    Mesh out;
    std::map<std::pair<uint32_t, int>, uint32_t> vertexOf; // (cell, facing)
    std::vector<uint32_t> newIndex(m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::up();
        const auto [it, added] =
            vertexOf.try_emplace({cellOf[i], facing(n)}, static_cast<uint32_t>(out.vertices.size()));
        if (added) {
            out.vertices.push_back(sum[cellOf[i]] / count[cellOf[i]]);
            out.normals.push_back({});
            out.uv.push_back(i < m.uv.size() ? m.uv[i] : Vector2{});
            if (!m.colors.empty()) out.colors.push_back(i < m.colors.size() ? m.colors[i] : Color::white());
        }
        out.normals[it->second] = out.normals[it->second] + n;
        newIndex[i] = it->second;
    }
    for (Vector3& n : out.normals) n = n.normalized();
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const uint32_t a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        if (a >= m.vertices.size() || b >= m.vertices.size() || c >= m.vertices.size()) continue;
        if (cellOf[a] == cellOf[b] || cellOf[b] == cellOf[c] || cellOf[a] == cellOf[c]) continue;
        out.triangles.insert(out.triangles.end(), {newIndex[a], newIndex[b], newIndex[c]});
    }
    if (out.triangles.empty()) return p;
    return {std::make_shared<const Mesh>(std::move(out)), p.place, p.color};
}

// The coarse pieces without those that add nothing to the picture: inside another's box, or out
// of it by at most a 32nd of the whole's size (at the coarse version's largest, eight pixels
// across, a quarter of a pixel) where they are its colour. A wheel's spoke goes inside its hub; a
// stripe on a body stays.
std::vector<Piece> withoutEnclosed(std::vector<Piece> pieces) {
    const auto corners = [](const Piece& p) {
        const Vector3 lo = p.mesh->boundsMin(), hi = p.mesh->boundsMax();
        std::array<Vector3, 8> out;
        for (int i = 0; i < 8; ++i)
            out[static_cast<size_t>(i)] =
                p.place.multiplyPoint3x4({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
        return out;
    };
    Vector3 lo = corners(pieces.front())[0], hi = lo;
    for (const Piece& p : pieces)
        for (const Vector3& c : corners(p)) {
            lo = min(lo, c);
            hi = max(hi, c);
        }
    const float size = (hi - lo).magnitude();
    const auto colour = [](const Piece& p) {
        const Color c = p.mesh->colors.empty() ? Color::white() : p.mesh->colors.front();
        return Color{c.r * p.color.r, c.g * p.color.g, c.b * p.color.b};
    };
    const auto alike = [&](const Piece& a, const Piece& b) {
        const Color x = colour(a), y = colour(b);
        return std::fabs(x.r - y.r) + std::fabs(x.g - y.g) + std::fabs(x.b - y.b) < 0.02f;
    };
    const auto inside = [&](const Piece& inner, const Piece& box, float tolerance) {
        const Matrix4x4 toBox = box.place.inverse();
        const Vector3 blo = box.mesh->boundsMin(), bhi = box.mesh->boundsMax();
        for (const Vector3& c : corners(inner)) {
            const Vector3 q = toBox.multiplyPoint3x4(c);
            const Vector3 nearest{std::clamp(q.x, blo.x, bhi.x), std::clamp(q.y, blo.y, bhi.y),
                                  std::clamp(q.z, blo.z, bhi.z)};
            if ((box.place.multiplyPoint3x4(nearest) - c).magnitude() > tolerance) return false;
        }
        return true;
    };
    std::vector<bool> gone(pieces.size(), false);
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = 0; j < pieces.size() && !gone[i]; ++j)
            gone[i] = j != i && !gone[j] && pieces[j].mesh->name == "box" && pieces[j].mesh->triangleCount() == 12 &&
                      inside(pieces[i], pieces[j], alike(pieces[i], pieces[j]) ? size / 32 : size * 1e-4f);
    std::vector<Piece> kept;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!gone[i]) kept.push_back(std::move(pieces[i]));
    return kept;
}

// The pieces made simpler by simplify, merged; null where that would not halve the triangles.
std::shared_ptr<const Mesh> simplerMesh(const std::string& key, const std::vector<Piece>& pieces,
                                        const std::string& name, size_t fullTriangles,
                                        Piece (*simplify)(const Piece&)) {
    std::vector<Piece> simpler;
    for (const Piece& p : pieces) simpler.push_back(simplify(p));
    if (simplify == coarsePiece && !simpler.empty()) simpler = withoutEnclosed(std::move(simpler));
    size_t triangles = 0;
    for (const Piece& p : simpler) triangles += p.mesh->triangleCount();
    if (triangles * 2 > fullTriangles) return nullptr;
    return sharedPrimitive(key, [&] {
        Mesh out;
        out.name = name + " (merged, simpler)";
        for (const Piece& piece : simpler) appendPiece(out, piece);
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
        const size_t full = p.look.mesh->triangleCount();
        p.look.medium = simplerMesh("medium " + key, p.pieces, gameObject().name, full, clusteredPiece);
        p.look.coarse = simplerMesh("coarse " + key, p.pieces, gameObject().name, full, coarsePiece);
        groups_.push_back(std::move(p.look));
    }
    for (MeshRenderer* r : merged) r->merged = true;
}

} // namespace vexa
