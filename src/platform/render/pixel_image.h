/*
 * Keeps an image as one packed block of bytes with no padding between rows, addressed by pixel
 * position.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/color.h"

namespace vexa {

// 8-bit RGBA pixels, rows from the top down.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4

    PixelImage() = default;
    PixelImage(int w, int h)
        : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {}

    bool empty() const { return width <= 0 || height <= 0; }
    // x and y must lie inside the image. At width 10, pixel (2, 1) starts at byte (10 + 2) * 4 =
    // 48.
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    Color color(int x, int y) const;
    void set(int x, int y, Color c);
};

} // namespace vexa
