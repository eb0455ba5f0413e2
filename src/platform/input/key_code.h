#pragma once

#include <string_view>
#include <vector>

namespace vexa {

// Every key the game can read, with the numbering players' stored bindings
// were written against. Letters are coded like lower-case ASCII and named by
// their capital; pad buttons exist once for "any pad" and once per pad 1..8.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Clear = 12,
    Return = 13,
    Pause = 19,
    Escape = 27,
    Space = 32,
    Exclaim, DoubleQuote, Hash, Dollar, Percent, Ampersand, Quote, LeftParen, RightParen, Asterisk, Plus,
    Comma, Minus, Period, Slash,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Colon = 58, Semicolon, Less, Equals, Greater, Question, At,
    LeftBracket = 91, Backslash, RightBracket, Caret, Underscore, BackQuote,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    LeftCurlyBracket = 123, Pipe, RightCurlyBracket, Tilde,
    Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod = 266, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter, KeypadEquals,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow,
    Insert = 277, Home, End, PageUp, PageDown,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
    Numlock = 300, CapsLock, ScrollLock,
    RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
    RightCommand = 309, LeftCommand, LeftWindows, RightWindows, AltGr,
    Help = 315, Print, SysReq, Break, Menu,
    Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
#define VEXA_PAD_KEYS(P, first)                                                                            \
    P##Button0 = first, P##Button1, P##Button2, P##Button3, P##Button4, P##Button5, P##Button6, P##Button7, \
        P##Button8, P##Button9, P##Button10, P##Button11, P##Button12, P##Button13, P##Button14,           \
        P##Button15, P##Button16, P##Button17, P##Button18, P##Button19
    VEXA_PAD_KEYS(Joystick, 330), // any pad
    VEXA_PAD_KEYS(Joystick1, 350),
    VEXA_PAD_KEYS(Joystick2, 370),
    VEXA_PAD_KEYS(Joystick3, 390),
    VEXA_PAD_KEYS(Joystick4, 410),
    VEXA_PAD_KEYS(Joystick5, 430),
    VEXA_PAD_KEYS(Joystick6, 450),
    VEXA_PAD_KEYS(Joystick7, 470),
    VEXA_PAD_KEYS(Joystick8, 490),
#undef VEXA_PAD_KEYS
};

inline constexpr int kPadKeyPads = 8;        // pads 1..8 have their own button keys
inline constexpr int kPadKeyButtons = 20;    // buttons 0..19 per pad
inline constexpr int kKeyCodeLimit = 512;    // every code is below this

// The name as bindings store it ("P", "Return", "Joystick1Button16"); "" for a code that is no key.
std::string_view keyName(KeyCode key);
// Exact, case-sensitive match; an unknown or empty name gives KeyCode::None.
KeyCode keyFromName(std::string_view name);
// Every key, None first, in ascending code order (the order key scans walk).
const std::vector<KeyCode>& allKeyCodes();
bool isKey(KeyCode key); // a code that names a key (None included)

// Button b of pad 1..8, or of any pad with pad 0; None when out of range.
KeyCode padButtonKey(int pad, int button);

constexpr int toInt(KeyCode key) { return static_cast<int>(key); }

} // namespace vexa
