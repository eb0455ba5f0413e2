#pragma once
#include <string_view>
#include <vector>

#include "platform/core/color.h"

namespace vexa {

// One character to draw, with its colour.
struct StyledChar {
    char32_t code = 0;
    Color color;
    friend bool operator==(const StyledChar&, const StyledChar&) = default;
};

// Decodes UTF-8 text (bad bytes become U+FFFD) in the base colour. With
// richText, "<color=X>...</color>" pairs colour what they enclose (X: #RGB,
// #RRGGBB, #RRGGBBAA, a colour name, optionally quoted; the tag's alpha
// multiplies the base alpha) and nest; a tag that is malformed or has no
// partner is kept as text. "\n" is a line break and stays in the output.
std::vector<StyledChar> parseRichText(std::string_view text, Color base, bool richText);
// The same into out (emptied first), reusing its storage.
void parseRichText(std::string_view text, Color base, bool richText, std::vector<StyledChar>& out);

// The characters alone, for tests and logs.
std::u32string plainText(const std::vector<StyledChar>& chars);

} // namespace vexa
