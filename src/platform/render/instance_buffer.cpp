/*
 * Gathers 25 floats per instance on the CPU, sends them in one buffer, and draws ranges of it.
 * After create(), the order is clear(), add(), upload(), then draw(); placements added after an
 * upload are not seen until the next one.
 */
#include "platform/render/instance_buffer.h"

#include <epoxy/gl.h>

#include "platform/render/render_shaders.h"

namespace vexa {

void InstanceBuffer::create() {
    glGenBuffers(1, &vbo_);
}

void InstanceBuffer::destroy() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    vbo_ = 0;
}

void InstanceBuffer::add(const Matrix4x4& model, const float normal[9]) {
    floats_.insert(floats_.end(), model.m, model.m + 16);
    floats_.insert(floats_.end(), normal, normal + 9);
}

void InstanceBuffer::upload() const {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats_.size() * sizeof(float)), floats_.data(),
                 GL_STREAM_DRAW);
}

void InstanceBuffer::draw(int indexCount, size_t first, size_t count) const {
    using shaders::kInstanceModelAttribute, shaders::kInstanceNormalAttribute;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr auto stride = static_cast<GLsizei>(kFloats * sizeof(float));
    // The range starts through the attribute pointers, as this draw call takes no first instance:
    // first = 2 gives 2 * 25 * 4 = 200 bytes.
    const size_t base = first * kFloats * sizeof(float);
    const auto attribute = [&](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offset));
        glVertexAttribDivisor(index, 1);
    };
    // A matrix input takes one attribute per column: the model's start at bytes 0, 16, 32 and 48,
    // the normal's at 64, 76 and 88.
    for (GLuint c = 0; c < 4; ++c) attribute(kInstanceModelAttribute + c, 4, c * 4 * sizeof(float));
    for (GLuint c = 0; c < 3; ++c) attribute(kInstanceNormalAttribute + c, 3, (16 + c * 3) * sizeof(float));
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    // The enabled flags live in the bound vertex array, so left on they would affect its later
    // draws.
    for (GLuint c = 0; c < 4; ++c) glDisableVertexAttribArray(kInstanceModelAttribute + c);
    for (GLuint c = 0; c < 3; ++c) glDisableVertexAttribArray(kInstanceNormalAttribute + c);
}

} // namespace vexa
