#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vector.h"

namespace vexa {

// Triangle geometry shared by the renderer and mesh colliders.
struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;    // one per vertex, or empty
    std::vector<Vector2> uv;         // one per vertex, or empty
    std::vector<uint32_t> triangles; // three indices per triangle, clockwise seen from the front
    // One per vertex, or empty (white): multiplies the renderer's colour; a
    // triangle takes the colour of its last corner.
    std::vector<Color> colors;

    size_t triangleCount() const { return triangles.size() / 3; }
    void recalculateNormals();
    // Axis-aligned bounds in mesh space.
    Vector3 boundsMin() const;
    Vector3 boundsMax() const;
};

} // namespace vexa
