#pragma once

#include <vector>

namespace vexa {

// Tangents are slopes: value units per time unit. An infinite tangent makes
// the segment a step that holds the left key's value.
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

// A value over time through keys, cubic Hermite between neighbours (left
// key's outTangent, right key's inTangent), held flat before the first and
// after the last key. Keys are kept sorted by time.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k); // sorts the keys

    // 0 for an empty curve, the key's value for a single key.
    float evaluate(float t) const;

    // Straight line from (t0, v0) to (t1, v1); a single key when t0 == t1.
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    static AnimationCurve constant(float t0, float t1, float v);

    // Inserts in time order; a key at the same time as an existing one replaces it.
    void addKey(Keyframe key);
};

} // namespace vexa
