#pragma once

#include <functional>
#include <string_view>

namespace vexa {

// An http:// or https:// address with a host, free of spaces and control
// characters: the only kind of link the game hands to the desktop.
bool isWebAddress(std::string_view url);

// Opens url in the user's browser (xdg-open, started directly, never through
// a shell) without waiting for it. Refuses anything isWebAddress rejects.
// Returns whether the opener was started.
bool openWebPage(std::string_view url);

// Replaces what openWebPage runs for an accepted address (tests); nullptr
// restores xdg-open.
void setWebPageOpener(std::function<bool(std::string_view)> opener);

} // namespace vexa
