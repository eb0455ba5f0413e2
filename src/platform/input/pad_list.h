#pragma once

#include <chrono>
#include <iosfwd>
#include <string>

namespace vexa {

// For `--list-pads`: starts SDL's controller subsystem, gives it `wait` to
// report the pads already plugged in, and prints one line per pad,
// "<number> <GUID> <name>", or "no pads connected". Joysticks SDL has no
// controller mapping for are listed as "- <GUID> <name> (no controller mapping)"
// so that a mapping can be written for them.
void listPads(std::ostream& out, std::chrono::milliseconds wait = std::chrono::milliseconds(300));
std::string describePads(std::chrono::milliseconds wait = std::chrono::milliseconds(300));

} // namespace vexa
