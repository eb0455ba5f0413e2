/*
 * Keeps GL textures by name: find() makes a procedural one on a miss and add() does the uploading.
 * Every texture is recorded in byName_, the soft dot too, so the destructor and
 * setQuickFiltering() reach them all.
 */
#include "platform/render/gpu_textures.h"

#include <epoxy/gl.h>

#include "platform/render/procedural_textures.h"

namespace vexa {

namespace {

GLint minFilter(bool blendLevels) {
    return blendLevels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

} // namespace

void GpuTextures::setQuickFiltering(bool quick) {
    if (quick == quick_) return;
    quick_ = quick;
    // The filter is stored in each texture object, so existing ones are rewritten here; add()
    // reads quick_ for later ones.
    for (const auto& [name, t] : byName_) {
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter(t.blendLevels && !quick));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

unsigned GpuTextures::softDot() {
    if (!softDot_) softDot_ = add("__soft_dot", makeSoftDotTexture(), false);
    return softDot_;
}

GpuTextures::~GpuTextures() {
    for (auto& [name, t] : byName_) glDeleteTextures(1, &t.id);
}

unsigned GpuTextures::find(std::string_view name) {
    if (auto it = byName_.find(std::string(name)); it != byName_.end()) return it->second.id;
    if (auto image = makeProceduralTexture(name)) return add(std::string(name), *image);
    // A miss is not remembered, so the next call with this name tries to make it again.
    return 0;
}

unsigned GpuTextures::add(const std::string& name, const PixelImage& image, bool repeat) {
    GLuint id = 0;
    // Reusing the id keeps ids already handed out valid, the cached softDot_ among them.
    if (auto it = byName_.find(name); it != byName_.end())
        id = it->second.id;
    else
        glGenTextures(1, &id);
    const bool blendLevels = hasSharpLines(name);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    // Must follow the upload of level 0, which the smaller levels are computed from; both
    // minifying filters need them.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter(blendLevels && !quick_));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
    byName_[name] = {id, blendLevels};
    return id;
}

} // namespace vexa
