#pragma once
#include "platform/render/pixel_image.h"

namespace vexa {

// The off-screen picture a frame is drawn into: colour and depth, with
// multisampling when asked, resolved into a plain picture that screenshots
// read and that is copied to the window. Drawing off-screen lets the
// multisampling change with the quality level without a new window, and makes
// screenshots independent of what covers the window. Needs a current GL context.
// The window's back buffer (framebuffer 0), width x height, opaque, rows from the top; read it
// before the frame is shown.
PixelImage readWindow(int width, int height);

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // (Re)creates the buffers when the size or the sample count changed;
    // samples are clamped to what the GL offers (0 = none).
    void ensure(int width, int height, int samples);
    void bind() const;
    // Finishes the picture (resolves the samples); call before read or present.
    void resolve();
    PixelImage read() const; // opaque, rows from the top
    // Copies the picture into the window's back buffer, which must be this size.
    void present() const;
    // Stretches the (resolved) picture over the whole of the window's back buffer, pixel for pixel (nearest),
    // and leaves that buffer bound for drawing.
    void stretchIntoWindow(int width, int height) const;

    // Binds the (resolved) picture for drawing over it without multisampling.
    void bindPicture() const;
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    int requestedSamples() const { return requested_; }

private:
    void release();
    unsigned pictureFramebuffer() const { return samples_ > 0 ? resolveFbo_ : drawFbo_; }

    int width_ = 0, height_ = 0, samples_ = 0, requested_ = -1;
    unsigned drawFbo_ = 0, colour_ = 0, depth_ = 0;
    unsigned resolveFbo_ = 0, resolveColour_ = 0;
};

} // namespace vexa
