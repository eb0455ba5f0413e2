#pragma once

#include <optional>
#include <string_view>

namespace vexa {

// A named input channel. Pad channels are "Joystick<j>Axis<a>" (a = 1..10) and
// "Joystick<j>Button<b>" (b = 0..19) for pads j = 1..8; the menu channels are
// "Horizontal", "Vertical", "Submit" and "Cancel".
struct InputChannel {
    enum class Kind { PadAxis, PadButton, Horizontal, Vertical, Submit, Cancel };
    Kind kind = Kind::PadAxis;
    int pad = 0;   // 1-based, pad channels only
    int index = 0; // axis number (1..10) or button number (0..19)

    friend bool operator==(const InputChannel&, const InputChannel&) = default;
};

// nullopt for a name that is no channel (misspelt, empty, pad out of range).
std::optional<InputChannel> parseInputChannel(std::string_view name);

} // namespace vexa
