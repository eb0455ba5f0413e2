#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/mesh.h"
#include "platform/render/mesh_chunks.h"

namespace vexa {

// Vertex attribute of per-vertex colours; without them the renderer sets it to white.
inline constexpr unsigned kColorAttribute = 3;

// One vertex array per Mesh, uploaded the first time it is drawn. Entries
// are keyed by the Mesh's address and checked against a weak pointer, so a
// new Mesh that reuses a freed address is uploaded afresh, never confused
// with the old one. Needs a current GL context.
class GpuMeshCache {
public:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        unsigned vertexArray = 0;
        unsigned buffers[3] = {0, 0, 0}; // vertices, indices, colours (when the mesh has them)
        int indexCount = 0;
        Vector3 centre;   // of the mesh's bounds
        float radius = 0; // of a sphere around the bounds
        std::vector<MeshChunk> chunks; // of a large mesh, whose index list runs chunk by chunk
        uint64_t lastUse = 0;
    };

    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // nullptr for an empty mesh.
    const Entry* get(const std::shared_ptr<const Mesh>& mesh, uint64_t frame);
    // Drops entries whose Mesh is gone.
    void collect();
    size_t size() const { return entries_.size(); }
    size_t uploads() const { return uploads_; }

private:
    void release(Entry& e);
    std::unordered_map<const Mesh*, Entry> entries_;
    size_t uploads_ = 0;
};

} // namespace vexa
