#pragma once
#include "platform/render/camera.h"

namespace vexa {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0; // pixels, origin bottom-left
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where a camera draws. The picture is made for the full rectangle (its
// aspect and extent) and only the part on the screen is kept, so a
// rectangle half off the screen shows half of its picture, not a squeezed one.
struct CameraViewport {
    PixelRect full;    // the whole rectangle, possibly reaching off the screen
    PixelRect visible; // its part on the screen; empty when none
    float aspect() const { return full.height > 0 ? static_cast<float>(full.width) / full.height : 1.0f; }
};

// Edges are rounded to pixels so neighbouring rectangles meet without a gap.
CameraViewport cameraViewport(const ViewportRect& rect, int screenWidth, int screenHeight);

} // namespace vexa
