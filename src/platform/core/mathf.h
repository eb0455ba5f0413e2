#pragma once

#include <cmath>
#include <concepts>
#include <limits>

// Scalar helpers with the behaviour game code written for Unity expects
// (clamped lerps, halves rounded to even, Mathf.Sign returning 1 for 0).
namespace vexa::mathf {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1.401298e-45f; // smallest positive subnormal float
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

constexpr float clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

// Integer overload; mixed calls such as clamp(x, 0, 1) with a float x use the float one.
template <std::integral I> constexpr I clamp(I v, I lo, I hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

constexpr float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}
constexpr float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

// Where value sits between a and b, 0..1; 0 when a == b.
constexpr float inverseLerp(float a, float b, float value) {
    return a != b ? clamp01((value - a) / (b - a)) : 0.0f;
}

constexpr float sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

constexpr float moveTowards(float current, float target, float maxDelta) {
    const float d = target - current;
    if ((d < 0 ? -d : d) <= maxDelta) return target;
    return current + sign(d) * maxDelta;
}

// std::fmod semantics: the result has the sign of a.
inline float floatRemainder(float a, float b) {
    return std::fmod(a, b);
}

// Wraps t into [0, length], also for negative t.
inline float repeat(float t, float length) {
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

inline float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

inline float moveTowardsAngle(float current, float target, float maxDelta) {
    const float d = deltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return moveTowards(current, current + d, maxDelta);
}

inline float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

// Nearest integer, halves to even (0.5 -> 0, 1.5 -> 2, -0.5 -> -0), whatever the FPU rounding mode.
inline float roundToEven(float f) {
    if (!std::isfinite(f) || std::fabs(f) >= 8388608.0f) return f; // already integral
    const float lower = std::floor(f);
    const float frac = f - lower; // exact in this range
    float r = lower;
    if (frac > 0.5f || (frac == 0.5f && std::fmod(lower, 2.0f) != 0.0f)) r = lower + 1.0f;
    return r == 0.0f ? std::copysign(0.0f, f) : r;
}

namespace detail {
// Saturating conversion of an integral float; NaN gives 0.
inline int toIntSaturated(float r) {
    if (std::isnan(r)) return 0;
    if (r >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (r < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}
} // namespace detail

inline int roundToInt(float f) {
    return detail::toIntSaturated(roundToEven(f));
}
inline int floorToInt(float f) {
    return detail::toIntSaturated(std::floor(f));
}
inline int ceilToInt(float f) {
    return detail::toIntSaturated(std::ceil(f));
}

// Unity's tolerance: relative 1e-6, or a few subnormals near zero.
inline bool approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, kEpsilon * 8.0f);
}

inline float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Critically damped spring towards target that never overshoots it; velocity
// is the caller's state. smoothTime in seconds (about the time to get there),
// maxSpeed in units per second. A non-positive deltaTime changes nothing.
inline float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
        result = originalTarget;
        velocity = (result - originalTarget) / deltaTime;
    }
    return result;
}

} // namespace vexa::mathf
