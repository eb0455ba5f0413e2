/*
 * Builds spheres, domes, rounded boxes and planes as triangle meshes with normals and texture
 * coordinates measured in surface length. The curved shapes lay out a grid of vertices, record it
 * in a scratch mesh beside the builder, and then join neighbouring points into triangles. The
 * winding of those triangles is worked out from the recorded positions and normals, so the grid's
 * direction does not matter.
 */
#include "platform/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/mathf.h"

namespace vexa {

namespace {

// Two triangles over a grid cell, wound so the front faces along the normals.
void cell(MeshBuilder& b, const Mesh& m, uint32_t a, uint32_t c, uint32_t d, uint32_t e) {
    // a-c along one direction, a-e along the other; d is opposite a.
    const Vector3 n = m.normals[a] + m.normals[c] + m.normals[d] + m.normals[e];
    const Vector3 pa = m.vertices[a], pc = m.vertices[c], pd = m.vertices[d], pe = m.vertices[e];
    // The sum of both triangles' cross products is the way the cell would face in the order a, c,
    // d, e. If that points against the summed normals, both triangles are flipped together.
    const Vector3 diag = cross(pc - pa, pd - pa) + cross(pd - pa, pe - pa);
    if (dot(diag, n) >= 0) {
        b.triangle(a, c, d);
        b.triangle(a, d, e);
    } else {
        b.triangle(a, d, c);
        b.triangle(a, e, d);
    }
}

// One triangle, wound so its front faces along n.
void facingTriangle(MeshBuilder& b, const Mesh& m, uint32_t a, uint32_t c, uint32_t d, Vector3 n) {
    const Vector3 f = cross(m.vertices[c] - m.vertices[a], m.vertices[d] - m.vertices[a]);
    if (dot(f, n) >= 0) b.triangle(a, c, d);
    else b.triangle(a, d, c);
}

// Rings of a sphere from its top pole down to the polar angle `end` (pi: the bottom pole).
Mesh sphereFromTop(float radius, int segments, int rings, float end, std::string name) {
    segments = std::max(segments, 3);
    const bool whole = end >= mathf::kPi;
    // A whole sphere needs a ring of triangles at each pole, hence two rings; a dome has only the
    // top one.
    rings = std::max(rings, whole ? 2 : 1);
    Mesh grid;
    MeshBuilder b;
    const float circumference = 2 * mathf::kPi * radius;
    for (int r = 0; r <= rings; ++r) {
        const float polar = end * static_cast<float>(r) / static_cast<float>(rings);
        // The last column repeats the first position with a different u, so a texture can close at
        // the seam. With 16 segments and 8 rings this makes 17 * 9 = 153 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float azimuth = 2 * mathf::kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 n{std::sin(polar) * std::cos(azimuth), std::cos(polar),
                            std::sin(polar) * std::sin(azimuth)};
            // For a whole sphere of radius 0.5, u runs from 0 to about 3.14 and v from 0 to about
            // 1.57; a dome's v stops at half that.
            const Vector2 uv{circumference * static_cast<float>(s) / static_cast<float>(segments),
                             circumference * 0.5f * static_cast<float>(r) / static_cast<float>(rings) *
                                 (end / mathf::kPi)};
            // The builder and the scratch grid must receive the same vertices in the same order,
            // since the indices below are used for both.
            b.vertex(n * radius, n, uv);
            grid.vertices.push_back(n * radius);
            grid.normals.push_back(n);
        }
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            // At the poles one side of the cell collapses; drop the empty triangle.
            if (r == 0) {
                // In the top row a and a + 1 both lie on the pole. In the bottom row of a whole
                // sphere a + row and a + row + 1 do, so that branch uses a + 1 instead.
                facingTriangle(b, grid, a, a + row, a + row + 1, grid.normals[a + row]);
            } else if (whole && r == rings - 1) {
                facingTriangle(b, grid, a, a + row, a + 1, grid.normals[a]);
            } else {
                cell(b, grid, a, a + row, a + row + 1, a + 1);
            }
        }
    return b.take(std::move(name));
}

} // namespace

Mesh makeSphere(float radius, int segments, int rings) {
    return sphereFromTop(radius, segments, rings, mathf::kPi, "sphere");
}

Mesh makeDome(float radius, int segments, int rings) {
    // Ends at the equator and adds no triangles across the opening, so the dome has no floor.
    return sphereFromTop(radius, segments, rings, mathf::kPi / 2, "dome");
}

Mesh makeRoundedBox(Vector3 size, float radius, int cornerSegments, Vector3 centre) {
    const Vector3 h = size / 2;
    // A radius beyond half the shortest side would make the inner box negative: for size {1, 0.1,
    // 2}, a radius of 0.1 becomes 0.05.
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    cornerSegments = std::max(cornerSegments, 1);
    // Samples along one axis: the flat middle plus the rounded ends, spaced so
    // that the normals turn in equal steps (each face takes half of an edge's arc).
    auto samples = [&](float half) {
        std::vector<float> out;
        // For half 0.5, radius 0.1 and 3 segments, the positive samples are 0.4, 0.427, 0.458 and
        // 0.5, whose normals lean 0, 15, 30 and 45 degrees. The neighbouring face covers the other
        // 45.
        const float inner = half - radius;
        if (radius <= 1e-6f) return std::vector<float>{-half, half};
        for (int k = cornerSegments; k >= 1; --k)
            out.push_back(-inner -
                          radius * std::tan(static_cast<float>(k) / cornerSegments * mathf::kPi / 4));
        out.push_back(-inner);
        // When the rounding takes up the whole side, both inner samples would fall on 0, so only
        // one is kept.
        if (inner > 0) out.push_back(inner);
        for (int k = 1; k <= cornerSegments; ++k)
            out.push_back(inner + radius * std::tan(static_cast<float>(k) / cornerSegments * mathf::kPi / 4));
        return out;
    };
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Mesh grid;
    MeshBuilder b;
    for (int axis = 0; axis < 3; ++axis) {
        const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        const std::vector<float> us = samples(h[ua]), vs = samples(h[va]);
        for (float sign : {-1.0f, 1.0f}) {
            const auto base = static_cast<uint32_t>(grid.vertices.size());
            for (float v : vs)
                for (float u : us) {
                    Vector3 q;
                    q[axis] = sign * h[axis];
                    q[ua] = u;
                    q[va] = v;
                    // The nearest point of the box shrunk by the radius. Going out from it by the
                    // radius along the normal moves the flat sample q onto the rounded surface.
                    const Vector3 inner{std::clamp(q.x, -(h.x - radius), h.x - radius),
                                        std::clamp(q.y, -(h.y - radius), h.y - radius),
                                        std::clamp(q.z, -(h.z - radius), h.z - radius)};
                    Vector3 n = (q - inner).normalized();
                    // With radius 0 the sample is its own nearest point and gives no direction, so
                    // the face's normal is used.
                    if (n == Vector3::zero()) n = axes[axis] * sign;
                    const Vector3 p = inner + n * radius;
                    b.vertex(centre + p, n, {p[ua] + h[ua], p[va] + h[va]});
                    // Stored without the centre, which is harmless because winding depends only on
                    // differences between positions.
                    grid.vertices.push_back(p);
                    grid.normals.push_back(n);
                }
            const auto cols = static_cast<uint32_t>(us.size());
            for (uint32_t j = 0; j + 1 < vs.size(); ++j)
                for (uint32_t i = 0; i + 1 < cols; ++i) {
                    // Each face has its own block of vertices starting at base, so triangles never
                    // join two faces. On rounded edges the border points of both faces coincide
                    // and have equal normals, which hides the join.
                    const uint32_t a = base + j * cols + i;
                    cell(b, grid, a, a + 1, a + cols + 1, a + cols);
                }
        }
    }
    return b.take("rounded_box");
}

Mesh makePlane(Vector2 size) {
    MeshBuilder b;
    // size.y runs along z: {10, 4} spans x from -5 to 5 and z from -2 to 2, at height 0.
    const float x = size.x / 2, z = size.y / 2;
    b.quadFacing({-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, Vector3::up(), {size.x, size.y});
    return b.take("plane");
}

} // namespace vexa
