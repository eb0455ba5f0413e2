#pragma once

#include "platform/core/vector.h"
#include "platform/input/key_code.h"

#include <array>
#include <bitset>
#include <string>
#include <vector>

namespace vexa {

inline constexpr int kPadAxes = 10;    // axes 1..10 per pad
inline constexpr int kPadButtons = 20; // buttons 0..19 per pad

using KeySet = std::bitset<kKeyCodeLimit>;

// One pad slot. Axes run -1..1 (triggers 0..1); index a-1 holds axis a.
struct RawPad {
    bool connected = false;
    std::string name;
    std::string guid; // SDL's 32-hex-digit form
    std::array<float, kPadAxes> axes{};
    std::array<bool, kPadButtons> buttons{};
};

// One finger on the screen, position in pixels from the bottom-left corner.
struct RawTouch {
    int fingerId = 0;
    Vector2 position;
};

// What the devices report for one frame. Pad buttons live in `pads` only; the
// service derives their key codes.
struct RawInputState {
    KeySet keys;                 // keyboard keys and mouse buttons
    std::vector<RawPad> pads;    // index = pad number - 1; a slot stays once numbered
    Vector2 mousePosition;       // pixels, origin bottom-left
    Vector2 scroll;              // mouse wheel steps since the last sample; y > 0 away from the player
    std::vector<RawTouch> touches;
    std::string text;            // characters typed since the last sample, UTF-8, after layout and IME

    RawPad& pad(int number);     // grows the slots up to `number` (1-based)
    // Adds a device's pad: into an empty or disconnected slot it is copied; onto a
    // connected one, buttons are or-ed and the stronger deflection of each axis wins.
    void mergePad(int number, const RawPad& from);
    const RawPad* findPad(int number) const; // nullptr when never numbered
    void clear();
};

} // namespace vexa
