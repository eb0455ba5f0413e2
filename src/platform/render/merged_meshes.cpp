/*
 * Moves meshes into world space on the CPU and joins them into one vertex list and one index list.
 * create() records the vertex layout once; then each round runs clear(), append() per mesh and
 * upload(). Layout and buffers stay the same between rounds, and only their contents are replaced.
 */
#include "platform/render/merged_meshes.h"

#include <cstddef>
#include <epoxy/gl.h>

#include "platform/render/gl_program.h"

namespace vexa {

void MergedMeshes::append(const Mesh& mesh, const Matrix4x4& model, const float normal[9]) {
    const float* m = model.m;
    const size_t count = mesh.vertices.size();
    // Each list is used whole or not at all: one of the wrong length gives every vertex of this
    // mesh the default.
    const bool normals = mesh.normals.size() == count, uvs = mesh.uv.size() == count,
               colours = mesh.colors.size() == count;
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.resize(vertices.size() + count);
    // Taken after the resize, which may move the storage.
    MergedVertex* out = vertices.data() + base;
    for (size_t i = 0; i < count; ++i) {
        // Summed column by column, as the vertex shader sums its matrix product.
        const Vector3 p = mesh.vertices[i];
        const Vector3 n = normals ? mesh.normals[i] : Vector3::up();
        MergedVertex& v = out[i];
        for (int r = 0; r < 3; ++r) {
            // Elements 12 to 14 are the translation, which a normal must not get. The turned
            // normal is not rescaled to length 1 here.
            v.position[r] = m[r] * p.x + m[4 + r] * p.y + m[8 + r] * p.z + m[12 + r];
            v.normal[r] = normal[r] * n.x + normal[3 + r] * n.y + normal[6 + r] * n.z;
        }
        const Vector2 uv = uvs ? mesh.uv[i] : Vector2{};
        v.uv[0] = uv.x;
        v.uv[1] = uv.y;
        v.color = colours ? mesh.colors[i] : Color::white();
    }
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const uint32_t a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        // Checked before base is added, since afterwards a bad index could name another mesh's
        // vertex. With 100 vertices already in the list, corner 2 becomes 102.
        if (a < count && b < count && c < count)
            indices.insert(indices.end(), {base + a, base + b, base + c});
    }
}

void MergedMeshes::clear() {
    vertices.clear();
    indices.clear();
}

void MergedMeshes::create() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // floatAttribute ties each attribute to the array buffer bound at that moment, so this comes
    // first.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr int stride = sizeof(MergedVertex);
    // The mesh programs' inputs: position, normal, uv, colour.
    floatAttribute(0, 3, stride, offsetof(MergedVertex, position));
    floatAttribute(1, 3, stride, offsetof(MergedVertex, normal));
    floatAttribute(2, 2, stride, offsetof(MergedVertex, uv));
    floatAttribute(3, 4, stride, offsetof(MergedVertex, color));
    glBindVertexArray(0);
}

void MergedMeshes::destroy() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    // Zeroed names make a second destroy() do nothing.
    vao_ = vbo_ = ibo_ = 0;
}

void MergedMeshes::upload() const {
    // The index buffer belongs to the vertex array.
    glBindVertexArray(vao_);
    // Unlike the index buffer, this binding is not part of the vertex array, so it has to be set
    // again. The vertex array is left bound on return.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MergedVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
}

} // namespace vexa
