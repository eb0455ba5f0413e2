/*
 * Chooses the assets folder: an explicit setting wins unchecked, otherwise the first candidate
 * near the executable that holds build.json. findAssetsRoot gathers the inputs from the process
 * and the build, and locateAssetsRoot decides from those inputs and the file system, so the rules
 * can be run with made-up paths.
 */
#include "platform/assets/assets_root.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/assets/data_file_error.h"

namespace vexa {

namespace fs = std::filesystem;

namespace {

bool holdsAssets(const fs::path& dir) {
    // With an error code, an unreadable or missing folder counts as a no instead of throwing, and
    // the search goes on.
    std::error_code ec;
    return fs::is_regular_file(dir / "build.json", ec);
}

// True when `path` lies inside `dir` (both made absolute and normal first).
bool inside(const fs::path& path, const fs::path& dir) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return false;
    const fs::path d = fs::weakly_canonical(dir, ec);
    if (ec) return false;
    auto pi = p.begin();
    // Whole path parts are compared, so /w/build2/game is not inside /w/build although the text
    // begins alike.
    for (auto di = d.begin(); di != d.end(); ++di, ++pi) {
        if (di->empty()) continue; // a trailing separator
        if (pi == p.end() || *pi != *di) return false;
    }
    return true;
}

} // namespace

fs::path locateAssetsRoot(const AssetsRootSearch& search) {
    if (!search.fromOption.empty()) return search.fromOption;
    if (!search.fromEnvironment.empty()) return search.fromEnvironment;
    std::vector<fs::path> tried;
    if (!search.executable.empty()) {
        const fs::path dir = search.executable.parent_path();
        tried.push_back(dir / "assets");
        // From /opt/bin/game, "../share/x" becomes /opt/share/x; normalising also keeps the error
        // message readable.
        if (!search.installedRelative.empty()) tried.push_back((dir / search.installedRelative).lexically_normal());
        if (!search.buildDir.empty() && inside(search.executable, search.buildDir))
            tried.push_back(search.sourceAssets);
    }
    for (const fs::path& dir : tried)
        if (holdsAssets(dir)) return dir;
    std::string places;
    for (const fs::path& dir : tried) places += (places.empty() ? "" : ", ") + dir.string();
    if (places.empty()) places = "nowhere: the executable's own path is unknown";
    throw DataFileError("assets folder", "",
                        "a folder holding build.json; looked in " + places + "; give one with --assets or VEXA_ASSETS");
}

fs::path findAssetsRoot(const std::string& fromOption) {
    AssetsRootSearch search;
    search.fromOption = fromOption;
    if (const char* env = std::getenv("VEXA_ASSETS")) search.fromEnvironment = env;
    std::error_code ec;
    // If the link cannot be read the path stays empty, which leaves no candidates and gives the
    // "nowhere" message.
    search.executable = fs::read_symlink("/proc/self/exe", ec);
    search.installedRelative = VEXA_INSTALLED_ASSETS;
    search.buildDir = VEXA_BUILD_DIR;
    search.sourceAssets = fs::path(VEXA_SOURCE_DIR) / "assets";
    return locateAssetsRoot(search);
}

} // namespace vexa
