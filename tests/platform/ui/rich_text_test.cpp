// Rich-text colour tags and line breaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/rich_text.h"

using namespace vexa;

namespace {

// Checks parseRichText, which turns a UTF-8 string and a base colour into one StyledChar per drawn
// character. The tests flatten that list in two ways: utf8(plainText(...)) gives the drawn text
// for comparison with ordinary literals, and colourLetter gives one letter per character, so a
// wrong colour shows at its position. utf8 picks one to four bytes by the size of the code point
// and does not check that the code point is valid.
std::string utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // For U+20AC the three parts are 0x2, 0x02 and 0x2C, which gives the bytes E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// One letter per colour run: 'w' base white, 'r' red, 'y' yellow, 'g' green, 'h' half-transparent red.
char colourLetter(Color c) {
    // The tolerance is needed for 'h': an alpha written as 80 is 128/255, about 0.502, not exactly
    // 0.5.
    const auto near = [&](Color k) {
        return std::abs(c.r - k.r) < 0.01f && std::abs(c.g - k.g) < 0.01f && std::abs(c.b - k.b) < 0.01f &&
               std::abs(c.a - k.a) < 0.01f;
    };
    if (near(Color::white())) return 'w';
    if (near(Color::red())) return 'r';
    if (near({1, 1, 0, 1})) return 'y';
    if (near({0, 1, 0, 1})) return 'g';
    if (near({1, 0, 0, 0.5f})) return 'h';
    // No expected string contains '?', so an unforeseen colour fails its case.
    return '?';
}

TEST(RichText, ColourTagsColourWhatTheyEncloseAndOthersStayText) {
    struct Case {
        const char* input;
        const char* text;    // what is drawn
        std::string colours; // a letter per drawn character
    };
    // Colours nest: in the case with two open tags, c turns red again after the inner tag closes,
    // giving "ryrw". A second closing tag with nothing left to close is drawn as eight
    // base-coloured characters.
    const Case cases[] = {
        {"plain", "plain", "wwwww"},
        {"a<color=#FF0000>b</color>c", "abc", "wrw"},
        {"<color=#FF000080>x</color>", "x", "h"},
        {"<color=#ff0>y</color>", "y", "y"},
        {"<color=red>r</color><color=\"#00FF00\">g</color>", "rg", "rg"},
        {"<color=#FF0000>a<color=#FFFF00>b</color>c</color>d", "abcd", "ryrw"},
        {"Lap <color=#FFFF00>2</color>/3\nPos", "Lap 2/3\nPos", "wwwwywwwwww"},
        // Malformed or unpaired tags are shown as they are.
        {"<color=#FF0000>open", "<color=#FF0000>open", std::string(19, 'w')},
        {"close</color>", "close</color>", std::string(13, 'w')},
        {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>", std::string(24, 'w')},
        {"<colour=#FF0000>x</colour>", "<colour=#FF0000>x</colour>", std::string(26, 'w')},
        {"a<b", "a<b", "www"},
        {"<color=#FF0000 x", "<color=#FF0000 x", std::string(16, 'w')},
        {"<>", "<>", "ww"},
        {"<color=#F00>a</color></color>", "a</color>", "rwwwwwwww"},
    };
    std::vector<StyledChar> kept; // reused from case to case, as the UI reuses its buffer
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const auto chars = parseRichText(c.input, Color::white(), true);
        parseRichText(c.input, Color::white(), true, kept);
        // kept still holds the previous case's characters when it is passed in, so a parser that
        // appended instead of replacing would fail here.
        EXPECT_EQ(kept, chars);
        EXPECT_EQ(utf8(plainText(chars)), c.text);
        std::string letters;
        for (const StyledChar& ch : chars) letters += colourLetter(ch.color);
        EXPECT_EQ(letters, c.colours);
    }
}

TEST(RichText, SwitchedOffTagsAreText) {
    const auto chars = parseRichText("<color=#FF0000>a</color>", Color::white(), false);
    EXPECT_EQ(utf8(plainText(chars)), "<color=#FF0000>a</color>");
}

TEST(RichText, TagColourKeepsTheBaseAlpha) {
    const auto chars = parseRichText("a<color=#FF0000>b</color>", {0.5f, 0.5f, 0.5f, 0.4f}, true);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_FLOAT_EQ(chars[0].color.r, 0.5f);
    EXPECT_FLOAT_EQ(chars[1].color.r, 1);
    EXPECT_FLOAT_EQ(chars[1].color.g, 0);
    // Six digits name no alpha, so b takes the base's 0.4 and fades together with the text around
    // it.
    EXPECT_FLOAT_EQ(chars[1].color.a, 0.4f);
}

TEST(RichText, Utf8IsDecodedAndBrokenBytesBecomeReplacementCharacters) {
    struct Case {
        std::string input;
        std::u32string expected;
    };
    // Each broken byte here yields its own U+FFFD and decoding goes on at the next byte, so the
    // three bytes of the surrogate give three. The literal after \xFF is split because b is a hex
    // digit and would be read as part of the escape.
    const Case cases[] = {
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC 5", U"\u20AC 5"},
        {"\xF0\x9F\x8F\x81", U"\U0001F3C1"},
        {"a\xFF"
         "b",
         U"a\uFFFDb"},
        {"\xC3", U"\uFFFD"},
        {"\xC0\x80", U"\uFFFD\uFFFD"},           // an overlong zero
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a lone surrogate
    };
    for (const Case& c : cases)
        EXPECT_EQ(plainText(parseRichText(c.input, Color::white(), true)), c.expected);
}

} // namespace
