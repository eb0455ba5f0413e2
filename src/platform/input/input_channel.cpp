/*
 * Turns a channel name into an InputChannel, by whole-name match for the menu channels and by a
 * left-to-right parse for pad channels. The pad parse cuts the prefix, pad number, control word
 * and index off the front of the view in turn, and succeeds only when nothing is left. Matching is
 * case-sensitive.
 */
#include "platform/input/input_channel.h"

#include "platform/input/key_code.h"
#include "platform/input/raw_input_state.h"

#include <charconv>

namespace vexa {
namespace {

// Reads a plain decimal number (no sign, no leading zero) from the front of `s`.
std::optional<int> takeNumber(std::string_view& s) {
    if (s.empty() || s[0] < '0' || s[0] > '9') return std::nullopt;
    // Gives each number one spelling: "0" passes, "01" does not.
    if (s[0] == '0' && s.size() > 1 && s[1] >= '0' && s[1] <= '9') return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Too many digits for an int is an error here, not a wrapped value.
    if (ec != std::errc()) return std::nullopt;
    s.remove_prefix(static_cast<size_t>(end - s.data()));
    return value;
}

} // namespace

std::optional<InputChannel> parseInputChannel(std::string_view name) {
    using Kind = InputChannel::Kind;
    if (name == "Horizontal") return InputChannel{Kind::Horizontal};
    if (name == "Vertical") return InputChannel{Kind::Vertical};
    if (name == "Submit") return InputChannel{Kind::Submit};
    if (name == "Cancel") return InputChannel{Kind::Cancel};

    constexpr std::string_view prefix = "Joystick";
    if (!name.starts_with(prefix)) return std::nullopt;
    name.remove_prefix(prefix.size());
    const auto pad = takeNumber(name);
    if (!pad || *pad < 1 || *pad > kPadKeyPads) return std::nullopt;

    Kind kind;
    if (name.starts_with("Axis")) {
        kind = Kind::PadAxis;
        name.remove_prefix(4);
    } else if (name.starts_with("Button")) {
        kind = Kind::PadButton;
        name.remove_prefix(6);
    } else {
        return std::nullopt;
    }
    const auto index = takeNumber(name);
    // Leftover text fails the name, so "Joystick1Button3x" is no channel.
    if (!index || !name.empty()) return std::nullopt;
    if (kind == Kind::PadAxis && (*index < 1 || *index > kPadAxes)) return std::nullopt;
    if (kind == Kind::PadButton && *index >= kPadButtons) return std::nullopt;
    return InputChannel{kind, *pad, *index};
}

} // namespace vexa
