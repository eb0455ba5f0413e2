/*
 * One strict sequence check, codeAt(), serves decoding, repair and validation. On a bad byte the
 * first two emit one U+FFFD and retry at the next byte, while isUtf8() gives up.
 */
#include "platform/core/utf8.h"

#include <cstddef>

namespace vexa {

namespace {

// The code point starting at s[i] and its length in bytes; 0 for a byte that starts no
// well-formed sequence.
size_t codeAt(std::string_view s, size_t i, char32_t& code) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes. For C3 A9, one follows: 3
    // shifted left by 6, plus 0x29, gives U+00E9.
    const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0) return 0;
    code = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
    for (int k = 1; k <= extra; ++k) {
        if (i + static_cast<size_t>(k) >= s.size()) return 0;
        const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((c >> 6) != 2) return 0;
        code = (code << 6) | (c & 0x3F);
    }
    static constexpr char32_t kMinFor[] = {0, 0x80, 0x800, 0x10000};
    // Refuse overlong forms (C0 80 would decode to 0), values past the Unicode range and
    // surrogates.
    if (code < kMinFor[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return static_cast<size_t>(extra) + 1;
}

} // namespace

std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    // A code point takes at least one byte, so this is enough room.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t code = 0;
        const size_t n = codeAt(s, i, code);
        out.push_back(n ? code : 0xFFFD);
        // A cut-off E2 82 yields two replacements, one per byte.
        i += n ? n : 1;
    }
    return out;
}

std::string repairUtf8(std::string_view s) {
    std::string out;
    // Only a first guess: each bad byte grows to three.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t code = 0;
        const size_t n = codeAt(s, i, code);
        if (n) out.append(s.substr(i, n));
        else out += "\xEF\xBF\xBD";
        i += n ? n : 1;
    }
    return out;
}

bool isUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        char32_t code = 0;
        const size_t n = codeAt(s, i, code);
        if (!n) return false;
        i += n;
    }
    return true;
}

} // namespace vexa
