#pragma once
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vexa {

// A GPU-side failure: a shader that does not compile, a missing GL feature.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first lines of every shader for the running context: GLSL 330 core on
// desktop GL, 300 es (with precision) on GLES. Shader bodies are written to
// the subset both share. Needs a current GL context.
std::string glslHeader();

// Points vertex attribute `index` of the bound vertex array at `size` floats per vertex, `offset`
// bytes into each `stride`-byte vertex of the bound array buffer, and turns it on.
void floatAttribute(unsigned index, int size, int stride, size_t offset);

// A linked vertex + fragment program. The locations of its active uniforms
// are read once at link time, so looking one up never asks the driver. Needs
// a current GL context for its whole life.
class GlProgram {
public:
    GlProgram() = default;
    // Bodies without the #version line; name appears in error messages.
    GlProgram(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody);
    ~GlProgram();
    GlProgram(GlProgram&& o) noexcept;
    GlProgram& operator=(GlProgram&& o) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    unsigned id() const { return id_; }
    void use() const;
    int uniform(std::string_view name) const; // -1 when the program has none of that name

private:
    // Lets lookups by string_view find std::string keys without a copy.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void readUniforms();
    unsigned id_ = 0;
    mutable std::unordered_map<std::string, int, NameHash, std::equal_to<>> uniforms_;
};

} // namespace vexa
