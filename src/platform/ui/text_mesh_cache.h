#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vector.h"
#include "platform/ui/font.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_mesh.h"

namespace vexa {

class GlyphAtlas;
struct UiNode;

// Each drawn Text's glyph quads, kept from frame to frame. A text is laid
// out again only when its string, colour (group alpha included), pixel size
// (canvas scale included), rectangle width, rich text or wrap setting, the
// font or the atlas change; a moved or resized-in-height rectangle, another
// alignment or text effect only places the kept lines again. Otherwise the
// frame gets a copy of last frame's triangles.
class TextMeshCache {
public:
    // Appends the text's triangles (effect copies under the letters); false
    // when the atlas ran full.
    bool append(const UiNode& node, const Text& text, Font& font, GlyphAtlas& atlas, UiMesh& mesh);
    // Ends a frame: texts not drawn in it are forgotten.
    void endFrame();

    int layouts() const { return layouts_; }       // texts laid out afresh so far
    int placements() const { return placements_; } // texts placed afresh so far
    size_t size() const { return entries_.size(); }

private:
    // A glyph's quad from its line's pen start (y up from the baseline) and its place in the atlas.
    struct Glyph {
        size_t line = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        Color color;
    };
    // What a text effect adds: copies in one colour, moved by offset (pixels).
    struct Effect {
        int copies = 0; // 0 none, 1 a shadow, 4 an outline
        Color color;
        float dx = 0, dy = 0;
        friend bool operator==(const Effect&, const Effect&) = default;
    };
    struct Shape {
        std::string text;
        Color color;
        int pixelSize = 0;
        float width = 0;
        bool richText = false, wrap = false;
        const Font* font = nullptr;
        uint64_t atlasGeneration = 0;
    };
    struct Placement {
        float x = 0, y = 0, height = 0;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        Effect effect;
        friend bool operator==(const Placement&, const Placement&) = default;
    };
    struct Entry {
        Shape shape;
        bool shaped = false;
        LineMetrics metrics;
        std::vector<float> lineWidths;
        std::vector<Glyph> glyphs;
        Placement placement;
        bool placed = false;
        std::vector<Vector2> lineStarts;
        UiMesh mesh;
        unsigned frame = 0;
    };

    // Shape of a text as drawn now, compared without copying its string.
    static bool same(const Shape& kept, const Text& text, const Shape& now) {
        return kept.text == text.text && kept.color == now.color && kept.pixelSize == now.pixelSize &&
               kept.width == now.width && kept.richText == now.richText && kept.wrap == now.wrap &&
               kept.font == now.font && kept.atlasGeneration == now.atlasGeneration;
    }
    bool layOut(Entry& e, const Text& text, const Shape& shape, Font& font, GlyphAtlas& atlas);
    void place(Entry& e, const Placement& p);

    std::unordered_map<const Text*, Entry> entries_;
    std::vector<StyledChar> chars_; // the text being laid out, kept for its storage
    unsigned frame_ = 1;            // new entries start at 0, drawn in no frame
    size_t drawn_ = 0;              // entries drawn this frame
    int layouts_ = 0, placements_ = 0;
};

} // namespace vexa
