#pragma once
// Small meshes drawn alike, put into world space on the CPU and sent as one draw. A software
// rasteriser runs its whole vertex pipeline once per draw and once per instance of an instanced
// draw, so forty wheels cost forty times its set-up either way; merged, they cost it once.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/matrix.h"
#include "platform/core/mesh.h"

namespace vexa {

struct MergedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    Color color;
};

// The merged meshes of one camera's draws: their vertices in world space and their triangles.
// Needs a current GL context but for append.
class MergedMeshes {
public:
    std::vector<MergedVertex> vertices; // filled, then uploaded, once per camera
    std::vector<uint32_t> indices;      // three per triangle, into vertices

    // Adds the mesh's vertices placed by `model`, with normals turned by the column-major 3x3
    // `normal`, and its triangles with their corners in order, so each keeps its winding and the
    // colour of its last corner. A mesh without colours is white; triangles with an index past the
    // vertex list are left out, as the mesh cache leaves them.
    void append(const Mesh& mesh, const Matrix4x4& model, const float normal[9]);
    void clear();

    void create();
    void destroy();
    // Sends both lists to the GPU, for indexed draws with vertexArray() bound.
    void upload() const;
    unsigned vertexArray() const { return vao_; }

private:
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
};

} // namespace vexa
