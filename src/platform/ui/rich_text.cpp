/*
 * Decodes UTF-8 into characters that each carry a colour, taking colour tags out on the way. Text
 * that can't hold a tag and is plain ASCII is copied directly. Otherwise parsing takes three
 * passes over the code points: find well-formed tags, pair openers with closers, then emit
 * characters while a stack holds the current colour. Tags left unpaired by the second pass come
 * out of the third as ordinary characters.
 */
#include "platform/ui/rich_text.h"

#include "platform/core/utf8.h"

#include <algorithm>
#include <string>

namespace vexa {

namespace {

struct Tag {
    size_t begin = 0, end = 0; // [begin, end) in the code points
    bool closing = false;
    Color color;
    bool matched = false;
};

// A colour tag starting at text[at] ('<'), or false.
bool readTag(const std::vector<char32_t>& text, size_t at, Tag& tag) {
    // Stopping at another '<' or a line break keeps a stray '<' from swallowing a real tag: in "a
    // < b <color=red>" the first one fails and the second is still found.
    size_t close = at + 1;
    while (close < text.size() && text[close] != '>' && text[close] != '<' && text[close] != '\n') ++close;
    if (close >= text.size() || text[close] != '>') return false;
    std::string inner;
    for (size_t i = at + 1; i < close; ++i) {
        // Tag names and colours are ASCII, and the narrowing cast below would mangle anything
        // else.
        if (text[i] > 0x7F) return false;
        inner += static_cast<char>(text[i]);
    }
    tag.begin = at;
    tag.end = close + 1;
    if (inner == "/color") {
        tag.closing = true;
        return true;
    }
    constexpr std::string_view kOpen = "color=";
    if (inner.rfind(kOpen, 0) != 0) return false;
    std::string value = inner.substr(kOpen.size());
    // Only a pair of quotes is removed; the size check keeps a lone quote from counting as both.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return parseHtmlColor(value, tag.color);
}

} // namespace

std::vector<StyledChar> parseRichText(std::string_view text, Color base, bool richText) {
    std::vector<StyledChar> out;
    parseRichText(text, base, richText, out);
    return out;
}

void parseRichText(std::string_view text, Color base, bool richText, std::vector<StyledChar>& out) {
    out.clear();
    // Plain ASCII without a tag, as most labels and clocks are: the bytes are the characters.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii && (!richText || text.find('<') == std::string_view::npos)) {
        out.resize(text.size());
        for (size_t i = 0; i < text.size(); ++i) out[i] = {static_cast<char32_t>(text[i]), base};
        return;
    }
    const std::vector<char32_t> codes = decodeUtf8(text);
    std::vector<Tag> tags;
    if (richText) {
        for (size_t i = 0; i < codes.size(); ++i) {
            Tag t;
            if (codes[i] == '<' && readTag(codes, i, t)) {
                tags.push_back(t);
                // The loop's ++i then lands on the first character after the tag.
                i = t.end - 1;
            }
        }
        // Pair openers with closers; whatever is left over is plain text.
        std::vector<size_t> open;
        // A closer takes the latest opener still waiting, which gives nesting. In
        // "<color=red>a<color=blue>b</color>" the closer pairs with blue, so the red tag stays as
        // text.
        for (size_t k = 0; k < tags.size(); ++k) {
            if (!tags[k].closing) {
                open.push_back(k);
            } else if (!open.empty()) {
                tags[open.back()].matched = tags[k].matched = true;
                open.pop_back();
            }
        }
    }
    out.reserve(codes.size());
    // The base colour at the bottom is never popped, because each matched closer follows its own
    // matched opener. stack.back() is therefore valid throughout.
    std::vector<Color> stack{base};
    size_t next = 0;
    for (size_t i = 0; i < codes.size();) {
        while (next < tags.size() && !tags[next].matched) ++next;
        // Tags are in text order and don't overlap, so one index moving forward is enough.
        if (next < tags.size() && tags[next].begin == i) {
            const Tag& t = tags[next++];
            if (t.closing) {
                stack.pop_back();
            } else {
                Color c = t.color;
                // Fading the base fades tagged text too: base alpha 0.5 and tag alpha 0.5 give
                // 0.25. A nested tag multiplies by the base, not by the colour around it.
                c.a *= base.a;
                stack.push_back(c);
            }
            i = t.end;
            continue;
        }
        out.push_back({codes[i], stack.back()});
        ++i;
    }
}

std::u32string plainText(const std::vector<StyledChar>& chars) {
    std::u32string s;
    s.reserve(chars.size());
    for (const StyledChar& c : chars) s += c.code;
    return s;
}

} // namespace vexa
