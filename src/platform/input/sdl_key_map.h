#pragma once

#include "platform/input/key_code.h"

#include <cstdint>

namespace vexa {

// The key for an SDL keycode (SDL_Keycode, layout-dependent: the letter printed
// on the key); None for keys the game has no code for.
KeyCode keyFromSdlKeycode(int32_t sdlKeycode);

// The mouse key for an SDL mouse button number (1 left, 2 middle, 3 right, ...).
KeyCode keyFromSdlMouseButton(int button);

} // namespace vexa
