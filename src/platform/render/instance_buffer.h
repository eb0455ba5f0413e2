#pragma once
// The placements of one camera's instanced draws: a model and a normal matrix per instance.
#include <cstddef>
#include <vector>

#include "platform/core/matrix.h"

namespace vexa {

// Needs a current GL context but for clear, add and empty.
class InstanceBuffer {
public:
    void create();
    void destroy();

    void clear() { floats_.clear(); }
    // `normal` is the column-major 3x3 that turns the mesh's normals.
    void add(const Matrix4x4& model, const float normal[9]);
    bool empty() const { return floats_.empty(); }
    // Sends the placements added since the last clear.
    void upload() const;
    // Draws the bound vertex array's `indexCount` indices `count` times, placed by the `count`
    // placements from `first` on; the vertex array reads them for this draw only.
    void draw(int indexCount, size_t first, size_t count) const;

private:
    static constexpr size_t kFloats = 16 + 9; // a model matrix, then a normal matrix
    std::vector<float> floats_;
    unsigned vbo_ = 0;
};

} // namespace vexa
