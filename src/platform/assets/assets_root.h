#pragma once
#include <filesystem>
#include <string>

namespace vexa {

// Where to look for the assets folder, in this order: the option, the
// environment, `assets` beside the executable, the installed data folder
// relative to the executable, and, for an executable that runs from its own
// build folder only, the source tree.
struct AssetsRootSearch {
    std::string fromOption;
    std::string fromEnvironment;
    std::filesystem::path executable;        // empty when unknown
    std::filesystem::path installedRelative; // from the executable's folder, e.g. ../share/vexa-racer
    std::filesystem::path buildDir;          // empty: no developer fallback
    std::filesystem::path sourceAssets;
};

// An option or environment value is taken as given (loading names the file
// that is missing there); the other places count when they hold build.json.
// Throws DataFileError naming every place it looked when none does.
std::filesystem::path locateAssetsRoot(const AssetsRootSearch& search);

// The search for this process: --assets, VEXA_ASSETS, /proc/self/exe and the
// places the build recorded.
std::filesystem::path findAssetsRoot(const std::string& fromOption = "");

} // namespace vexa
