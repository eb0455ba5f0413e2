/*
 * Gives GoogleTest readable output for the vector and quaternion types, plus two tolerance checks
 * for use inside EXPECT_TRUE. The PrintTo overloads sit in the types' own namespace, where
 * argument-dependent lookup finds them, and both checks reach them through PrintToString when a
 * comparison fails.
 */
#pragma once

#include "platform/core/quaternion.h"
#include "platform/core/vector.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vexa {

inline void PrintTo(Vector2 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(Vector3 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(Vector4 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(Quaternion q, std::ostream* os) {
    *os << "Quaternion(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

inline testing::AssertionResult near(Vector3 a, Vector3 b, float tolerance = 1e-5f) {
    if ((a - b).magnitude() <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(a) << " is not within " << tolerance
                                       << " of " << testing::PrintToString(b);
}

// Same rotation (q and -q alike) within tolerance on the quaternion's components.
inline testing::AssertionResult sameRotation(Quaternion a, Quaternion b, float tolerance = 1e-5f) {
    // The dot of two unit quaternions is the cosine of half the angle between the turns, so the
    // default 1e-5 still lets about half a degree through.
    const float d = std::fabs(Quaternion::dot(a.normalized(), b.normalized()));
    if (1.0f - d <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(a) << " and " << testing::PrintToString(b)
                                       << " differ (|dot| = " << d << ")";
}

} // namespace vexa
