#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

namespace vexa {

struct PixelImage;

// The procedural textures, made and uploaded (mipmapped, repeating) when
// the renderer starts. Needs a current GL context.
class GpuTextures {
public:
    GpuTextures();
    ~GpuTextures();
    GpuTextures(const GpuTextures&) = delete;
    GpuTextures& operator=(const GpuTextures&) = delete;

    // 0 for a name with no texture.
    unsigned find(std::string_view name) const;
    unsigned softDot() const { return softDot_; }
    // Uploads an image under a name (replacing one of that name).
    unsigned add(const std::string& name, const PixelImage& image, bool repeat = true);

private:
    std::unordered_map<std::string, unsigned> byName_;
    unsigned softDot_ = 0;
};

} // namespace vexa
