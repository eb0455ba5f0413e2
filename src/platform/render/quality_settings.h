#pragma once
#include <string_view>

#include "platform/core/engine_module.h"

namespace vexa {

// What one graphics quality level costs and shows.
struct QualityProfile {
    int level = 3;
    int msaaSamples = 4;     // 0: no multisampling
    int shadowSegments = 32; // corners of a blob shadow's disc
    bool softShadows = true; // blob shadows fade out towards the rim
    float drawDistance = 1;  // fraction of the scene's fog distance that is drawn
    int detail = 3;          // meshes with a higher minQuality are left out
    float renderScale = 1;   // share of the window's width and height the world is drawn at
    bool specular = true;    // sun highlights; without, lit meshes shade by diffuse and ambient light
};

// Levels 1 (fastest) to 3 (best); anything else is clamped into that range.
QualityProfile qualityProfile(int level);

// Whether a GL_RENDERER string names a software rasteriser (Mesa's llvmpipe
// or softpipe, SwiftShader and the like), on which only the lowest level stays fluid.
bool isSoftwareRenderer(std::string_view glRenderer);

// The level a windowed run starts at: the one asked for (1-3, clamped) when
// asked > 0, else the lowest on a software renderer, else the highest.
int startQualityLevel(int asked, std::string_view glRenderer);

// The engine's graphics quality level. Kept even without a window, so the
// game can read and set it in headless runs; the renderer applies it.
class QualitySettings : public EngineModule {
public:
    static constexpr int kLowest = 1;
    static constexpr int kHighest = 3;

    explicit QualitySettings(int level = kHighest) { setLevel(level); }
    int level() const { return level_; }
    // Clamped to kLowest..kHighest; the renderer picks it up in the next frame.
    void setLevel(int level);
    QualityProfile profile() const { return qualityProfile(level_); }

private:
    int level_ = kHighest;
};

} // namespace vexa
