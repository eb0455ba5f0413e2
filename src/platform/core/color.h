/*
 * Holds a four-float colour with its arithmetic, blending and text parsing, all constexpr so that
 * colours can be worked out at compile time. Text goes through parseHtmlColor, which tries
 * Color::fromHex first and then a table of names whose hex strings are fed to the same fromHex.
 * The arithmetic treats alpha like the other channels and clamps nothing, so results may leave the
 * 0..1 range.
 */
#pragma once

#include "platform/core/mathf.h"

#include <array>
#include <optional>
#include <string_view>

namespace vexa {

// Linear RGBA, each channel nominally 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // These are 235/255 and 4/255, a warmer shade than the pure #ffff00 that parseHtmlColor gives
    // for "yellow".
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hex digits in either case).
    static constexpr std::optional<Color> fromHex(std::string_view hex);
    // Malformed text gives the fallback with no sign that parsing failed; use the optional form
    // when that matters.
    static constexpr Color fromHex(std::string_view hex, Color fallback) {
        return fromHex(hex).value_or(fallback);
    }

    constexpr Color& operator+=(Color o) {
        r += o.r;
        g += o.g;
        b += o.b;
        a += o.a;
        return *this;
    }
    constexpr Color& operator*=(float s) {
        r *= s;
        g *= s;
        b *= s;
        a *= s;
        return *this;
    }
    // x is passed by value, so the compound operator changes a copy and the caller's colour stays
    // as it was.
    friend constexpr Color operator+(Color x, Color y) { return x += y; }
    friend constexpr Color operator-(Color x, Color y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Alpha is scaled too: white() * 0.5f is half transparent, not an opaque gray.
    friend constexpr Color operator*(Color x, float s) { return x *= s; }
    friend constexpr Color operator*(float s, Color x) { return x *= s; }
    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Exact float comparison, so colours reached by different sums may differ by rounding, and a
    // NaN channel makes a colour unequal even to itself.
    friend constexpr bool operator==(Color x, Color y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr bool operator!=(Color x, Color y) { return !(x == y); }
};

// A t outside 0..1 carries on along the same line: from black to white, 1.5 gives 1.5 in red,
// green and blue.
constexpr Color lerpUnclamped(Color x, Color y, float t) {
    return x + (y - x) * t;
}
// Clamping t keeps the result between the two ends: red to blue at 0.25 is (0.75, 0, 0.25, 1), and
// at 3 it is blue.
constexpr Color lerp(Color x, Color y, float t) {
    return lerpUnclamped(x, y, mathf::clamp01(t));
}

namespace detail {

// The -1 for a character that isn't a hex digit lets fromHex tell it from a real 0.
constexpr int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Folds only the ASCII letters A to Z, without the locale, which also keeps it usable in constant
// expressions.
constexpr bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

} // namespace detail

constexpr std::optional<Color> Color::fromHex(std::string_view hex) {
    if (hex.empty() || hex[0] != '#') return std::nullopt;
    hex.remove_prefix(1);
    const std::size_t n = hex.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    // Short forms have one digit per channel and long ones two, so 3 or 6 digits give three
    // channels and 4 or 8 give four.
    const bool shortForm = n <= 4;
    const std::size_t channels = shortForm ? n : n / 2;
    // Alpha starts at 1 so that forms without an alpha part come out opaque.
    std::array<float, 4> c{0, 0, 0, 1};
    for (std::size_t i = 0; i < channels; ++i) {
        int v = 0;
        if (shortForm) {
            const int d = detail::hexDigit(hex[i]);
            if (d < 0) return std::nullopt;
            // Multiplying by 17 repeats the digit: 8 becomes 136, which is 0x88, and f becomes
            // 255.
            v = d * 17; // #f00 == #ff0000
        } else {
            const int hi = detail::hexDigit(hex[2 * i]), lo = detail::hexDigit(hex[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            v = hi * 16 + lo;
        }
        c[i] = static_cast<float>(v) / 255.0f;
    }
    return Color(c[0], c[1], c[2], c[3]);
}

// An HTML colour as rich-text colour tags write it: a hex form that fromHex
// takes, or one of the usual names ("red", "lightblue", ...). out is left
// untouched when the text is not a colour.
constexpr bool parseHtmlColor(std::string_view text, Color& out) {
    // Names can't be mistaken for hex, as fromHex turns down text that doesn't start with '#'.
    if (const std::optional<Color> c = Color::fromHex(text)) {
        out = *c;
        return true;
    }
    struct Named {
        std::string_view name;
        const char* hex;
    };
    constexpr Named kNames[] = {
        {"red", "#ff0000"},       {"cyan", "#00ffff"},   {"blue", "#0000ff"},    {"darkblue", "#0000a0"},
        {"lightblue", "#add8e6"}, {"purple", "#800080"}, {"yellow", "#ffff00"},  {"lime", "#00ff00"},
        {"fuchsia", "#ff00ff"},   {"white", "#ffffff"},  {"silver", "#c0c0c0"},  {"grey", "#808080"},
        {"gray", "#808080"},      {"black", "#000000"},  {"orange", "#ffa500"},  {"brown", "#a52a2a"},
        {"maroon", "#800000"},    {"green", "#008000"},  {"olive", "#808000"},   {"navy", "#000080"},
        {"teal", "#008080"},      {"aqua", "#00ffff"},   {"magenta", "#ff00ff"}, {"clear", "#00000000"},
    };
    for (const Named& n : kNames)
        if (detail::equalsIgnoreCase(text, n.name)) {
            // Dereferenced without a check because each hex string in the table is well formed; a
            // new entry must be too, or this reads an empty optional.
            out = *Color::fromHex(n.hex);
            return true;
        }
    return false;
}

} // namespace vexa
