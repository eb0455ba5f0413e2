#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/vector.h"
#include "platform/render/pixel_image.h"

namespace vexa {

class Engine;
class GameObject;
class RenderOverlay;
class RenderSurface;

// What the last frame drew; tests and benchmarks read it.
struct RenderStats {
    int cameras = 0;         // cameras with a visible part
    int skies = 0;           // cameras that drew some sky (none when it cannot show in their view)
    int meshesDrawn = 0;     // draw calls of meshes, summed over cameras
    int meshInstances = 0;   // meshes placed by them: an instanced draw places several
    int coarseMeshes = 0;    // drawn as their coarse version (a few pixels small), once per frame
    int mediumMeshes = 0;    // drawn as their medium version, once per frame
    int meshesCulled = 0;    // outside a camera's view or beyond the draw distance
    int triangles = 0;       // of meshes, summed over cameras
    int shadowTriangles = 0; // of blob shadows, once per frame
    int trailTriangles = 0;
    int particleQuads = 0; // summed over cameras
    int msaaSamples = 0;
    int worldWidth = 0, worldHeight = 0; // pixels the cameras drew at, before any stretch to the window
    int meshUploads = 0;                 // meshes sent to the GPU so far
    int meshesHeld = 0;                  // meshes on the GPU when the frame was drawn
};

// Finds the ground under a shadow caster: the world y of the first surface
// within maxDistance straight below origin that is not part of the caster
// itself, or nullopt.
using GroundProbe =
    std::function<std::optional<float>(const GameObject& caster, Vector3 origin, float maxDistance)>;

// Draws the scene in step 6 of every frame: all enabled cameras in ascending
// depth, each into its viewport rectangle (cropped where it leaves the
// screen), then the overlays (UI), then shows the frame. Meshes are lit by
// the scene's sun and ambient light and fogged; cameras that clear draw a sky
// gradient; blob shadows, trails and particles follow. The frame is drawn
// off-screen and copied to the surface, or, when the world is drawn below the
// window's size, stretched straight into the surface's back buffer with the
// overlays drawn over it there; screenshots read exactly what is shown. Needs
// the surface's GL context current for its whole life.
class Renderer : public EngineModule {
public:
    explicit Renderer(RenderSurface& surface);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void attach(Engine& engine) override;
    void draw() override;
    void shutdown() override;

    // Graphics quality 1-3 (clamped); shared with the engine's QualitySettings when present.
    void setQualityLevel(int level);
    int qualityLevel() const;

    // Solid meshes drawn alike go out together (on by default): small ones merged into one draw,
    // larger ones that share a mesh as one instanced draw. Off, each is a draw of its own.
    void setBatching(bool on);

    void setGroundProbe(GroundProbe probe) { groundProbe_ = std::move(probe); }
    // Overlays draw in the order they were added; the renderer does not own them.
    void addOverlay(RenderOverlay& overlay);
    void removeOverlay(RenderOverlay& overlay);

    // The next frame drawn is written to file as PNG (atomically). A failure
    // does not stop the game; it is kept in screenshotError().
    void requestScreenshot(std::filesystem::path file);
    bool screenshotPending() const { return screenshotFile_.has_value(); }
    int screenshotsWritten() const { return screenshotsWritten_; }
    const std::string& screenshotError() const { return screenshotError_; }

    // The last frame drawn, rows from the top. A frame that went straight to the window is read
    // from it before it is shown, and only while keepLastFrame is on; otherwise it is empty.
    PixelImage captureFrame() const;
    void keepLastFrame(bool on) { keepLastFrame_ = on; }
    const RenderStats& stats() const { return stats_; }
    // "4.5 (Core Profile) Mesa ..., llvmpipe ..." and the like.
    const std::string& glDescription() const { return glDescription_; }
    // GL_RENDERER alone: "llvmpipe (LLVM 15.0.6, 256 bits)" and the like.
    const std::string& glRenderer() const { return glRenderer_; }

private:
    struct Impl;
    // Where a frame's picture was drawn: off screen and then copied, or into the window's back buffer.
    enum class FrameWent { offScreen, straightToWindow };
    struct LastFrame {
        FrameWent went = FrameWent::offScreen;
        int width = 0, height = 0;
    };
    void drawOverlays(int width, int height);
    void finishFrame(FrameWent went, int width, int height);
    // Shows the frame finished last, if it is still waiting in the back buffer.
    void presentPendingFrame();
    RenderSurface& surface_;
    Engine* engine_ = nullptr;
    std::unique_ptr<Impl> impl_;
    std::vector<RenderOverlay*> overlays_;
    GroundProbe groundProbe_;
    int localQuality_ = 3;
    std::optional<std::filesystem::path> screenshotFile_;
    int screenshotsWritten_ = 0;
    std::string screenshotError_;
    RenderStats stats_;
    LastFrame lastFrame_;
    bool presentPending_ = false;
    bool keepLastFrame_ = false;
    PixelImage keptFrame_;
    std::string glDescription_;
    std::string glRenderer_;
};

} // namespace vexa
