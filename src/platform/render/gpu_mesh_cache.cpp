/*
 * Turns a Mesh into a vertex array with its buffers the first time get() sees it, and hands back
 * the stored Entry on later calls. get() drops bad triangles, lets chunkTriangles reorder the rest
 * and only then uploads, so the chunk ranges match the index buffer on the GPU. A hit checks only
 * the Mesh's address and owner, so changes to its contents after the upload are not picked up. GL
 * names are freed through release(), from collect(), the destructor, or get() when an address is
 * reused.
 */
#include "platform/render/gpu_mesh_cache.h"

#include <cstddef>
#include <epoxy/gl.h>
#include <vector>

#include "platform/render/gl_program.h"

namespace vexa {

namespace {

struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};

} // namespace

GpuMeshCache::~GpuMeshCache() {
    for (auto& [key, e] : entries_) release(e);
}

const GpuMeshCache::Entry* GpuMeshCache::get(const std::shared_ptr<const Mesh>& mesh, uint64_t frame) {
    if (!mesh || mesh->vertices.empty() || mesh->triangles.size() < 3) return nullptr;
    auto it = entries_.find(mesh.get());
    if (it != entries_.end()) {
        // An expired pointer locks to null, which cannot equal the non-null mesh, so a stale entry
        // at a reused address fails here.
        if (it->second.mesh.lock() == mesh) {
            it->second.lastUse = frame;
            return &it->second;
        }
        release(it->second); // the address belongs to a new mesh now
        entries_.erase(it);
    }

    const Mesh& m = *mesh;
    std::vector<Vertex> vertices(m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vector3 p = m.vertices[i];
        const Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::up();
        const Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2{};
        vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}};
    }
    // Indices past the vertex list would read outside the buffer; leave those triangles out.
    std::vector<uint32_t> indices;
    indices.reserve(m.triangles.size());
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const uint32_t a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        if (a < vertices.size() && b < vertices.size() && c < vertices.size())
            indices.insert(indices.end(), {a, b, c});
    }
    // Nothing is stored in this case, so such a mesh is filtered again on every call.
    if (indices.empty()) return nullptr;
    // Reorders indices in place, so it has to run before they are uploaded.
    std::vector<MeshChunk> chunks = chunkTriangles(m.vertices, indices);

    Entry e;
    e.mesh = mesh;
    e.indexCount = static_cast<int>(indices.size());
    const Vector3 lo = m.boundsMin(), hi = m.boundsMax();
    e.centre = (lo + hi) / 2;
    // Half the box's diagonal: a 2 x 2 x 1 box has diagonal 3 and radius 1.5.
    e.radius = (hi - lo).magnitude() / 2;
    e.chunks = std::move(chunks);
    e.lastUse = frame;
    // Colours count only with exactly one per vertex; otherwise buffers[2] stays 0, which tells
    // release() to delete two names, not three.
    const bool coloured = m.colors.size() == m.vertices.size();
    glGenVertexArrays(1, &e.vertexArray);
    glGenBuffers(coloured ? 3 : 2, e.buffers);
    glBindVertexArray(e.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, e.buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // This binding is recorded in the bound vertex array, so it must come after glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    floatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
    floatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
    floatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv));
    if (coloured) {
        glBindBuffer(GL_ARRAY_BUFFER, e.buffers[2]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.colors.size() * sizeof(Color)),
                     m.colors.data(), GL_STATIC_DRAW);
        floatAttribute(kColorAttribute, 4, sizeof(Color), 0);
    }
    glBindVertexArray(0);
    ++uploads_;
    // Entry has no destructor that frees GL names, so copying it is harmless. The returned pointer
    // survives later insertions, but not the erasing of its entry.
    return &(entries_[mesh.get()] = e);
}

void GpuMeshCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuMeshCache::release(Entry& e) {
    if (e.vertexArray) glDeleteVertexArrays(1, &e.vertexArray);
    if (e.buffers[0]) glDeleteBuffers(e.buffers[2] ? 3 : 2, e.buffers);
    e.vertexArray = 0;
    e.buffers[0] = e.buffers[1] = e.buffers[2] = 0;
}

} // namespace vexa
