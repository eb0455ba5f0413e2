/*
 * Builds, blends and takes apart rotations held as four floats. Callers pass and receive degrees;
 * inside, the trigonometry runs on radians and half angles, so angles are halved on the way in and
 * doubled on the way out. Quaternions or directions too short to normalise fall back to the
 * identity instead of being divided by a tiny length. Since q and -q are the same turn, the blends
 * flip one input when the dot product is negative. The clamped blends forward to the unclamped
 * ones, and rotateTowards turns an angle limit into a slerp fraction.
 */
#include "platform/core/quaternion.h"

#include <cmath>

namespace vexa {
namespace {

// As a dot product of unit quaternions this is a turn of about 0.16 degrees; smaller differences
// count as equal.
constexpr float kDotEqual = 0.999999f;

float wrapDegrees(float deg) {
    deg = std::fmod(deg, 360.0f);
    // fmod keeps the sign of its input, so -450 becomes -90 here and then 270.
    if (deg < 0.0f) deg += 360.0f;
    if (deg >= 360.0f) deg -= 360.0f; // -1e-9 + 360 rounds to 360
    return deg;
}

// Rotation whose columns are the orthonormal basis x, y, z (Shepperd's method).
Quaternion fromBasis(Vector3 bx, Vector3 by, Vector3 bz) {
    // The trace equals 4w^2 - 1 for a rotation. Each branch solves first for a component known to
    // be large and divides by four times it, which avoids dividing by something near zero. Half a
    // turn about y has diagonal (-1, 1, -1) and trace -1: the y branch gets s = 4 and y = 1, where
    // the first branch would divide by 0.
    const float trace = bx.x + by.y + bz.z;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(by.z - bz.y) / s, (bz.x - bx.z) / s, (bx.y - by.x) / s, 0.25f * s};
    } else if (bx.x > by.y && bx.x > bz.z) {
        const float s = std::sqrt(1.0f + bx.x - by.y - bz.z) * 2.0f;
        q = {0.25f * s, (by.x + bx.y) / s, (bz.x + bx.z) / s, (by.z - bz.y) / s};
    } else if (by.y > bz.z) {
        const float s = std::sqrt(1.0f + by.y - bx.x - bz.z) * 2.0f;
        q = {(by.x + bx.y) / s, 0.25f * s, (bz.y + by.z) / s, (bz.x - bx.z) / s};
    } else {
        const float s = std::sqrt(1.0f + bz.z - bx.x - by.y) * 2.0f;
        q = {(bz.x + bx.z) / s, (bz.y + by.z) / s, 0.25f * s, (bx.y - by.x) / s};
    }
    return q.normalized();
}

} // namespace

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    const float hx = xDeg * mathf::kDeg2Rad * 0.5f;
    const float hy = yDeg * mathf::kDeg2Rad * 0.5f;
    const float hz = zDeg * mathf::kDeg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx);
    const float sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz expanded.
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

Vector3 Quaternion::eulerAngles() const {
    // For q = qy * qx * qz with half angles hx, hy, hz:
    //   (w + x, y - z) = (cos hx + sin hx) * (cos(hy - hz), sin(hy - hz))
    //   (w - x, y + z) = (cos hx - sin hx) * (cos(hy + hz), sin(hy + hz))
    // so the two lengths give hx precisely even next to +-90 degrees, and the
    // two angles give y - z and y + z. Works on unnormalised q as well.
    const float a = w + x, b = y - z, c = w - x, d = y + z;
    const float plus = std::sqrt(a * a + b * b);
    const float minus = std::sqrt(c * c + d * d);
    // plus - minus is 2 sin hx and plus + minus is 2 cos hx. Both lengths are non-negative, so hx
    // stays within 45 degrees of zero and x within 90. A pitch beyond that returns as an
    // equivalent triple: euler(100, 0, 0) reads back as (80, 180, 180).
    const float hx = std::atan2(plus - minus, plus + minus);
    constexpr float kLocked = 1e-7f;
    const float size = plus + minus;
    float hy = 0.0f, hz = 0.0f;
    if (size == 0.0f) return {};
    if (minus <= kLocked * size) {
        hy = std::atan2(b, a); // x = +90: only y - z is defined
    } else if (plus <= kLocked * size) {
        hy = std::atan2(d, c); // x = -90: only y + z is defined
    } else {
        const float diff = std::atan2(b, a), sum = std::atan2(d, c);
        hy = 0.5f * (sum + diff);
        hz = 0.5f * (sum - diff);
    }
    constexpr float k = 2.0f * mathf::kRad2Deg;
    return {wrapDegrees(hx * k), wrapDegrees(hy * k), wrapDegrees(hz * k)};
}

Quaternion Quaternion::angleAxis(float deg, Vector3 axis) {
    const float len = axis.magnitude();
    if (len < kVectorNormalizeEpsilon) return identity();
    const float half = deg * mathf::kDeg2Rad * 0.5f;
    // Dividing by len normalises the axis in the same step: 90 degrees about (0, 2, 0) gives s =
    // 0.3536, hence y = 0.7071 and w = 0.7071.
    const float s = std::sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    const Vector3 r = cross(up, f).normalized();
    if (r == Vector3::zero()) return fromToRotation(Vector3::forward(), f);
    // The up column is rebuilt from f and r because the given up may lean towards forward, and
    // fromBasis needs perpendicular unit columns.
    return fromBasis(r, cross(f, r), f);
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized(), b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    const float d = vexa::dot(a, b);
    // Near opposite directions both the cross product and 1 + d approach zero, leaving no usable
    // axis for the general formula below.
    if (d < -kDotEqual) {
        // Opposite: half a turn about any axis perpendicular to from.
        Vector3 axis = cross(Vector3::right(), a);
        // The cross product with right vanishes when from itself lies along x, so up serves
        // instead.
        if (axis.sqrMagnitude() < 1e-6f) axis = cross(Vector3::up(), a);
        return angleAxis(180.0f, axis);
    }
    const Vector3 c = cross(a, b);
    // (sin a, 1 + cos a) is proportional to (sin a/2, cos a/2), so normalising halves the angle
    // without trigonometry. For perpendicular inputs c has length 1 and w is 1, giving 0.7071
    // each: 90 degrees.
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::inverse() const {
    const float n = dot(*this, *this);
    if (n < mathf::kEpsilon) return identity();
    // Dividing the conjugate by the squared length also inverts quaternions that are not unit
    // length: (0, 0, 0, 2) gives w = 0.5.
    return {-x / n, -y / n, -z / n, w / n};
}

Quaternion Quaternion::normalized() const {
    const float len = std::sqrt(dot(*this, *this));
    if (len < kVectorNormalizeEpsilon) return identity();
    return {x / len, y / len, z / len, w / len};
}

void Quaternion::toAngleAxis(float& deg, Vector3& axis) const {
    Quaternion q = normalized();
    // Rounding can leave w slightly beyond 1, where acos returns NaN.
    const float cw = mathf::clamp(q.w, -1.0f, 1.0f);
    deg = 2.0f * std::acos(cw) * mathf::kRad2Deg;
    const float s = std::sqrt(1.0f - cw * cw);
    if (s < 1e-6f) {
        axis = Vector3::right();
        return;
    }
    axis = Vector3(q.x / s, q.y / s, q.z / s).normalized();
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    // The absolute value makes q and -q measure as zero apart and keeps the result at or below
    // 180.
    const float d = std::fmin(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
    return d > kDotEqual ? 0.0f : std::acos(d) * 2.0f * mathf::kRad2Deg;
}

Quaternion Quaternion::slerpUnclamped(Quaternion a, Quaternion b, float t) {
    a = a.normalized();
    b = b.normalized();
    float d = dot(a, b);
    if (d < 0.0f) { // the shorter arc
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa = 1.0f - t, wb = t;
    // Above this dot the quaternions are under 2 degrees apart and sin(theta) nears zero, so the
    // plain linear weights stay in use.
    if (d < 0.9995f) {
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
        .normalized();
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    return slerpUnclamped(a, b, mathf::clamp01(t));
}

Quaternion Quaternion::lerpUnclamped(Quaternion a, Quaternion b, float t) {
    // The inputs are blended at their given lengths, unlike in slerpUnclamped, so the longer of
    // two unequal ones weighs more.
    if (dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    const float u = 1.0f - t;
    return Quaternion(a.x * u + b.x * t, a.y * u + b.y * t, a.z * u + b.z * t, a.w * u + b.w * t)
        .normalized();
}

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
    return lerpUnclamped(a, b, mathf::clamp01(t));
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float total = angle(from, to);
    if (total == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. The cap at 1 prevents overshoot, and a
    // negative limit needs the unclamped slerp to turn away.
    return slerpUnclamped(from, to, std::fmin(1.0f, maxDegreesDelta / total));
}

Vector3 operator*(Quaternion q, Vector3 v) {
    // v + 2w(u x v) + 2u x (u x v), u the vector part.
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 t = 2.0f * cross(u, v);
    return v + q.w * t + cross(u, t);
}

bool operator==(Quaternion a, Quaternion b) {
    // The dot is not normalised, so the threshold assumes unit quaternions on both sides.
    return std::fabs(Quaternion::dot(a, b)) > kDotEqual;
}

} // namespace vexa
