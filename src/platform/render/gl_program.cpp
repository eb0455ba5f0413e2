/*
 * Builds a GL program from two shader bodies and answers uniform lookups from a map. The
 * constructor compiles both bodies behind a common header, links them and lists the active
 * uniforms, so most lookups need no GL call. A failed compile or link throws RenderError with the
 * driver's log, after deleting the GL objects made so far. The object owns its program: a move
 * hands it over and leaves 0 behind.
 */
#include "platform/render/gl_program.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <utility>

namespace vexa {

// The offset is in bytes into the buffer bound to GL_ARRAY_BUFFER at this call; GL takes it in the
// form of a pointer.
void floatAttribute(unsigned index, int size, int stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing null and is 0 when there is no log, so the buffer holds at
    // least one character.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// The body must not carry its own #version, as the header already puts one on the first line,
// where GLSL wants it.
GLuint compile(GLenum kind, std::string_view name, std::string_view body) {
    const std::string source = glslHeader() + std::string(body);
    const GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log goes with the shader, so it is fetched before the delete.
        const std::string log = infoLog(s, false);
        glDeleteShader(s);
        throw RenderError("shader '" + std::string(name) + "' (" +
                          (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") does not compile: " + log);
    }
    return s;
}

} // namespace

std::string glslHeader() {
    if (epoxy_is_desktop_gl()) return "#version 330 core\n";
    // GLSL ES has no default float precision in fragment shaders, so it has to be declared.
    return "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
}

GlProgram::GlProgram(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody) {
    const GLuint vs = compile(GL_VERTEX_SHADER, name, vertexBody);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, name, fragmentBody);
    } catch (...) {
        // A constructor that throws doesn't run the destructor, so the vertex shader is deleted by
        // hand.
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked here and go away with the program. Doing it before the link
    // check covers success and failure alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = infoLog(id_, true);
        glDeleteProgram(id_);
        id_ = 0;
        throw RenderError("shader '" + std::string(name) + "' does not link: " + log);
    }
    readUniforms();
}

void GlProgram::readUniforms() {
    GLint count = 0, longest = 0;
    glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(id_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::string name(static_cast<size_t>(std::max(longest, 1)), '\0');
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id_, static_cast<GLuint>(i), longest, &length, &size, &type, name.data());
        // The buffer is reused for every uniform, so the key is cut to the length GL reports:
        // "color[0]" is taken whole and then stored as "color".
        std::string key(name.data(), static_cast<size_t>(std::max(length, 0)));
        // Arrays are listed as "name[0]"; callers ask for "name".
        if (key.size() > 3 && key.ends_with("[0]")) key.resize(key.size() - 3);
        uniforms_.emplace(key, glGetUniformLocation(id_, key.c_str()));
    }
}

GlProgram::~GlProgram() {
    // 0 after a move, when another object owns the program.
    if (id_) glDeleteProgram(id_);
}

GlProgram::GlProgram(GlProgram&& o) noexcept
    : id_(std::exchange(o.id_, 0)), uniforms_(std::move(o.uniforms_)) {}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
    // Assigning an object to itself would otherwise delete the program it is to keep.
    if (this != &o) {
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(o.id_, 0);
        uniforms_ = std::move(o.uniforms_);
    }
    return *this;
}

void GlProgram::use() const {
    glUseProgram(id_);
}

int GlProgram::uniform(std::string_view name) const {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    // Not active (or an array element): ask once, remember the answer.
    const std::string key(name);
    const int loc = glGetUniformLocation(id_, key.c_str());
    // A location of -1 is remembered too, so a uniform that the compiler dropped costs one query,
    // and glUniform calls ignore -1.
    uniforms_.emplace(key, loc);
    return loc;
}

} // namespace vexa
