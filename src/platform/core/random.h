#pragma once

#include "platform/core/quaternion.h"
#include "platform/core/vector.h"

#include <cstdint>

namespace vexa {

// Small deterministic generator (xoshiro128**, state filled from the seed by
// splitmix64). A seed gives the same sequence on every platform: the integer
// stream exactly, and the float helpers use only +, *, / and sqrt.
class Random {
public:
    explicit Random(uint32_t seed = 1) { setSeed(seed); }

    void setSeed(uint32_t seed);
    uint32_t nextU32();

    // [0, 1], both ends included.
    float value();
    // [minInclusive, maxExclusive), uniform; minInclusive when maxExclusive <= minInclusive.
    int range(int minInclusive, int maxExclusive);
    // [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);

    Vector3 insideUnitSphere();
    Vector2 insideUnitCircle();
    Vector3 onUnitSphere();
    // Uniformly distributed over all rotations.
    Quaternion rotation();

private:
    float signedUnit(); // [-1, 1]

    uint32_t s_[4] = {};
};

} // namespace vexa
