#pragma once
// The key and pad-button glyphs that hint bars draw in front of their action
// words, all drawn from the UI's shape sprites.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/color.h"

namespace vexa {

// The colours of the glyphs.
struct HintGlyphColors {
    Color key = Color::fromHex("#A9B8CC", {});    // key caps, the Start pill and the d-pad
    Color legend = Color::fromHex("#0E1A2B", {}); // letters and triangles on them
    Color padA = Color::fromHex("#38D39F", {});
    Color padB = Color::fromHex("#E5484D", {});
    Color padX = Color::fromHex("#3F8CFF", {});
    Color padY = Color::fromHex("#FFC83D", {});
};

// How one glyph looks: a sprite in a colour, with a text legend or a small
// pointing sprite on it.
struct HintGlyphLook {
    std::string sprite;
    Color fill;
    std::string legend; // text on the glyph
    std::string mark;   // sprite on the glyph
    bool wide = false;  // as wide as its legend needs, not square
};

// Keyboard: "Up", "Down", "Left", "Right" (key caps with a triangle),
// "Return", "Escape", "Space", "Tab" (key caps with their legend). Pad: "A",
// "B", "X", "Y" (coloured discs), "Start", "Back" (pills) and "DPad" (the
// cross). nullopt for any other name.
std::optional<HintGlyphLook> hintGlyphLook(std::string_view name, const HintGlyphColors& colors);

// Width of a single line of UTF-8 text at pixelSize, in the same pixels,
// measured with the UI font (estimated when there is no font).
float hintTextWidth(std::string_view text, int pixelSize);

} // namespace vexa
