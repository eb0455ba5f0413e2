/*
 * Maps a level from 1 to 3 to fixed rendering settings and picks the starting level from the
 * request or the renderer's name, clamping at each entry so an odd number cannot select a missing
 * profile.
 */
#include "platform/render/quality_settings.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace vexa {

QualityProfile qualityProfile(int level) {
    level = std::clamp(level, QualitySettings::kLowest, QualitySettings::kHighest);
    switch (level) {
    case 1:
        // A software renderer's cost is per pixel: the world is drawn smaller and plainer.
        return {1, 0, 8, false, 0.55f, 1, 0.5f, false};
    case 2:
        return {2, 2, 16, true, 0.8f, 2, 1.0f, true};
    default:
        return {3, 4, 32, true, 1.0f, 3, 1.0f, true};
    }
}

bool isSoftwareRenderer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // The unsigned cast matters because std::tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view name : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swrast"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

int startQualityLevel(int asked, std::string_view glRenderer) {
    // Asking for 7 gives 3; zero or less leaves the choice to the renderer's name.
    if (asked > 0) return std::clamp(asked, QualitySettings::kLowest, QualitySettings::kHighest);
    return isSoftwareRenderer(glRenderer) ? QualitySettings::kLowest : QualitySettings::kHighest;
}

void QualitySettings::setLevel(int level) {
    level_ = std::clamp(level, kLowest, kHighest);
}

} // namespace vexa
