#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vexa {

// A font file that cannot be read or is no font.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Vertical measures of a font at one pixel size (pixels, y up from the baseline).
struct LineMetrics {
    float ascender = 0;   // top of the tallest letters above the baseline
    float descender = 0;  // below the baseline (negative)
    float lineHeight = 0; // baseline to baseline
};

// What laying out text needs to know of a font.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual float advance(char32_t code, int pixelSize) = 0;
    virtual LineMetrics lineMetrics(int pixelSize) = 0;
};

// A rasterised glyph: 8-bit coverage, rows from the top.
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0; // from the pen position on the baseline to the bitmap's top-left (y up)
    float advance = 0;
    std::vector<uint8_t> coverage;
};

// A TrueType font through FreeType; glyphs are rasterised once per size and kept.
class Font : public FontMetrics {
public:
    explicit Font(const std::filesystem::path& file); // throws FontError
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    float advance(char32_t code, int pixelSize) override;
    LineMetrics lineMetrics(int pixelSize) override;
    const GlyphBitmap& glyph(char32_t code, int pixelSize);
    // The font draws this character itself (no missing-glyph box).
    bool hasGlyph(char32_t code) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The UI's font file: $VEXA_FONT when set, else DejaVu Sans where Debian
// puts it, else what fontconfig names; empty when there is none.
std::filesystem::path findUiFont();

} // namespace vexa
