/*
 * Picks where the preferences store lives: the first non-empty choice among the caller's path, the
 * environment and the per-user default wins, without opening or checking the file.
 */
#include "platform/prefs/prefs_path.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cstdlib>

namespace vexa {

std::filesystem::path defaultPrefsPath() {
    // SDL_GetPrefPath needs no SDL_Init; it creates the folder.
    char* dir = SDL_GetPrefPath("vexa", "vexa-racer");
    if (!dir) return "prefs.sqlite";
    std::filesystem::path path = std::filesystem::path(dir) / "prefs.sqlite";
    SDL_free(dir);
    return path;
}

std::filesystem::path resolvePrefsPath(const std::optional<std::filesystem::path>& fromCommandLine) {
    if (fromCommandLine && !fromCommandLine->empty()) return *fromCommandLine;
    // An empty variable counts as unset.
    if (const char* env = std::getenv("VEXA_PREFS"); env && *env) return env;
    return defaultPrefsPath();
}

} // namespace vexa
