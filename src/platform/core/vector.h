/*
 * Small float vectors of two, three and four components as plain value types, with the geometry
 * done by overloaded free functions beside them. Arithmetic, indexing and length belong to the
 * structs, while dot, cross, angles, projection and interpolation take their vectors by value and
 * return a new result. Nothing is shared between calls, so they may come in any order. Length
 * tests compare squares where they can, and a square root is taken only where the true length is
 * needed.
 */
#pragma once

#include "platform/core/mathf.h"

#include <cassert>
#include <cmath>

// Frame: x right, y up, z forward (left-handed). The formulas are the plain
// component ones; only the meaning of the axes is left-handed.
namespace vexa {

// Below this length a vector counts as zero and normalises to zero.
inline constexpr float kVectorNormalizeEpsilon = 0.00001f;

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    // i must be 0 or 1. The check is an assert, so with NDEBUG defined any other index refers to
    // y.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    // Needs no square root, so it suits comparing lengths as long as the other side is squared
    // too: (3, 4) gives 25, where magnitude() gives 5.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Dividing by a length near zero would blow up the components, so such a vector yields zero()
    // and callers must be ready for a result that is not unit length. (3, 4) has m = 5 and gives
    // (0.6, 0.8). A NaN length fails the comparison too and also gives zero().
    Vector2 normalized() const {
        const float m = magnitude();
        return m > kVectorNormalizeEpsilon ? Vector2(x / m, y / m) : zero();
    }
    void normalize() { *this = normalized(); }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // The divisor is not checked: with IEEE floats, s = 0 gives infinities, or NaN for a component
    // that is itself 0.
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    // Exact comparison without tolerance: two calculations of the same point may differ in the
    // last bit and compare unequal, and a vector holding NaN is unequal to itself.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    // i must be 0, 1 or 2; with the assert compiled out, any other index refers to z.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Keeps the zero rule of Vector2: the result has length 1 or is exactly zero(), so (0, 3, 4)
    // gives (0, 0.6, 0.8).
    Vector3 normalized() const {
        const float m = magnitude();
        return m > kVectorNormalizeEpsilon ? Vector3(x / m, y / m, z / m) : zero();
    }
    void normalize() { *this = normalized(); }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    friend constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Extends a Vector3 by a chosen w; xyz() goes the other way and drops w without dividing by
    // it.
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    constexpr Vector3 xyz() const { return {x, y, z}; }
    // w counts like the other components, so normalized() scales by the four-component length: (0,
    // 0, 0, 2) becomes (0, 0, 0, 1).
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const {
        const float m = magnitude();
        return m > kVectorNormalizeEpsilon ? Vector4(x / m, y / m, z / m, w / m) : zero();
    }
    void normalize() { *this = normalized(); }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(Vector4 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(Vector4 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }
    // a is a by-value copy, so the compound operator can work on it and the caller's operand stays
    // unchanged.
    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return a += b; }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return a -= b; }
    friend constexpr Vector4 operator*(Vector4 a, float s) { return a *= s; }
    friend constexpr Vector4 operator*(float s, Vector4 a) { return a *= s; }
    friend constexpr Vector4 operator/(Vector4 a, float s) { return a /= s; }
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }
};

// Drops z, and toVector3 puts 0 there, so a round trip from Vector3 loses the depth.
constexpr Vector2 toVector2(Vector3 v) {
    return {v.x, v.y};
}
constexpr Vector3 toVector3(Vector2 v) {
    return {v.x, v.y, 0};
}

// ---- Vector3 ----

constexpr float dot(Vector3 a, Vector3 b) {
    // Positive when the angle between a and b is below 90 degrees, negative above it, and 0 when
    // they are perpendicular or one of them is zero.
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// cross(right, up) == forward in this frame.
constexpr Vector3 cross(Vector3 a, Vector3 b) {
    // Swapping a and b flips the sign, and parallel vectors give zero. For right (1, 0, 0) and up
    // (0, 1, 0) only the last term remains: 1 * 1 - 0 * 0 = 1, which is (0, 0, 1).
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}
constexpr Vector3 scale(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
// t outside 0..1 runs past the ends: from x = 0 to x = 10, t = 1.5 gives 15. At t = 1 rounding in
// b - a can leave the result slightly off b, so don't test for arrival with ==.
constexpr Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
constexpr Vector3 lerp(Vector3 a, Vector3 b, float t) {
    return lerpUnclamped(a, b, mathf::clamp01(t));
}
// Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 0) give (1, 3,
// 0).
constexpr Vector3 min(Vector3 a, Vector3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
constexpr Vector3 max(Vector3 a, Vector3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

// Steps at most maxDistanceDelta towards target; lands exactly on it when within reach.
inline Vector3 moveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 to = target - current;
    const float sqrDist = to.sqrMagnitude();
    // A zero distance is caught first because the step below would divide by it. The sign test is
    // needed since squaring hides a negative delta, which has to reach the last line and move away
    // from target. Going from x = 0 to x = 10 with delta 3, 100 <= 9 fails and the result is x =
    // 3; with delta 12, 100 <= 144 holds and target is returned.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
}

// Unsigned angle in degrees, 0..180; 0 when either vector would normalise to zero.
inline float angle(Vector3 from, Vector3 to) {
    // Squared because it is compared with squared lengths.
    constexpr float kZeroSqr = kVectorNormalizeEpsilon * kVectorNormalizeEpsilon;
    if (from.sqrMagnitude() < kZeroSqr || to.sqrMagnitude() < kZeroSqr) return 0.0f;
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // Rounding can push the quotient just past 1 for parallel vectors, where acos would return
    // NaN, hence the clamp. right() and up() give 0 / 1, and acos(0) is 90 degrees.
    return std::acos(mathf::clamp(dot(from, to) / denominator, -1.0f, 1.0f)) * mathf::kRad2Deg;
}

// Angle in degrees, signed like a rotation about axis (angleAxis) that turns from towards to:
// signedAngle(right, up, forward) == +90.
inline float signedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // The size comes from angle() and the sign from the side of axis on which the cross product
    // lies, so the length of axis doesn't matter. With axis back(), right to up gives a dot of -1
    // and so -90. For opposite vectors the cross product is zero, and the outcome rests on what
    // mathf::sign returns for 0.
    return angle(from, to) * mathf::sign(dot(axis, cross(from, to)));
}

// onNormal need not be unit length, as dividing by its squared length cancels the scale: (2, 3, 0)
// on (0, 2, 0) gives 6 / 4 = 1.5 and so (0, 3, 0). A near-zero onNormal has no usable direction
// and gives zero.
inline Vector3 project(Vector3 v, Vector3 onNormal) {
    const float sqrMag = dot(onNormal, onNormal);
    if (sqrMag < mathf::kEpsilon) return Vector3::zero();
    return onNormal * (dot(v, onNormal) / sqrMag);
}

// Removes the part that project() would return: (2, 3, 0) with normal (0, 2, 0) leaves (2, 0, 0).
// With a near-zero normal there is nothing to remove, so v comes back unchanged.
inline Vector3 projectOnPlane(Vector3 v, Vector3 planeNormal) {
    const float sqrMag = dot(planeNormal, planeNormal);
    if (sqrMag < mathf::kEpsilon) return v;
    return v - planeNormal * (dot(v, planeNormal) / sqrMag);
}

// Mirror of direction in the plane with the given (unit) normal.
constexpr Vector3 reflect(Vector3 direction, Vector3 normal) {
    // Takes away twice the part along normal: (1, -1, 0) against (0, 1, 0) has dot -1, so 2 is
    // added to y and the result is (1, 1, 0). A normal of length 2 would make that correction four
    // times too large.
    return -2.0f * dot(normal, direction) * normal + direction;
}

// A vector that is short enough is returned untouched, free of rounding. (6, 8, 0) with maxLength
// 5 has 100 > 25 and becomes (3, 4, 0). maxLength must not be negative, since its square hides the
// sign.
inline Vector3 clampMagnitude(Vector3 v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

// ---- Vector2 ----

constexpr float dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}
// z of the 3D cross product; positive when b is counter-clockwise from a.
constexpr float cross(Vector2 a, Vector2 b) {
    // right to up gives 1 * 1 - 0 * 0 = 1; swapping the two gives -1.
    return a.x * b.y - a.y * b.x;
}
inline float distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}
constexpr Vector2 scale(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vector2 lerpUnclamped(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}
constexpr Vector2 lerp(Vector2 a, Vector2 b, float t) {
    return lerpUnclamped(a, b, mathf::clamp01(t));
}
constexpr Vector2 min(Vector2 a, Vector2 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
}
constexpr Vector2 max(Vector2 a, Vector2 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
}

// Same rules as the Vector3 version. From (0, 0) to (3, 4) with delta 2.5, 25 <= 6.25 fails, the
// direction is (0.6, 0.8) and the result is (1.5, 2).
inline Vector2 moveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 to = target - current;
    const float sqrDist = to.sqrMagnitude();
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
}

// Says nothing about the direction of the turn: right to up and up to right both give 90.
inline float angle(Vector2 from, Vector2 to) {
    constexpr float kZeroSqr = kVectorNormalizeEpsilon * kVectorNormalizeEpsilon;
    if (from.sqrMagnitude() < kZeroSqr || to.sqrMagnitude() < kZeroSqr) return 0.0f;
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    return std::acos(mathf::clamp(dot(from, to) / denominator, -1.0f, 1.0f)) * mathf::kRad2Deg;
}

// Positive counter-clockwise.
inline float signedAngle(Vector2 from, Vector2 to) {
    // No axis is needed because the 2D cross product already carries the sign: right to down gives
    // -1 and so -90.
    return angle(from, to) * mathf::sign(cross(from, to));
}

// normal must be unit length, as in the Vector3 version.
constexpr Vector2 reflect(Vector2 direction, Vector2 normal) {
    return -2.0f * dot(normal, direction) * normal + direction;
}

inline Vector2 clampMagnitude(Vector2 v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

// ---- Vector4 ----

constexpr float dot(Vector4 a, Vector4 b) {
    // w takes part; for the three-component product, pass the xyz() parts instead.
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
constexpr Vector4 lerpUnclamped(Vector4 a, Vector4 b, float t) {
    return a + (b - a) * t;
}
// w is blended along with the other components.
constexpr Vector4 lerp(Vector4 a, Vector4 b, float t) {
    return lerpUnclamped(a, b, mathf::clamp01(t));
}

} // namespace vexa
