#pragma once
// Large meshes cut into parts that a camera can leave out one by one.
#include <cstdint>
#include <vector>

#include "platform/core/vector.h"

namespace vexa {

// A run of a mesh's index list (three per triangle) and a sphere around its triangles, in mesh space.
struct MeshChunk {
    uint32_t firstIndex = 0, indexCount = 0;
    Vector3 centre;
    float radius = 0;
};

// A mesh with enough triangles to be worth it (a circuit's road, walls, scenery) has its triangles
// put in order cell by cell of a grid in mesh space, kChunkCells cells along its longest side,
// cells in the order their first triangle came (so for a mesh built along a road, neighbouring
// chunks follow each other), and gets one chunk per cell. Smaller meshes keep their order and get
// none. Every index must name one of the vertices.
inline constexpr int kChunkCells = 8;
std::vector<MeshChunk> chunkTriangles(const std::vector<Vector3>& vertices, std::vector<uint32_t>& indices);

} // namespace vexa
