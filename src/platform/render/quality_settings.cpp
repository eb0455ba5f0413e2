#include "platform/render/quality_settings.h"

#include <algorithm>

namespace vexa {

QualityProfile qualityProfile(int level) {
    level = std::clamp(level, QualitySettings::kLowest, QualitySettings::kHighest);
    switch (level) {
    case 1:
        return {1, 0, 8, false, 0.55f, 1};
    case 2:
        return {2, 2, 16, true, 0.8f, 2};
    default:
        return {3, 4, 32, true, 1.0f, 3};
    }
}

void QualitySettings::setLevel(int level) {
    level_ = std::clamp(level, kLowest, kHighest);
}

} // namespace vexa
