/*
 * Pins the results of the vector, scalar and colour helpers, above all at their edges: zero
 * vectors, factors outside 0 to 1, rounding ties, wrapped angles and malformed colour text. Tables
 * hold the cases where one call is tried on many inputs, and SCOPED_TRACE names the failing row.
 * Some comparisons are exact on purpose of the contract, such as arriving at a target, while many
 * results of roots and trigonometry get a tolerance.
 */
#include "platform/core/color.h"
#include "platform/core/math_test_util.h"
#include "platform/core/mathf.h"
#include "platform/core/vector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vexa {
namespace {

TEST(Vector, ArithmeticAndIndexing) {
    // Being constexpr lets the static_asserts below fail the build, and shows that these operators
    // work in constant expressions.
    constexpr Vector3 a(1, 2, 3), b(4, -5, 6);
    static_assert(a + b == Vector3(5, -3, 9));
    static_assert(a - b == Vector3(-3, 7, -3));
    static_assert(-a == Vector3(-1, -2, -3));
    static_assert(a * 2 == 2 * a && a * 2 == Vector3(2, 4, 6));
    static_assert(b / 2 == Vector3(2, -2.5f, 3));
    static_assert(a != b && a[2] == 3);
    Vector3 c = a;
    // Adding b and taking a away again leaves b, and the scaling by 3 cancels; whole numbers this
    // small stay exact.
    c += b;
    c -= a;
    c *= 3;
    c /= 3;
    EXPECT_EQ(c, b);
    c[1] = 7;
    EXPECT_EQ(c.y, 7);
    Vector2 v(3, 4);
    EXPECT_EQ(v.magnitude(), 5);
    EXPECT_EQ(v.sqrMagnitude(), 25);
    v[0] = 1;
    EXPECT_EQ(v, Vector2(1, 4));
    EXPECT_EQ(Vector4(1, 2, 3, 4) * 2, Vector4(2, 4, 6, 8));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1).xyz(), Vector3(1, 2, 3));
    EXPECT_EQ(toVector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(toVector3(Vector2(1, 2)), Vector3(1, 2, 0));
}

TEST(Vector, NormalizeBelowThresholdGivesZero) {
    // The cut-off lies between lengths 0.000009 and 0.00002. Below it the result is exactly zero,
    // not a direction blown up from rounding noise.
    EXPECT_EQ(Vector3(0.000009f, 0, 0).normalized(), Vector3::zero());
    EXPECT_EQ(Vector2(0, 0.000009f).normalized(), Vector2::zero());
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    EXPECT_TRUE(near(Vector3(0.00002f, 0, 0).normalized(), Vector3::right()));
    Vector3 v(0, 3, 4);
    v.normalize();
    EXPECT_TRUE(near(v, Vector3(0, 0.6f, 0.8f)));
}

TEST(Vector, CrossIsLeftHandedFrame) {
    // The usual component formula gives x cross y = z; naming those axes right, up and forward is
    // what makes the frame left-handed. Swapping the arguments flips the sign.
    EXPECT_EQ(cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(dot(Vector3(1, 2, 3), Vector3(4, 5, 6)), 32);
}

TEST(Vector, AnglesIncludingZeroVectors) {
    struct Case {
        Vector3 from, to, axis;
        float unsignedDeg, signedDeg;
    };
    // The sign is that of the cross product along the axis: (1, 0, 1) to forward has a y part of
    // -1, hence -45. Opposite vectors have no cross product and count as positive, 180. A zero or
    // tiny vector has no direction and gives 0, not NaN.
    const Case cases[] = {
        {Vector3::right(), Vector3::up(), Vector3::forward(), 90, 90},
        {Vector3::up(), Vector3::right(), Vector3::forward(), 90, -90},
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90, 90},
        {Vector3::forward(), Vector3::back(), Vector3::up(), 180, 180},
        {Vector3(1, 0, 1), Vector3::forward(), Vector3::up(), 45, -45},
        {Vector3::forward(), Vector3::forward() * 5, Vector3::up(), 0, 0},
        {Vector3::zero(), Vector3::up(), Vector3::forward(), 0, 0},
        {Vector3::up(), Vector3::zero(), Vector3::forward(), 0, 0},
        {Vector3(1e-9f, 0, 0), Vector3::up(), Vector3::forward(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from) + " -> " + testing::PrintToString(c.to));
        EXPECT_NEAR(angle(c.from, c.to), c.unsignedDeg, 1e-3f);
        EXPECT_NEAR(signedAngle(c.from, c.to, c.axis), c.signedDeg, 1e-3f);
    }
    EXPECT_NEAR(signedAngle(Vector2::right(), Vector2::up()), 90, 1e-3f);
    EXPECT_NEAR(signedAngle(Vector2::up(), Vector2::right()), -90, 1e-3f);
    EXPECT_EQ(angle(Vector2::zero(), Vector2::up()), 0);
}

TEST(Vector, MoveTowardsArrivesExactly) {
    const Vector3 target(1.1f, -2.3f, 0.7f);
    Vector3 p(0, 0, 0);
    int steps = 0;
    // Comparing floats exactly works only because the last step returns the target itself; the
    // limit of 100 ends the loop if it does not.
    while (p != target && steps < 100) {
        p = moveTowards(p, target, 0.25f);
        ++steps;
    }
    EXPECT_EQ(p, target);
    // 2.644 / 0.25 is about 10.6, so ten full steps and a shorter eleventh.
    EXPECT_EQ(steps, 11); // |target| is about 2.65
    EXPECT_TRUE(near(moveTowards(Vector3::zero(), Vector3(10, 0, 0), 3), Vector3(3, 0, 0)));
    EXPECT_EQ(moveTowards(Vector2(0, 0), Vector2(0.1f, 0), 1), Vector2(0.1f, 0));
}

TEST(Vector, ProjectionsLerpAndLimits) {
    // The length of the second vector cancels out: 4 * 2 / 4 = 2, times (0, 2, 0) gives 4 again.
    EXPECT_EQ(project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0));
    EXPECT_EQ(project(Vector3(3, 4, 5), Vector3::zero()), Vector3::zero());
    EXPECT_EQ(projectOnPlane(Vector3(3, 4, 5), Vector3::up()), Vector3(3, 0, 5));
    EXPECT_EQ(reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
    EXPECT_EQ(scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
    EXPECT_EQ(lerp(Vector3::zero(), Vector3(2, 4, 6), 0.5f), Vector3(1, 2, 3));
    // lerp holds its factor within 0 to 1, so 2 and -1 stop at the ends; lerpUnclamped carries on
    // past them.
    EXPECT_EQ(lerp(Vector3::zero(), Vector3(2, 4, 6), 2), Vector3(2, 4, 6));
    EXPECT_EQ(lerp(Vector3::zero(), Vector3(2, 4, 6), -1), Vector3::zero());
    EXPECT_EQ(lerpUnclamped(Vector3::zero(), Vector3(2, 4, 6), 2), Vector3(4, 8, 12));
    EXPECT_EQ(min(Vector3(1, 5, -2), Vector3(3, 2, -1)), Vector3(1, 2, -2));
    EXPECT_EQ(max(Vector3(1, 5, -2), Vector3(3, 2, -1)), Vector3(3, 5, -1));
    // Length 50 is scaled by 5 / 50; the next vector is already within the limit and comes back
    // unchanged.
    EXPECT_TRUE(near(clampMagnitude(Vector3(0, 30, 40), 5), Vector3(0, 3, 4)));
    EXPECT_EQ(clampMagnitude(Vector3(0, 3, 0), 5), Vector3(0, 3, 0));
    EXPECT_EQ(distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5);
}

TEST(Mathf, RoundToEven) {
    struct Case {
        float in, out;
    };
    // Ties go to the even neighbour, so 1.5 and 2.5 both give 2. 0.49999997f is the largest float
    // below one half: adding 0.5 and taking the floor would wrongly give 1, as the sum rounds up.
    const Case cases[] = {{0.5f, 0},   {1.5f, 2},        {2.5f, 2}, {-0.5f, -0.0f}, {-1.5f, -2},
                          {-2.5f, -2}, {0.49999997f, 0}, {2.6f, 3}, {-2.6f, -3},    {1e9f, 1e9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(mathf::roundToEven(c.in), c.out);
        // -0.0f equals 0.0f, so only the sign bit tells them apart.
        EXPECT_EQ(std::signbit(mathf::roundToEven(c.in)), std::signbit(c.out));
        EXPECT_EQ(mathf::roundToInt(c.in), static_cast<int>(c.out));
    }
    // Too large for an int, where a plain cast would be undefined; the result stops at the
    // maximum.
    EXPECT_EQ(mathf::roundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(mathf::floorToInt(-0.5f), -1);
    EXPECT_EQ(mathf::ceilToInt(-0.5f), 0);
    EXPECT_EQ(mathf::ceilToInt(1.01f), 2);
}

TEST(Mathf, RepeatRemainderAndAngles) {
    struct Case {
        float t, length, repeat, remainder, pingPong;
    };
    // For t = -7 and length 3, repeat adds 9 to land in range at 2, while the remainder keeps the
    // sign of t and gives -1. pingPong wraps over twice the length, to 5, then folds back: 6 - 5 =
    // 1.
    const Case cases[] = {
        {7, 3, 1, 1, 1}, {-1, 3, 2, -1, 1}, {-7, 3, 2, -1, 1}, {4, 3, 1, 1, 2}, {0, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(mathf::repeat(c.t, c.length), c.repeat);
        EXPECT_FLOAT_EQ(mathf::floatRemainder(c.t, c.length), c.remainder);
        EXPECT_FLOAT_EQ(mathf::pingPong(c.t, c.length), c.pingPong);
    }
    EXPECT_FLOAT_EQ(mathf::deltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(mathf::deltaAngle(350, 10), 20);
    // A half turn is +180 in either direction, never -180.
    EXPECT_FLOAT_EQ(mathf::deltaAngle(0, 180), 180);
    EXPECT_FLOAT_EQ(mathf::deltaAngle(180, 0), 180);
    EXPECT_FLOAT_EQ(mathf::deltaAngle(0, 540), 180);
    // Takes the short way, 20 degrees up from 350, and does not wrap the result: 360, not 0.
    EXPECT_FLOAT_EQ(mathf::lerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(mathf::moveTowardsAngle(350, 10, 5), 355);
    // On arrival the target comes back as it was given, 10 and not 370.
    EXPECT_FLOAT_EQ(mathf::moveTowardsAngle(350, 10, 30), 10);
}

TEST(Mathf, ClampLerpMoveTowards) {
    static_assert(mathf::clamp(5, 0, 3) == 3);
    static_assert(mathf::clamp(0.5f, 0, 1) == 0.5f); // mixed literals pick the float overload
    static_assert(mathf::clamp01(-2.0f) == 0 && mathf::clamp01(2.0f) == 1);
    EXPECT_EQ(mathf::lerp(2, 4, 1.5f), 4);
    EXPECT_EQ(mathf::lerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_EQ(mathf::inverseLerp(2, 4, 3), 0.5f);
    // An empty range gives 0 instead of dividing by zero.
    EXPECT_EQ(mathf::inverseLerp(2, 2, 3), 0);
    EXPECT_EQ(mathf::sign(0), 1);
    EXPECT_EQ(mathf::sign(-0.1f), -1);
    float t = 0;
    for (int i = 0; i < 100 && t != 1; ++i) t = mathf::moveTowards(t, 1, 0.3f);
    EXPECT_EQ(t, 1);
    EXPECT_EQ(mathf::moveTowards(1, -1, 0.5f), 0.5f);
    EXPECT_EQ(mathf::smoothStep(0, 10, 0.5f), 5);
    EXPECT_EQ(mathf::smoothStep(0, 10, 2), 10);
    // 1e-7 is just enough to round to the next float above 1, so the two values do differ.
    EXPECT_TRUE(mathf::approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(mathf::approximately(1.0f, 1.001f));
    EXPECT_TRUE(mathf::approximately(0.0f, 0.0f));
}

TEST(Mathf, SmoothDampReachesWithoutOvershoot) {
    float x = 0, velocity = 0;
    float highest = 0;
    for (int i = 0; i < 600; ++i) {
        // velocity is updated by each call and carries the motion to the next, so it must persist
        // through the loop and be reset before a new one.
        x = mathf::smoothDamp(x, 10, velocity, 0.3f, mathf::kInfinity, 1.0f / 60);
        highest = std::fmax(highest, x);
    }
    EXPECT_NEAR(x, 10, 1e-3f);
    EXPECT_LE(highest, 10);
    // Speed limit: maxSpeed 1 unit/s for 1 s moves about 1 unit.
    x = 0, velocity = 0;
    for (int i = 0; i < 60; ++i) x = mathf::smoothDamp(x, 100, velocity, 0.1f, 1, 1.0f / 60);
    EXPECT_NEAR(x, 1, 0.1f);
    EXPECT_EQ(mathf::smoothDamp(3, 10, velocity, 0.3f, 5, 0), 3); // no time, no change
}

TEST(Color, ParsesHexAndNames) {
    struct Case {
        const char* text;
        bool ok;
        Color color;
    };
    // Short forms double each digit, so "#ff00" is red, green, blue and alpha as ff, ff, 00, 00,
    // not a cut-off six-digit colour. Hex digits need the #, names do not, and case is ignored.
    const Case cases[] = {
        {"#ff0000", true, Color::red()},
        {"#FF000080", true, Color(1, 0, 0, 128.0f / 255)},
        {"#0f0", true, Color::green()},
        {"#0000ff00", true, Color(0, 0, 1, 0)},
        {"red", true, Color::red()},
        {"White", true, Color::white()},
        {"ff0000", false, {}},
        {"#ff00", true, Color(1, 1, 0, 0)},
        {"#ff00zz", false, {}},
        {"#", false, {}},
        {"", false, {}},
        {"#12345", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Color out = Color::gray();
        EXPECT_EQ(parseHtmlColor(c.text, out), c.ok);
        // Starting from gray shows that a failed parse leaves the output untouched.
        EXPECT_EQ(out, c.ok ? c.color : Color::gray());
    }
    EXPECT_EQ(Color::fromHex("nope", Color::blue()), Color::blue());
    // Names are for parseHtmlColor only; fromHex rejects "red" and, with no fallback given,
    // returns an empty result.
    EXPECT_FALSE(Color::fromHex("red").has_value());
}

TEST(Color, Operators) {
    EXPECT_EQ(lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(lerp(Color::black(), Color::white(), 3), Color::white());
    EXPECT_EQ(Color(1, 0.5f, 0.25f, 1) * Color(0.5f, 0.5f, 1, 0.5f), Color(0.5f, 0.25f, 0.25f, 0.5f));
    // Alpha is added like the other channels and nothing is clamped, so 1 + 1 gives 2.
    EXPECT_EQ(Color::red() + Color::blue(), Color(1, 0, 1, 2));
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::clear().a, 0);
}

} // namespace
} // namespace vexa
