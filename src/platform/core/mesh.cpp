/*
 * Derives smooth vertex normals and axis-aligned bounds from a mesh's vertex and index arrays,
 * recomputing them on each call.
 */
#include "platform/core/mesh.h"

#include <algorithm>
#include <limits>

namespace vexa {

void Mesh::recalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // One out-of-range index drops the whole triangle before any vertex is read.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise winding in a left-handed frame: (b-a) x (c-a) points to the front.
        const Vector3 n = cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product stays unnormalised: its length is twice the triangle's area, so a face
        // of area 2 pulls a shared corner twice as hard as one of area 1.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = n.normalized();
}

Vector3 Mesh::boundsMin() const {
    if (vertices.empty()) return {};
    Vector3 m{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    for (const Vector3& v : vertices) m = min(m, v);
    return m;
}

Vector3 Mesh::boundsMax() const {
    if (vertices.empty()) return {};
    Vector3 m{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
              std::numeric_limits<float>::lowest()};
    for (const Vector3& v : vertices) m = max(m, v);
    return m;
}

} // namespace vexa
