#pragma once
#include <cstdint>
#include <string>

#include "platform/core/mesh.h"
#include "platform/core/quaternion.h"

namespace vexa {

// Collects vertices and triangles into a Mesh. Triangles are clockwise seen
// from the front; the "facing" helpers wind them so the front looks along a
// given direction, whatever order the corners come in.
class MeshBuilder {
public:
    uint32_t vertex(Vector3 position, Vector3 normal, Vector2 uv);
    void triangle(uint32_t a, uint32_t b, uint32_t c);
    // A flat quad with corners in order around its edge, facing `front`; uv
    // runs 0..uvScale over the corners p0 -> p1 (v) and p0 -> p3 (u).
    void quadFacing(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 front, Vector2 uvScale = {1, 1});
    // Copies another mesh in, scaled, then turned, then moved.
    void append(const Mesh& part, Vector3 offset = {}, Quaternion rotation = {}, Vector3 scale = {1, 1, 1});

    size_t vertexCount() const { return mesh_.vertices.size(); }
    Mesh take(std::string name);

private:
    Mesh mesh_;
};

// Closed shapes with normals and texture coordinates, standing on y = 0
// (the box is centred on its centre).
Mesh makeBox(Vector3 size, Vector3 centre = {});
Mesh makeCylinder(float radius, float height, int segments = 12);
// The cylinder's side alone, open at both ends: for a column whose ends are always hidden (standing
// on the ground, under a dome, inside another part).
Mesh makeTube(float radius, float height, int segments = 12);
Mesh makeCone(float radius, float height, int segments = 12);

} // namespace vexa
