#pragma once
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace vexa {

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

// A line of laid-out text: characters [begin, end) of the text and their advance width (pixels).
struct TextLine {
    size_t begin = 0, end = 0;
    float width = 0;
};

// Where layoutText breaks the lines.
std::vector<TextLine> breakTextLines(FontMetrics& font, const std::vector<StyledChar>& text, int pixelSize,
                                     float maxWidth, bool wrap);

// Pen position on the baseline (whole pixels) where line `line` of a block of
// lineCount lines starts, as layoutText places it.
Vector2 lineStart(const LineMetrics& metrics, size_t lineCount, size_t line, float lineWidth,
                  const UiRect& rect, TextAnchor alignment);

// Lays the characters out in rect at pixelSize: lines break at "\n" and, with
// wrap, before a word that would pass the right edge (a word longer than the
// line stays whole). Lines start on whole pixels. Text passing the rectangle
// is not cut.
TextLayout layoutText(FontMetrics& font, const std::vector<StyledChar>& text, int pixelSize,
                      const UiRect& rect, TextAnchor alignment, bool wrap);

} // namespace vexa
