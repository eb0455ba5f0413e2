/*
 * Converts between stored bytes and float colours: byte 255 reads as 1, and writing clamps each
 * channel before rounding, so 0.5 is stored as 128.
 */
#include "platform/render/pixel_image.h"

#include <algorithm>
#include <cmath>

namespace vexa {

namespace {
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

Color PixelImage::color(int x, int y) const {
    const uint8_t* p = at(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void PixelImage::set(int x, int y, Color c) {
    uint8_t* p = at(x, y);
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

} // namespace vexa
