/*
 * Turns the name of a key or pad button into a description of its glyph, and measures text in the
 * UI font. The looks are plain data (sprite names, colours, legends), so nothing is drawn here.
 * Measuring shares one font between calls and falls back to an estimate by character count when
 * that font can't be opened.
 */
#include "platform/ui/hint_glyphs.h"

#include <algorithm>
#include <memory>

#include "platform/ui/font.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_layout.h"

namespace vexa {

std::optional<HintGlyphLook> hintGlyphLook(std::string_view name, const HintGlyphColors& c) {
    // A cap without a mark is wide, to make room for its legend; one with a triangle stays square.
    const auto key = [&](std::string legend, std::string mark = {}) {
        const bool wide = mark.empty();
        return HintGlyphLook{"keycap", c.key, std::move(legend), std::move(mark), wide};
    };
    const auto disc = [&](const char* letter, Color fill) { return HintGlyphLook{"circle", fill, letter, {}, false}; };
    if (name == "Up") return key({}, "point_up");
    if (name == "Down") return key({}, "point_down");
    if (name == "Left") return key({}, "point_left");
    if (name == "Right") return key({}, "point_right");
    if (name == "Return") return key("Enter");
    if (name == "Escape") return key("Esc");
    if (name == "Space") return key("Space");
    if (name == "Tab") return key("Tab");
    if (name == "A") return disc("A", c.padA);
    if (name == "B") return disc("B", c.padB);
    if (name == "X") return disc("X", c.padX);
    if (name == "Y") return disc("Y", c.padY);
    if (name == "Start") return HintGlyphLook{"pill", c.key, "START", {}, true};
    if (name == "Back") return HintGlyphLook{"pill", c.key, "BACK", {}, true};
    if (name == "DPad") return HintGlyphLook{"dpad", c.key, {}, {}, false};
    return std::nullopt;
}

namespace {

// The UI font, opened once for measuring; null when there is none.
Font* measuringFont() {
    // A failed search or load is remembered too: the static is set once, so later calls go
    // straight to the estimate.
    static const std::unique_ptr<Font> font = []() -> std::unique_ptr<Font> {
        const auto file = findUiFont();
        if (file.empty()) return nullptr;
        try {
            return std::make_unique<Font>(file);
        } catch (const FontError&) {
            return nullptr;
        }
    }();
    return font.get();
}

} // namespace

float hintTextWidth(std::string_view text, int pixelSize) {
    const std::vector<StyledChar> chars = parseRichText(text, Color::white(), true);
    Font* font = measuringFont();
    // Matched colour tags are already gone from chars, so they add no width: 5 characters at 20
    // pixels give 0.6 * 100 = 60.
    if (!font) return 0.6f * static_cast<float>(pixelSize * static_cast<int>(chars.size()));
    float widest = 0;
    // The 1e9 limit is far wider than real text, so width forces no break; text with its own line
    // breaks gives its widest line.
    for (const TextLine& line : breakTextLines(*font, chars, pixelSize, 1e9f, false)) widest = std::max(widest, line.width);
    return widest;
}

} // namespace vexa
