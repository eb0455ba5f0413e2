/*
 * Breaks styled text into lines, aligns the block of lines in a rectangle and gives every drawn
 * character a pen position on its baseline. layoutText() runs the whole path: breakTextLines()
 * yields index ranges with widths, lineStart() places each range, and the characters then advance
 * from there. Both block placements go through the same helper, so the bounds agree with the
 * lines.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/font.h"

namespace vexa {

namespace {

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

// Top of the block of lines in rect (y up).
float blockTop(const LineMetrics& m, size_t lineCount, const UiRect& rect, int row) {
    // For a rectangle from y 0 to 100 and two lines of height 20, the top is 100 for upper, 70 for
    // middle and 40 for lower rows.
    const float blockHeight = m.lineHeight * static_cast<float>(lineCount);
    return row == 0   ? rect.yMax()
           : row == 1 ? rect.y + (rect.height + blockHeight) / 2
                      : rect.y + blockHeight;
}

} // namespace

std::vector<TextLine> breakTextLines(FontMetrics& font, const std::vector<StyledChar>& text, int px,
                                     float maxWidth, bool wrap) {
    std::vector<TextLine> lines;
    TextLine line;
    size_t lastSpace = SIZE_MAX; // in the current line
    float widthAtSpace = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i].code;
        if (c == '\n') {
            // Line ranges are half open, and the line break itself belongs to neither line.
            line.end = i;
            lines.push_back(line);
            line = {i + 1, i + 1, 0};
            lastSpace = SIZE_MAX;
            continue;
        }
        const float a = font.advance(c, px);
        // Spaces may run past the width without causing a break. A word with no space before it on
        // its line is not split, and sticks out if it is too wide.
        if (wrap && !isSpace(c) && line.width + a > maxWidth && lastSpace != SIZE_MAX) {
            // Break at the last space: it and the spaces before it leave the line.
            TextLine done{line.begin, lastSpace, widthAtSpace};
            while (done.end > done.begin && isSpace(text[done.end - 1].code)) {
                --done.end;
                done.width -= font.advance(text[done.end].code, px);
            }
            lines.push_back(done);
            line.begin = lastSpace + 1;
            line.width = 0;
            // The part of the word already passed moves to the new line and is measured again.
            // With advances of 10 and a width of 45, "ab cd" breaks at the d: the first line keeps
            // "ab" at 20, and the new one starts at 10 for the c.
            for (size_t k = line.begin; k < i; ++k) line.width += font.advance(text[k].code, px);
            // The old space lies before the new line's start, so breaking at it again would give a
            // range that runs backwards.
            lastSpace = SIZE_MAX;
        }
        if (isSpace(c)) {
            lastSpace = i;
            widthAtSpace = line.width;
        }
        line.width += a;
        line.end = i + 1;
    }
    // The last line is added even when empty, so text ending in a line break gets an empty line
    // after it, and there is at least one line.
    line.end = text.size();
    lines.push_back(line);
    return lines;
}

Vector2 lineStart(const LineMetrics& m, size_t lineCount, size_t line, float lineWidth, const UiRect& rect,
                  TextAnchor alignment) {
    const int a = static_cast<int>(alignment);
    // Relies on TextAnchor listing three columns for each row: MiddleRight is 5, which gives
    // column 2 and row 1.
    const int column = a % 3, row = a / 3; // left/centre/right, upper/middle/lower
    const float x = column == 0   ? rect.x
                    : column == 1 ? rect.x + (rect.width - lineWidth) / 2
                                  : rect.xMax() - lineWidth;
    const float top = blockTop(m, lineCount, rect, row);
    // Drops from the block's top to the first baseline, then one line height per line. Rounding
    // puts each line's start on whole units.
    return {std::round(x), std::round(top - m.ascender - m.lineHeight * static_cast<float>(line))};
}

TextLayout layoutText(FontMetrics& font, const std::vector<StyledChar>& text, int pixelSize,
                      const UiRect& rect, TextAnchor alignment, bool wrap) {
    TextLayout out;
    if (text.empty() || pixelSize <= 0) {
        out.bounds = {rect.x, rect.y, 0, 0};
        return out;
    }
    const std::vector<TextLine> lines = breakTextLines(font, text, pixelSize, rect.width, wrap);
    const LineMetrics m = font.lineMetrics(pixelSize);
    const float blockHeight = m.lineHeight * static_cast<float>(lines.size());
    const float top = blockTop(m, lines.size(), rect, static_cast<int>(alignment) / 3);
    // Starts inside out, so the first line sets both edges.
    float minX = rect.xMax(), maxX = rect.x;
    for (size_t li = 0; li < lines.size(); ++li) {
        const TextLine& l = lines[li];
        const Vector2 start = lineStart(m, lines.size(), li, l.width, rect, alignment);
        float x = start.x;
        const float baseline = start.y;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + l.width);
        for (size_t i = l.begin; i < l.end; ++i) {
            out.chars.push_back({text[i].code, x, baseline, text[i].color});
            x += font.advance(text[i].code, pixelSize);
        }
    }
    if (maxX < minX) maxX = minX;
    out.lines = static_cast<int>(lines.size());
    // With y up, the rectangle's origin is the block's bottom, one block height below its top.
    out.bounds = {minX, top - blockHeight, maxX - minX, blockHeight};
    return out;
}

} // namespace vexa
