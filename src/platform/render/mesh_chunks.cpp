/*
 * Groups a mesh's triangles by grid cell with a counting sort, rewrites the index list in that
 * order, and puts a sphere around each group. Each early return comes before indices is touched,
 * so an empty result means the caller's order is unchanged.
 */
#include "platform/render/mesh_chunks.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace vexa {

namespace {

constexpr size_t kMinTriangles = 256;

struct CellKey {
    int x, y, z;
    friend bool operator==(const CellKey&, const CellKey&) = default;
};
struct CellHash {
    size_t operator()(const CellKey& k) const {
        return (static_cast<size_t>(k.x) * 73856093u) ^ (static_cast<size_t>(k.y) * 19349663u) ^
               (static_cast<size_t>(k.z) * 83492791u);
    }
};

} // namespace

std::vector<MeshChunk> chunkTriangles(const std::vector<Vector3>& vertices, std::vector<uint32_t>& indices) {
    const size_t triangles = indices.size() / 3;
    if (triangles < kMinTriangles || vertices.empty()) return {};
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // Cells are cubes sized by the longest side: bounds of 80 x 8 x 40 give cells of 10.
    const float cellSize = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}) / kChunkCells;
    // Flat in every direction would mean dividing by zero below; the negated test also stops NaN.
    if (!(cellSize > 0)) return {};

    // Each triangle's cell, by its first corner; cells numbered in the order they first come.
    std::unordered_map<CellKey, uint32_t, CellHash> cellOf;
    std::vector<uint32_t> cell(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t a = indices[t * 3];
        const Vector3 p = a < vertices.size() ? vertices[a] : lo;
        const CellKey k{static_cast<int>(std::floor((p.x - lo.x) / cellSize)),
                        static_cast<int>(std::floor((p.y - lo.y) / cellSize)),
                        static_cast<int>(std::floor((p.z - lo.z) / cellSize))};
        // A new cell gets the map's size before insertion as its number, a known one keeps its
        // own. A corner on the upper bound lands in cell 8, which the map takes like any other.
        cell[t] = cellOf.try_emplace(k, static_cast<uint32_t>(cellOf.size())).first->second;
    }
    if (cellOf.size() < 2) return {};
    std::vector<uint32_t> start(cellOf.size() + 1, 0);
    // Counting one slot up lets the running sum give each cell's first triangle: counts 3, 2, 4
    // become starts 0, 3, 5, 9.
    for (uint32_t c : cell) ++start[c + 1];
    for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    std::vector<uint32_t> sorted(indices.size());
    // A copy that advances as cells fill, since start is needed intact for the chunks.
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (size_t t = 0; t < triangles; ++t) {
        // Triangles are visited in their old order, so they keep it within a cell.
        const uint32_t at = fill[cell[t]]++ * 3;
        std::copy_n(indices.begin() + static_cast<long>(t * 3), 3, sorted.begin() + at);
    }
    indices = std::move(sorted);

    std::vector<MeshChunk> chunks(cellOf.size());
    for (size_t c = 0; c < chunks.size(); ++c) {
        MeshChunk& ch = chunks[c];
        ch.firstIndex = start[c] * 3;
        // With starts 0, 3, 5, 9, cell 1 has firstIndex 9 and indexCount 6.
        ch.indexCount = (start[c + 1] - start[c]) * 3;
        Vector3 cl{}, ch2{};
        bool any = false;
        // Bounds come from all three corners, not from the cell, because a triangle placed by its
        // first corner can reach outside it.
        for (uint32_t i = ch.firstIndex; i < ch.firstIndex + ch.indexCount; ++i) {
            if (indices[i] >= vertices.size()) continue;
            const Vector3 v = vertices[indices[i]];
            cl = any ? Vector3{std::min(cl.x, v.x), std::min(cl.y, v.y), std::min(cl.z, v.z)} : v;
            ch2 = any ? Vector3{std::max(ch2.x, v.x), std::max(ch2.y, v.y), std::max(ch2.z, v.z)} : v;
            any = true;
        }
        ch.centre = (cl + ch2) / 2;
        ch.radius = (ch2 - cl).magnitude() / 2;
    }
    return chunks;
}

} // namespace vexa
