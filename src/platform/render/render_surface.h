#pragma once

namespace vexa {

// Where the renderer's frames go: a window with a current OpenGL 3.3 core
// (or GLES 3.0) context.
class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    // Pixels of the drawable area (may differ from window units on high-DPI screens).
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    // Shows the back buffer (swap).
    virtual void present() = 0;
};

} // namespace vexa
