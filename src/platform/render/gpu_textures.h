#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

namespace vexa {

struct PixelImage;

// The procedural textures, each made and uploaded (mipmapped, repeating) the
// first time it is asked for, so a screen that draws none (a menu) starts
// without making them. Needs a current GL context.
class GpuTextures {
public:
    GpuTextures() = default;
    ~GpuTextures();
    GpuTextures(const GpuTextures&) = delete;
    GpuTextures& operator=(const GpuTextures&) = delete;

    // 0 for a name with no texture; a procedural one is made on first use.
    unsigned find(std::string_view name);
    unsigned softDot();  // the round particle and shadow spot, made on first use
    // Uploads an image under a name (replacing one of that name).
    unsigned add(const std::string& name, const PixelImage& image, bool repeat = true);
    // Quick: each pixel samples the nearest mipmap level alone instead of blending the two nearest,
    // half the texture reads for a software rasteriser. Applies to every texture, now and later;
    // grainy procedural textures, where no step between levels shows, sample so always.
    void setQuickFiltering(bool quick);

private:
    struct Texture {
        unsigned id = 0;
        bool blendLevels = true; // when filtering is not quick
    };
    std::unordered_map<std::string, Texture> byName_;
    bool quick_ = false;
    unsigned softDot_ = 0;
};

} // namespace vexa
