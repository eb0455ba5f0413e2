#pragma once

#include <filesystem>
#include <optional>

namespace vexa {

// The store in the user-data folder SDL gives (on Linux $XDG_DATA_HOME/vexa/vexa-racer/prefs.sqlite).
// Falls back to prefs.sqlite in the working folder when there is no such folder.
std::filesystem::path defaultPrefsPath();

// The file the game uses: the --prefs option if given, else $VEXA_PREFS if set, else the default.
std::filesystem::path resolvePrefsPath(const std::optional<std::filesystem::path>& fromCommandLine);

} // namespace vexa
