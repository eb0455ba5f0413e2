#pragma once
#include <vector>

#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace vexa {

class FontMetrics;

// A character placed: its pen position on the baseline, in pixels (y up).
struct PlacedChar {
    char32_t code = 0;
    float x = 0, y = 0;
    Color color;
};

struct TextLayout {
    std::vector<PlacedChar> chars; // line breaks left out
    UiRect bounds;                 // the lines' advance widths by their line heights
    int lines = 0;
};

// Lays the characters out in rect at pixelSize: lines break at "\n" and, with
// wrap, before a word that would pass the right edge (a word longer than the
// line stays whole). Lines start on whole pixels. Text passing the rectangle
// is not cut.
TextLayout layoutText(FontMetrics& font, const std::vector<StyledChar>& text, int pixelSize,
                      const UiRect& rect, TextAnchor alignment, bool wrap);

} // namespace vexa
