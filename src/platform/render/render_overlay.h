#pragma once

namespace vexa {

// Something drawn over every camera's picture, such as the UI's canvases.
// Called inside the renderer's frame with the off-screen picture bound, the
// viewport covering it, no scissor, no depth test, no face culling and
// blending on (source alpha over). GL state it changes need not be restored.
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    // The work of the next drawOverlay at this size that needs no drawing (laying out, building
    // triangles), done while the GPU still draws the world; drawOverlay does it itself otherwise.
    virtual void prepareOverlay(int /*width*/, int /*height*/) {}
    virtual void drawOverlay(int width, int height) = 0;
};

} // namespace vexa
