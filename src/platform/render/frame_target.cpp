/*
 * Owns the off-screen buffers of a frame and moves their pixels to the window or to memory. A
 * frame goes through ensure, bind, the drawing and resolve, and then through read, present or
 * stretchIntoWindow. With multisampling a second, single-sample framebuffer receives the resolved
 * colour; pictureFramebuffer chooses between the two, so the later steps work alike in both cases.
 * The methods change the GL framebuffer bindings and don't restore the earlier ones.
 */
#include "platform/render/frame_target.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>
#include <string>
#include <vector>

#include "platform/render/gl_program.h"

namespace vexa {

namespace {

// Looks at whatever is bound to GL_FRAMEBUFFER, so it has to run while the new framebuffer is
// still bound.
void checkComplete(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw RenderError(std::string("the off-screen ") + what + " framebuffer is incomplete (status " +
                          std::to_string(status) + ")");
}

// The pixels of a framebuffer's read buffer, opaque, rows from the top.
PixelImage readPixels(unsigned framebuffer, int width, int height) {
    PixelImage image(width, height);
    std::vector<uint8_t> raw(image.rgba.size());
    // glReadPixels can't read a multisampled framebuffer, which is why read passes the resolved
    // one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // No padding between rows: the copy below counts on exactly width * 4 bytes each.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const size_t row = static_cast<size_t>(width) * 4;
    // With height 3, image row 0 comes from raw row 2.
    for (int y = 0; y < height; ++y) // GL rows start at the bottom
        std::memcpy(&image.rgba[static_cast<size_t>(y) * row],
                    &raw[static_cast<size_t>(height - 1 - y) * row], row);
    // Blending may have left any alpha in the buffer; the image is to be opaque.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

} // namespace

FrameTarget::~FrameTarget() {
    release();
}

// Zeroing the names makes a second call harmless, and a target that was never built makes no GL
// calls here.
void FrameTarget::release() {
    if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    const GLuint rbs[3] = {colour_, depth_, resolveColour_};
    for (GLuint rb : rbs)
        if (rb) glDeleteRenderbuffers(1, &rb);
    drawFbo_ = resolveFbo_ = colour_ = depth_ = resolveColour_ = 0;
}

void FrameTarget::ensure(int width, int height, int samples) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Compares the count asked for, not the clamped one: asking for 16 where GL offers 8 would
    // otherwise rebuild the buffers every frame. This return leaves the bindings alone, so callers
    // still need bind before drawing.
    if (width == width_ && height == height_ && samples == requested_ && drawFbo_) return;
    release();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    width_ = width;
    height_ = height;
    requested_ = samples;
    samples_ = std::clamp(samples, 0, static_cast<int>(maxSamples));

    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    // With 0 samples this gives ordinary single-sample storage, so one path serves both cases.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    checkComplete("drawing");

    // Only colour is resolved, so this framebuffer has no depth buffer, and drawing over the
    // picture can't be depth tested.
    if (samples_ > 0) {
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glGenRenderbuffers(1, &resolveColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour_);
        checkComplete("resolve");
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
}

void FrameTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
}

void FrameTarget::bindPicture() const {
    glBindFramebuffer(GL_FRAMEBUFFER, pictureFramebuffer());
}

// Without multisampling the draw buffer already is the picture.
void FrameTarget::resolve() {
    if (samples_ <= 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // A multisampled blit needs source and target rectangles of equal size, so any stretching has
    // to wait until after this step.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

PixelImage readWindow(int width, int height) {
    return readPixels(0, std::max(width, 1), std::max(height, 1));
}

PixelImage FrameTarget::read() const {
    return readPixels(pictureFramebuffer(), width_, height_);
}

void FrameTarget::stretchIntoWindow(int width, int height) const {
    glDisable(GL_SCISSOR_TEST); // a blit is clipped by it
    glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Nearest: at half the window's size each picture pixel becomes a 2x2 block, an exact doubling
    // that a software rasteriser copies far faster than it blends.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds the window for both reading and drawing, undoing the split binding above.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies one to one. Unlike stretchIntoWindow it leaves the scissor test as it finds it, and an
// enabled one clips the copy.
void FrameTarget::present() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace vexa
