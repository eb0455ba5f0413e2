/*
 * Evaluates a keyed curve and builds simple ones. The constructor and addKey keep the keys in time
 * order, which the binary searches in evaluate and addKey rely on; code that edits the public key
 * list directly must keep that order too.
 */
#include "platform/core/curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vexa {
namespace {

bool earlier(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
    // Stable, so keys with equal times stay in the order given; evaluate then jumps from the first
    // one's value to the last one's at that time.
    std::stable_sort(keys.begin(), keys.end(), earlier);
}

float AnimationCurve::evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    // NaN is caught here because it compares false with every key, and the search below would then
    // run off the end.
    if (std::isnan(t) || t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;

    // First key after t; the one before it starts the segment (dt > 0 by construction).
    const auto right = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    // Checked before the formula, where an infinite tangent would give infinity or NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    const float dt = k1.time - k0.time;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per time unit while s runs 0..1, hence the factor dt. For linear(0, 0,
    // 2, 4) at t = 0.5, s is 0.25 and the terms 0 + 0.5625 + 0.625 - 0.1875 add up to 1.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0, 0, 0}});
    const float slope = (v1 - v0) / (t1 - t0);
    // The outer tangents can be 0 because evaluate holds the end values flat and never reads them.
    return AnimationCurve({Keyframe{t0, v0, 0, slope}, Keyframe{t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float v) {
    return AnimationCurve({Keyframe{t0, v, 0, 0}, Keyframe{t1, v, 0, 0}});
}

void AnimationCurve::addKey(Keyframe key) {
    // Finds the first key not earlier than the new one, which is either the key to replace or the
    // place to insert, possibly the end.
    const auto at = std::lower_bound(keys.begin(), keys.end(), key, earlier);
    if (at != keys.end() && at->time == key.time)
        *at = key;
    else
        keys.insert(at, key);
}

} // namespace vexa
