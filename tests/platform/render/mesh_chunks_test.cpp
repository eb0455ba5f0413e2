// Large meshes cut into chunks a camera can leave out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/render/mesh_chunks.h"

using namespace vexa;

namespace {

// A strip of quads along x, from 0 to length, one unit wide: as a road is built.
struct Strip {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    // Neighbouring quads share a pair of vertices: pair i is vertex 2i at z = 0 and 2i + 1 at z =
    // 1. So 400 quads give 802 vertices and 2400 indices. The count must be above zero, as x is
    // divided by it.
    explicit Strip(int quads, float length = 100) {
        for (int i = 0; i <= quads; ++i) {
            const float x = length * static_cast<float>(i) / static_cast<float>(quads);
            vertices.push_back({x, 0, 0});
            vertices.push_back({x, 0, 1});
        }
        for (uint32_t i = 0; i < static_cast<uint32_t>(quads); ++i)
            indices.insert(indices.end(), {2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 1, 2 * i + 3, 2 * i + 2});
    }
};

// Sorts whole triangles but leaves the corners within each alone, so two lists match whatever
// order their triangles come in, yet differ if a corner moved or the winding turned.
std::vector<std::array<uint32_t, 3>> triangles(const std::vector<uint32_t>& indices) {
    std::vector<std::array<uint32_t, 3>> out;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) out.push_back({indices[i], indices[i + 1], indices[i + 2]});
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(MeshChunks, ALargeMeshRunsCellByCellAndKeepsEveryTriangle) {
    Strip strip(400);
    // Taken beforehand because chunkTriangles rearranges the index list in place.
    const auto before = triangles(strip.indices);
    const std::vector<MeshChunk> chunks = chunkTriangles(strip.vertices, strip.indices);
    ASSERT_EQ(chunks.size(), static_cast<size_t>(kChunkCells));
    EXPECT_EQ(triangles(strip.indices), before) << "the same triangles, each once, corners in their order";
    // Running end of the chunks so far. Each must start exactly there, and the final sum must
    // equal the index count, which rules out gaps and overlaps.
    uint32_t next = 0;
    for (const MeshChunk& c : chunks) {
        EXPECT_EQ(c.firstIndex, next) << "chunks follow each other along the index list";
        next += c.indexCount;
        for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i)
            EXPECT_LE((strip.vertices[strip.indices[i]] - c.centre).magnitude(), c.radius + 1e-3f);
    }
    EXPECT_EQ(next, strip.indices.size());
    for (size_t k = 1; k < chunks.size(); ++k)
        EXPECT_LT(chunks[k - 1].centre.x, chunks[k].centre.x) << "in the order the strip was built";
}

TEST(MeshChunks, SmallMeshesAreLeftAsTheyAre) {
    for (int quads : {10, 100}) { // up to 200 triangles
        Strip strip(quads);
        const std::vector<uint32_t> before = strip.indices;
        // An empty result means the mesh was not cut, and its indices must then keep their exact
        // order, so this compares the raw list, not the sorted triangles.
        EXPECT_TRUE(chunkTriangles(strip.vertices, strip.indices).empty()) << quads;
        EXPECT_EQ(strip.indices, before);
    }
}
