/*
 * Builds triangle meshes for simple solids by adding vertices, each with its own normal and uv, to
 * one growing mesh and joining them by index. The shape functions fill a local builder, then
 * take() names the mesh and moves it out. Faces that meet at a hard edge have separate vertices,
 * because a vertex holds a single normal. The round shapes get their points from ring() and use at
 * least three segments, the fewest that enclose an area.
 */
#include "platform/track/primitives.h"

#include <algorithm>
#include <cmath>

#include "platform/core/mathf.h"

namespace vexa {

// The three arrays grow together, so one index serves position, normal and uv. The index returned
// holds until take() empties the builder.
uint32_t MeshBuilder::vertex(Vector3 position, Vector3 normal, Vector2 uv) {
    mesh_.vertices.push_back(position);
    mesh_.normals.push_back(normal);
    mesh_.uv.push_back(uv);
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c) {
    mesh_.triangles.insert(mesh_.triangles.end(), {a, b, c});
}

void MeshBuilder::quadFacing(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 front, Vector2 uvScale) {
    const Vector3 n = front.normalized();
    const uint32_t a = vertex(p0, n, {0, 0});
    const uint32_t b = vertex(p1, n, {0, uvScale.y});
    const uint32_t c = vertex(p2, n, {uvScale.x, uvScale.y});
    const uint32_t d = vertex(p3, n, {uvScale.x, 0});
    // Front of (b - a) x (c - a) is the clockwise side.
    if (dot(cross(p1 - p0, p2 - p0), n) >= 0) {
        // Corners (0,0,0), (0,0,1), (1,0,1) give a cross product of (0,1,0): with an upward front
        // the order stays a, b, c, with a downward one it becomes a, c, b. Both triangles share
        // the diagonal p0 to p2.
        triangle(a, b, c);
        triangle(a, c, d);
    } else {
        triangle(a, c, b);
        triangle(a, d, c);
    }
}

void MeshBuilder::append(const Mesh& part, Vector3 offset, Quaternion rotation, Vector3 scale) {
    // Taken before any vertex is added: with 4 vertices already here, the part's index 2 becomes
    // 6.
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    // Normals go through the inverse scale so they stay perpendicular to the surface.
    const Vector3 inv{1 / scale.x, 1 / scale.y, 1 / scale.z};
    for (size_t i = 0; i < part.vertices.size(); ++i) {
        mesh_.vertices.push_back(offset + rotation * vexa::scale(part.vertices[i], scale));
        const Vector3 n = i < part.normals.size() ? part.normals[i] : Vector3::up();
        // Example: scale (2,1,1) turns the surface direction (1,-1,0) into (2,-1,0) and the normal
        // (1,1,0) into (0.5,1,0), still at right angles. No component of the scale may be 0, as it
        // is divided by.
        mesh_.normals.push_back((rotation * vexa::scale(n, inv)).normalized());
        mesh_.uv.push_back(i < part.uv.size() ? part.uv[i] : Vector2{});
    }
    // A mirroring scale flips the winding; keep fronts outside.
    const bool mirrored = scale.x * scale.y * scale.z < 0;
    for (size_t t = 0; t + 2 < part.triangles.size(); t += 3) {
        const uint32_t a = base + part.triangles[t], b = base + part.triangles[t + 1], c = base + part.triangles[t + 2];
        // One or three negative axes mirror the part; two amount to a half turn and keep the
        // winding.
        if (mirrored) triangle(a, c, b);
        else triangle(a, b, c);
    }
}

Mesh MeshBuilder::take(std::string name) {
    Mesh out = std::move(mesh_);
    out.name = std::move(name);
    // A moved-from mesh has no promised contents; a fresh one lets the builder start again at
    // index 0.
    mesh_ = Mesh{};
    return out;
}

Mesh makeBox(Vector3 size, Vector3 centre) {
    MeshBuilder b;
    const Vector3 h = size / 2;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes in cyclic order span the face. For size (4,1,2) the top has u along z
        // and v along x, so its uvs run 0..2 and 0..4, one texture repeat per unit.
        const Vector3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
        const float hn = h[axis], hu = h[(axis + 1) % 3], hv = h[(axis + 2) % 3];
        for (float s : {-1.0f, 1.0f}) {
            const Vector3 n = axes[axis] * s;
            const Vector3 c = centre + n * hn;
            b.quadFacing(c - u * hu - v * hv, c - u * hu + v * hv, c + u * hu + v * hv, c + u * hu - v * hv, n,
                         {std::max(size[(axis + 1) % 3], 0.01f), std::max(size[(axis + 2) % 3], 0.01f)});
        }
    }
    return b.take("box");
}

namespace {

Vector3 ring(float radius, int i, int segments, float y) {
    const float a = 2 * mathf::kPi * static_cast<float>(i) / static_cast<float>(segments);
    return {radius * std::cos(a), y, radius * std::sin(a)};
}

// A disc at height y facing up or down.
void cap(MeshBuilder& b, float radius, int segments, float y, bool up) {
    const Vector3 n = up ? Vector3::up() : Vector3::down();
    const uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::vector<uint32_t> rim;
    for (int i = 0; i < segments; ++i) {
        const Vector3 p = ring(radius, i, segments, y);
        rim.push_back(b.vertex(p, n, {0.5f + p.x / (2 * radius), 0.5f + p.z / (2 * radius)}));
    }
    for (int i = 0; i < segments; ++i) {
        // The modulo closes the fan: with 12 segments the last triangle joins rim points 11 and 0.
        const uint32_t r0 = rim[static_cast<size_t>(i)], r1 = rim[static_cast<size_t>((i + 1) % segments)];
        // Counter-clockwise angle steps are clockwise seen from above in this frame.
        if (up) b.triangle(centre, r1, r0);
        else b.triangle(centre, r0, r1);
    }
}

// The side of a cylinder, smooth round.
void tubeSide(MeshBuilder& b, float radius, float height, int segments) {
    // Every segment has its own four vertices. Neighbours compute the same normal on their shared
    // edge, which keeps the shading smooth, while the last segment can end at u = 1 instead of
    // running back to 0.
    for (int i = 0; i < segments; ++i) {
        const Vector3 p0 = ring(radius, i, segments, 0), p1 = ring(radius, i + 1, segments, 0);
        const Vector3 n0 = Vector3{p0.x, 0, p0.z}.normalized(), n1 = Vector3{p1.x, 0, p1.z}.normalized();
        const float u0 = static_cast<float>(i) / static_cast<float>(segments);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        const uint32_t a = b.vertex(p0, n0, {u0, 0});
        const uint32_t c = b.vertex(p1, n1, {u1, 0});
        const uint32_t d = b.vertex(p1 + Vector3{0, height, 0}, n1, {u1, 1});
        const uint32_t e = b.vertex(p0 + Vector3{0, height, 0}, n0, {u0, 1});
        b.triangle(a, e, d);
        b.triangle(a, d, c);
    }
}

} // namespace

Mesh makeCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshBuilder b;
    tubeSide(b, radius, height, segments);
    cap(b, radius, segments, height, true);
    cap(b, radius, segments, 0, false);
    return b.take("cylinder");
}

Mesh makeTube(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshBuilder b;
    tubeSide(b, radius, height, segments);
    return b.take("tube");
}

Mesh makeCone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshBuilder b;
    // The upward part of the side's normal. Radius 1 and height 2 give 0.5, and (1, 0.5) is at
    // right angles to the side's line (-1, 2). The floor on height avoids a division by zero.
    const float slope = radius / std::max(height, 1e-4f);
    for (int i = 0; i < segments; ++i) {
        const Vector3 p0 = ring(radius, i, segments, 0), p1 = ring(radius, i + 1, segments, 0);
        const Vector3 n0 = (Vector3{p0.x, 0, p0.z}.normalized() + Vector3{0, slope, 0}).normalized();
        const Vector3 n1 = (Vector3{p1.x, 0, p1.z}.normalized() + Vector3{0, slope, 0}).normalized();
        const float u0 = static_cast<float>(i) / static_cast<float>(segments);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        const uint32_t a = b.vertex(p0, n0, {u0, 0});
        const uint32_t c = b.vertex(p1, n1, {u1, 0});
        // One tip vertex per segment, as the normal there differs all the way round; it takes the
        // mean of the segment's two edges.
        const uint32_t tip = b.vertex({0, height, 0}, (n0 + n1).normalized(), {(u0 + u1) / 2, 1});
        b.triangle(a, tip, c);
    }
    cap(b, radius, segments, 0, false);
    return b.take("cone");
}

} // namespace vexa
