// Placing text in a rectangle: alignment, line breaks, wrapping; measuring with the real font.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"
#include "ui_font_fixture.h"

using namespace vexa;

namespace {

// Every character 10 pixels wide; lines 12 apart.
class MonoFont : public FontMetrics {
public:
    // Ignores character and size, so a line's width is its character count times 10.
    float advance(char32_t, int) override { return 10; }
    // Ascender 8, descender -2, line height 12. The line is 2 taller than ascender and descender
    // together, so a block measured with the wrong one of the two does not come out at 24.
    LineMetrics lineMetrics(int) override { return {8, -2, 12}; }
};

std::vector<StyledChar> plain(const std::string& s) {
    // Tags are switched off, so every character of the string takes up space in the layout.
    return parseRichText(s, Color::white(), false);
}

TEST(TextLayout, NineAlignmentsPlaceTheBlockInTheRectangle) {
    MonoFont font;
    const UiRect rect{100, 200, 200, 100}; // text block: 50 wide ("Hello"), 24 high (two lines)
    struct Case {
        TextAnchor anchor;
        float left, bottom; // of the block's bounds
    };
    // y grows upwards. Across, the spare width is 200 - 50 = 150, so the block starts at 100, 175
    // or 250. Down, the spare height is 100 - 24 = 76, so its bottom is at 276, 238 or 200.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 100, 276},    {TextAnchor::UpperCenter, 175, 276},
        {TextAnchor::UpperRight, 250, 276},   {TextAnchor::MiddleLeft, 100, 238},
        {TextAnchor::MiddleCenter, 175, 238}, {TextAnchor::MiddleRight, 250, 238},
        {TextAnchor::LowerLeft, 100, 200},    {TextAnchor::LowerCenter, 175, 200},
        {TextAnchor::LowerRight, 250, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const TextLayout t = layoutText(font, plain("Hello\nHi"), 20, rect, c.anchor, true);
        EXPECT_EQ(t.lines, 2);
        EXPECT_FLOAT_EQ(t.bounds.x, c.left);
        EXPECT_FLOAT_EQ(t.bounds.y, c.bottom);
        EXPECT_FLOAT_EQ(t.bounds.width, 50);
        EXPECT_FLOAT_EQ(t.bounds.height, 24);
        // The line break places no character: five letters and two make seven, and index 5 is the
        // H of "Hi".
        ASSERT_EQ(t.chars.size(), 7u);
        // First baseline one ascender below the block's top, the second a line lower.
        EXPECT_FLOAT_EQ(t.chars[0].y, c.bottom + 24 - 8);
        EXPECT_FLOAT_EQ(t.chars[5].y, c.bottom + 24 - 8 - 12);
        EXPECT_FLOAT_EQ(t.chars[1].x - t.chars[0].x, 10);
    }
    // Lines are aligned one by one.
    const TextLayout centred = layoutText(font, plain("Hello\nHi"), 20, rect, TextAnchor::MiddleCenter, true);
    // "Hi" is 20 wide and is centred in the rectangle by itself: 100 + (200 - 20) / 2 = 190, not
    // the block's left edge of 175.
    EXPECT_FLOAT_EQ(centred.chars[5].x, 190);
    const TextLayout right = layoutText(font, plain("Hello\nHi"), 20, rect, TextAnchor::LowerRight, true);
    EXPECT_FLOAT_EQ(right.chars[5].x, 280);
}

TEST(TextLayout, WrapsAtSpacesAndKeepsLongWordsWhole) {
    MonoFont font;
    struct Case {
        const char* text;
        float width;
        bool wrap;
        std::vector<std::u32string> lines;
    };
    // "one two" is 70 wide and fits in 75, while the whole text needs 130. At 35 "three" is 50
    // wide and still stays in one piece. The space at which a line wraps is not placed, so "one
    // two" has none at its end.
    const Case cases[] = {
        {"one two three", 200, true, {U"one two three"}},
        {"one two three", 75, true, {U"one two", U"three"}},
        {"one two three", 35, true, {U"one", U"two", U"three"}},
        {"one two three", 35, false, {U"one two three"}},
        {"unbreakable", 30, true, {U"unbreakable"}},
        {"a\n\nb", 100, true, {U"a", U"", U"b"}},
        {"", 100, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextLayout t =
            layoutText(font, plain(c.text), 20, {0, 0, c.width, 100}, TextAnchor::UpperLeft, c.wrap);
        // Group the placed characters by baseline.
        std::vector<std::u32string> lines;
        // Higher than any baseline here, so the first character opens a line. The gap count below
        // is skipped for that line, since this start value is not a real baseline.
        float lastY = 1e9f;
        const int expectedLines = static_cast<int>(c.lines.size());
        for (const PlacedChar& p : t.chars) {
            if (p.y != lastY) {
                // Empty lines leave a baseline gap.
                const int skipped = lines.empty() ? 0 : static_cast<int>((lastY - p.y) / 12) - 1;
                // In "a\n\nb" the baselines lie 24 apart, and 24 / 12 - 1 = 1 empty line goes in
                // before b.
                for (int k = 0; k < skipped; ++k) lines.emplace_back();
                lines.emplace_back();
                lastY = p.y;
            }
            lines.back() += p.code;
        }
        EXPECT_EQ(lines, c.lines);
        // The empty text is checked only for placing no characters; its line count is left open.
        if (expectedLines > 0) {
            EXPECT_EQ(t.lines, expectedLines);
        }
    }
}

using RealFont = vexa_test::WithUiFont;

TEST_F(RealFont, MeasuresAndRasterisesGlyphs) {
    const LineMetrics m = font_->lineMetrics(32);
    EXPECT_GT(m.ascender, 20);
    EXPECT_LT(m.descender, 0);
    EXPECT_NEAR(m.lineHeight, m.ascender - m.descender, 2); // rounded to whole pixels
    // Proportional: W is wider than i, and sizes scale the advance.
    EXPECT_GT(font_->advance('W', 32), font_->advance('i', 32) * 2);
    // If each advance is rounded by up to half a pixel, doubling the smaller one is off by up to 1
    // and the larger adds 0.5, hence 1.5.
    EXPECT_NEAR(font_->advance('W', 64), 2 * font_->advance('W', 32), 1.5f);

    const GlyphBitmap& a = font_->glyph('A', 32);
    EXPECT_GT(a.width, 10);
    EXPECT_GT(a.height, 15);
    EXPECT_NEAR(a.top, a.height, 2); // 'A' sits on the baseline
    int inked = 0;
    // Counts pixels that are more than half covered, so a bitmap of the right size but left blank
    // fails.
    for (uint8_t v : a.coverage) inked += v > 128;
    EXPECT_GT(inked, 30);
    // A space has no bitmap but still moves the pen, so code that draws glyphs has to skip zero
    // widths without losing the advance.
    EXPECT_EQ(font_->glyph(' ', 32).width, 0);
    EXPECT_GT(font_->glyph(' ', 32).advance, 0);
}

TEST_F(RealFont, TextsOfDifferentSizesInTurnGetTheirOwnGlyphs) {
    // The addresses are kept on purpose: the loop expects the very same objects back, so looking
    // up one size may neither replace nor move a glyph of the other.
    const GlyphBitmap* small = &font_->glyph('A', 16);
    const GlyphBitmap* big = &font_->glyph('A', 48);
    EXPECT_LT(small->height * 2, big->height);
    for (int round = 0; round < 3; ++round) { // as a HUD's labels alternate sizes each frame
        EXPECT_EQ(&font_->glyph('A', 16), small);
        EXPECT_EQ(font_->advance('A', 48), big->advance);
        EXPECT_EQ(&font_->glyph('A', 48), big);
        EXPECT_EQ(font_->advance('A', 16), small->advance);
    }
    // Equal addresses mean that sizes 0 and 1 share one entry, not just two glyphs that look
    // alike.
    EXPECT_EQ(&font_->glyph('A', 0), &font_->glyph('A', 1)); // sizes are clamped before the lookup
}

TEST_F(RealFont, LaysOutTextWithTheFontsWidths) {
    const UiRect rect{0, 0, 400, 100};
    const TextLayout t = layoutText(*font_, plain("Hello"), 32, rect, TextAnchor::MiddleCenter, true);
    float sum = 0;
    for (char c : std::string("Hello")) sum += font_->advance(static_cast<char32_t>(c), 32);
    // The width is the plain sum of the advances, so the layout adds no spacing of its own between
    // letters.
    EXPECT_NEAR(t.bounds.width, sum, 0.01f);
    // Snapping the text to whole pixels would shift its centre by up to half a pixel, which 0.6
    // allows.
    EXPECT_NEAR(t.bounds.center().x, 200, 0.6f);
    EXPECT_NEAR(t.bounds.center().y, 50, 0.6f);
    EXPECT_LT(t.bounds.width, 400);

    // A width that holds "Hello" but not "Hello world" wraps before "world".
    const TextLayout w =
        layoutText(*font_, plain("Hello world"), 32, {0, 0, sum + 5, 100}, TextAnchor::UpperLeft, true);
    EXPECT_EQ(w.lines, 2);
}

TEST(FontFile, MissingOrBrokenFilesAreReported) {
    const auto dir = std::filesystem::temp_directory_path();
    // The stream that writes this file is a temporary, closed at the end of its statement, so the
    // text is on disk before Font opens it.
    const auto bogus = dir / "vexa_ui_not_a_font.ttf";
    { std::ofstream(bogus) << "no font here"; }
    for (const auto& file : {dir / "vexa_ui_no_such_font.ttf", bogus}) {
        try {
            Font f(file);
            ADD_FAILURE() << "no error for " << file;
        } catch (const FontError& e) {
            // The message has to name the file. A failed expectation does not end the test, so the
            // loop goes on and the file is still removed.
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove(bogus);
}

} // namespace
