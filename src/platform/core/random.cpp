/*
 * Produces a repeatable stream of 32-bit integers from a seed and shapes it into floats, ranges,
 * points and rotations. Every helper draws through nextU32 and so advances the same four-word
 * state. The integer range and the shape helpers redraw rejected samples, so the number of draws
 * per call varies and the order of calls affects later results.
 */
#include "platform/core/random.h"

#include <cmath>

namespace vexa {
namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

} // namespace

void Random::setSeed(uint32_t seed) {
    uint64_t x = seed;
    // splitmix64 advances x by reference, so the second call yields a different word from the same
    // seed.
    const uint64_t a = splitmix64(x), b = splitmix64(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1; // the all-zero state never leaves zero
}

uint32_t Random::nextU32() {
    const uint32_t result = rotl(s_[1] * 5, 7) * 9;
    // The result above comes from the state before this step, and t must be taken before s_[1] is
    // mixed.
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

float Random::value() {
    // 24 bits fit a float exactly, so both 0 and 1 are reachable.
    return static_cast<float>(nextU32() >> 8) * (1.0f / 16777215.0f);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The subtraction is done in 64 bits because the full int range spans 4294967295, which
    // overflows int but fits uint32_t.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: unbiased without a division in the common case.
    uint64_t m = static_cast<uint64_t>(nextU32()) * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span, the number of surplus low words that would favour some results.
        // For a span of 6 it is 4, so low words 0 to 3 are redrawn. It is below span, so the outer
        // test usually avoids the modulo.
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(nextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

float Random::range(float minInclusive, float maxInclusive) {
    const float t = value();
    if (t == 1.0f) return maxInclusive; // exact end despite rounding
    return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::signedUnit() {
    return value() * 2.0f - 1.0f;
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const Vector3 p(signedUnit(), signedUnit(), signedUnit());
        // Keeping only cube points inside the ball leaves the density even; about 52 percent pass.
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 p(signedUnit(), signedUnit());
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const Vector3 p = insideUnitSphere();
        const float sq = p.sqrMagnitude();
        // Points within 0.01 of the centre are redrawn, since dividing by a tiny length would
        // magnify the coordinates' coarse steps.
        if (sq > 1e-4f) return p / std::sqrt(sq);
    }
}

Quaternion Random::rotation() {
    // A point uniform in the 4-ball, pushed onto its surface, is a uniform rotation.
    for (;;) {
        const Quaternion q(signedUnit(), signedUnit(), signedUnit(), signedUnit());
        const float sq = Quaternion::dot(q, q);
        if (sq <= 1.0f && sq > 1e-4f) {
            const float len = std::sqrt(sq);
            return {q.x / len, q.y / len, q.z / len, q.w / len};
        }
    }
}

} // namespace vexa
