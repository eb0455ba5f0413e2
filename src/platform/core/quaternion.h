#pragma once

#include "platform/core/vector.h"

namespace vexa {

// A rotation. Euler angles are degrees applied z first, then x, then y
// (euler(x, y, z) == qy * qx * qz): euler(0, 90, 0) turns forward to right,
// euler(90, 0, 0) turns forward to down, euler(0, 0, 90) turns right to up.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion euler(float xDeg, float yDeg, float zDeg);
    static Quaternion euler(Vector3 deg) { return euler(deg.x, deg.y, deg.z); }
    // Each angle in [0, 360); euler(q.eulerAngles()) is the same rotation as q.
    // At x = +-90 (gimbal lock) z is 0 and y carries the whole turn.
    Vector3 eulerAngles() const;

    // Identity for a zero axis; the axis need not be unit length.
    static Quaternion angleAxis(float deg, Vector3 axis);
    // Rotation whose forward is `forward` and whose up is as close to `up` as
    // possible. Identity for a zero forward; if up is parallel to forward the
    // shortest turn from forward is used.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // Shortest rotation taking direction from to direction to (identity if either is zero).
    static Quaternion fromToRotation(Vector3 from, Vector3 to);

    Quaternion inverse() const;
    Quaternion normalized() const; // identity when (nearly) zero
    void normalize() { *this = normalized(); }
    // deg in [0, 360]; axis (1, 0, 0) for the identity.
    void toAngleAxis(float& deg, Vector3& axis) const;

    static constexpr float dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations, 0..180.
    static float angle(Quaternion a, Quaternion b);
    // Spherical interpolation along the shorter arc; t clamped to 0..1.
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    static Quaternion slerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation along the shorter arc; cheaper than slerp.
    static Quaternion lerp(Quaternion a, Quaternion b, float t);
    static Quaternion lerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegreesDelta (negative turns away).
    static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
};

// (a * b) rotates by b, then by a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by q (q unit length).
Vector3 operator*(Quaternion q, Vector3 v);

// Same rotation within float noise (|dot| > 0.999999); q and -q, being the
// same turn, compare equal.
bool operator==(Quaternion a, Quaternion b);
inline bool operator!=(Quaternion a, Quaternion b) {
    return !(a == b);
}

} // namespace vexa
