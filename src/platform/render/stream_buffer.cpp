/*
 * Draws a list of effect vertices by refilling one buffer and issuing one triangle draw; create
 * must run before draw, since the vertex layout is set up only there.
 */
#include "platform/render/stream_buffer.h"

#include <cstddef>
#include <epoxy/gl.h>

#include "platform/render/gl_program.h"

namespace vexa {

void StreamBuffer::create() {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    // Both are bound before the attributes are described, because the vertex array remembers the
    // buffer bound at that moment.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    constexpr int stride = sizeof(EffectVertex);
    floatAttribute(0, 3, stride, offsetof(EffectVertex, position));
    floatAttribute(1, 4, stride, offsetof(EffectVertex, color));
    floatAttribute(2, 2, stride, offsetof(EffectVertex, uv));
    glBindVertexArray(0);
}

void StreamBuffer::destroy() {
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    // Zeroed names make a second destroy do nothing.
    vao = vbo = 0;
}

void StreamBuffer::draw(const std::vector<EffectVertex>& v) const {
    if (v.empty()) return;
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Replaces the whole store, so the count may change freely between draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(EffectVertex)), v.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
}

} // namespace vexa
