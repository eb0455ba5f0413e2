#pragma once
#include "platform/core/vector.h"

namespace vexa {

// A screen rectangle in pixels, origin bottom-left, y up.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Edges belong to the rectangle on the low side only, so neighbours never both hold a point.
    bool contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

} // namespace vexa
