/*
 * Helpers that bring voice settings into range and work out where and how loudly a positioned
 * voice is heard.
 */
#include "platform/audio/audio_backend.h"

#include <algorithm>
#include <cmath>

namespace vexa {

float clampPitch(float pitch) {
    if (!std::isfinite(pitch)) return 1.0f;
    return std::clamp(pitch, kMinPitch, kMaxPitch);
}

float clampBlend(float blend) {
    if (!std::isfinite(blend)) return 0.0f;
    return std::clamp(blend, 0.0f, 1.0f);
}

float clampGain(float gain) {
    if (!std::isfinite(gain)) return 0.0f;
    return std::max(gain, 0.0f);
}

Vector3 blendedPosition(Vector3 listener, Vector3 source, float blend) {
    return lerpUnclamped(listener, source, clampBlend(blend));
}

// With minDistance 2 and maxDistance 10, a distance of 1 gives 1, 4 gives 0.5 and 50 gives 0.2.
float distanceGain(float distance, float minDistance, float maxDistance) {
    const float lo = std::max(minDistance, 1e-4f);
    const float hi = std::max(maxDistance, lo);
    const float d = std::clamp(distance, lo, hi);
    return lo / d;
}

} // namespace vexa
