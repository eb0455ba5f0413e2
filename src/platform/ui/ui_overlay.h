#pragma once
#include <filesystem>
#include <memory>

#include "platform/render/render_overlay.h"

namespace vexa {

class Log;
struct UiMesh;
class UiSystem;

// Draws the canvases over the cameras' picture in one batch. GPU resources
// and the font are made on the first draw; a font that cannot be loaded is
// named once in the log and texts are then left out. Needs the renderer's GL
// context current while drawing and when destroyed.
class UiOverlay : public RenderOverlay {
public:
    UiOverlay(UiSystem& ui, Log& log, std::filesystem::path fontFile);
    ~UiOverlay() override;
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;

    void prepareOverlay(int width, int height) override;
    void drawOverlay(int width, int height) override;
    int lastVertexCount() const { return lastVertices_; }

private:
    struct Gpu;
    UiSystem& ui_;
    Log& log_;
    std::filesystem::path fontFile_;
    std::unique_ptr<Gpu> gpu_;
    int lastVertices_ = 0;
    bool failed_ = false; // the GPU side could not be made; said once
    // What prepareOverlay made for the next draw: the triangles (null: nothing to draw) and the size.
    const UiMesh* prepared_ = nullptr;
    int preparedWidth_ = 0, preparedHeight_ = 0;
    bool isPrepared_ = false;
};

} // namespace vexa
