#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// Decodes UTF-8 text; each byte that starts no well-formed sequence (overlong forms,
// surrogates and values above U+10FFFF included) becomes U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view s);
// True when every byte belongs to a well-formed sequence.
bool isUtf8(std::string_view s);
// The text with U+FFFD in place of each such byte.
std::string repairUtf8(std::string_view s);

} // namespace vexa
