/*
 * Turns a camera's fractional rectangle into pixels, once in full and once cropped to the screen.
 */
#include "platform/render/viewport.h"

#include <algorithm>
#include <cmath>

namespace vexa {

namespace {
// Keeps absurd rectangles inside what glViewport accepts.
int toPixel(float fraction, int extent) {
    const double v = std::round(static_cast<double>(fraction) * extent);
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(v, -32768.0, 32767.0));
}
} // namespace

CameraViewport cameraViewport(const ViewportRect& r, int screenWidth, int screenHeight) {
    CameraViewport v;
    // Edges are rounded, not widths: on 101 pixels, halves meet at 50.5, rounded to 51, giving
    // widths 51 and 50.
    const int x0 = toPixel(r.x, screenWidth), x1 = toPixel(r.x + r.width, screenWidth);
    const int y0 = toPixel(r.y, screenHeight), y1 = toPixel(r.y + r.height, screenHeight);
    v.full = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    const int vx0 = std::max(x0, 0), vy0 = std::max(y0, 0);
    const int vx1 = std::min(x1, screenWidth), vy1 = std::min(y1, screenHeight);
    // Otherwise visible keeps its zero size and counts as empty.
    if (vx1 > vx0 && vy1 > vy0) v.visible = {vx0, vy0, vx1 - vx0, vy1 - vy0};
    return v;
}

} // namespace vexa
