#pragma once
// A vertex buffer of effect vertices, refilled at every draw.
#include <vector>

#include "platform/render/effect_geometry.h"

namespace vexa {

// Needs a current GL context for create, destroy and draw.
struct StreamBuffer {
    unsigned vao = 0, vbo = 0;
    void create();
    void destroy();
    // The vertices as triangles, three each; nothing for none.
    void draw(const std::vector<EffectVertex>& v) const;
};

} // namespace vexa
