#pragma once
#include <vector>

#include "platform/core/color.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"

namespace vexa {

class SpriteSheet;
struct SpriteFrame;

// A UI vertex: pixels (origin bottom-left), texture coordinates, colour and
// which texture it samples (0 the sprite sheet, 1 the glyph atlas's coverage).
struct UiVertex {
    float x = 0, y = 0, u = 0, v = 0;
    float r = 1, g = 1, b = 1, a = 1;
    float glyph = 0;
};

// Triangles, three vertices each, drawn in order.
class UiMesh {
public:
    std::vector<UiVertex> vertices;

    // An axis-aligned quad; uv0 at (x0, y0), uv1 at (x1, y1).
    void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c,
              float glyph);
    void triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
    // Covered area, for tests.
    float area() const;
};

// Cuts the triangles from `first` on to the rectangle, texture coordinates
// and colours following; triangles wholly outside are dropped.
void clipTriangles(std::vector<UiVertex>& vertices, size_t first, const UiRect& clip);

struct ImageStyle {
    Color color = Color::white();
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float borderScale = 1;       // pixels per sprite pixel of a sliced sprite's border
    bool preserveAspect = false; // drawn in the largest centred part of rect with the sprite's shape
};

// A sprite in rect: a sliced sprite keeps its border (shrunk when the rect
// is too small for it); with a fill method only fillAmount of the plain
// picture is emitted, cut from its origin.
void appendImage(UiMesh& mesh, const SpriteSheet& sheet, const SpriteFrame& frame, const UiRect& rect,
                 const ImageStyle& style);

} // namespace vexa
