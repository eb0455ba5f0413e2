/*
 * Checks quaternion and 4x4 matrix code against known directions, against angle round trips and
 * against each other. The engine frame is left-handed with +x right, +y up and +z forward, and
 * angles are in degrees. The first test pins the Euler order, and many later tests build their
 * expected values with Quaternion::euler, so a failure there can bring down others. The matrix
 * tests compare composed matrices with the same steps done by quaternion and vector math. Each
 * test builds its own values, so the order of the tests does not matter.
 */
#include "platform/core/math_test_util.h"
#include "platform/core/matrix.h"
#include "platform/core/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vexa {
namespace {

TEST(Quaternion, EulerOrderMatchesTheFrame) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // The single-axis rows fix the sign of each turn, and the mixed rows fix the order. In the
    // last row y first would take right to back, and z would leave it there instead of giving up.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
        // z first, then x, then y: right -> up (z) -> forward (x) -> right (y).
        {{90, 90, 90}, Vector3::right(), Vector3::right()},
        // x first would give forward -> down; then y 90 leaves down alone.
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{0, 90, 90}, Vector3::right(), Vector3::up()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.euler));
        EXPECT_TRUE(near(Quaternion::euler(c.euler) * c.input, c.expected));
        // The rightmost factor acts first, so this product turns about z, then x, then y.
        // Comparing whole rotations also catches a wrong spin about the expected direction, which
        // the single vector above cannot show.
        const Quaternion composed = Quaternion::angleAxis(c.euler.y, Vector3::up()) *
                                    Quaternion::angleAxis(c.euler.x, Vector3::right()) *
                                    Quaternion::angleAxis(c.euler.z, Vector3::forward());
        EXPECT_TRUE(sameRotation(Quaternion::euler(c.euler), composed));
    }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // The list goes beyond a full turn both ways and sits on and right beside x = 90 and x = -90,
    // where y and z turn about the same line and the angles are no longer unique.
    const float values[] = {-720, -271,  -180, -135,   -90, -89.99f, -45, -1,  0,      0.01f,
                            30,   89.9f, 90,   90.01f, 135, 179.5f,  180, 270, 359.9f, 400};
    for (float x : values)
        for (float y : values)
            for (float z : {0.0f, 15.0f, -90.0f, 180.0f, 271.0f}) {
                SCOPED_TRACE(testing::PrintToString(Vector3(x, y, z)));
                const Quaternion q = Quaternion::euler(x, y, z);
                const Vector3 e = q.eulerAngles();
                for (int i = 0; i < 3; ++i) {
                    // Angles come back in the range from 0 up to but not including 360, so a
                    // negative angle such as -10 returns as 350.
                    EXPECT_GE(e[i], 0);
                    EXPECT_LT(e[i], 360);
                }
                const Quaternion back = Quaternion::euler(e);
                // Turned axes are compared, not angles, because several triples name one turn: x
                // 135 alone is the same rotation as (45, 180, 180).
                for (Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()})
                    EXPECT_TRUE(near(back * axis, q * axis, 2e-5f));
            }
    // Away from the poles the angles themselves come back.
    EXPECT_TRUE(near(Quaternion::euler(30, 200, 320).eulerAngles(), Vector3(30, 200, 320), 1e-3f));
    EXPECT_TRUE(near(Quaternion::euler(-30, -20, -10).eulerAngles(), Vector3(330, 340, 350), 1e-3f));
    // At the pole z folds into y.
    EXPECT_TRUE(near(Quaternion::euler(90, 20, 30).eulerAngles(), Vector3(90, 350, 0), 1e-3f));
    // At x 90 the z turn works against y, so the line above expects 20 - 30 = -10, given as 350.
    // At x -90, given as 270, the two add up to 20 + 30 = 50.
    EXPECT_TRUE(near(Quaternion::euler(-90, 20, 30).eulerAngles(), Vector3(270, 50, 0), 1e-3f));
    EXPECT_EQ(Quaternion::identity().eulerAngles(), Vector3::zero());
}

TEST(Quaternion, LookRotation) {
    struct Case {
        Vector3 forward, up;
    };
    // The rows include directions that are not unit length and an up that is not perpendicular to
    // forward. In the last two rows forward is parallel to up.
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}, {{1, 2, 3}, {0, 1, 0}},
        {{0, -1, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 0}},  {{0, -3, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.forward) + " up " + testing::PrintToString(c.up));
        const Quaternion q = Quaternion::lookRotation(c.forward, c.up);
        EXPECT_NEAR(Quaternion::dot(q, q), 1, 1e-5f);
        EXPECT_TRUE(near(q * Vector3::forward(), c.forward.normalized()));
        const Vector3 up = q * Vector3::up();
        // The resulting up is square to forward even if the requested one was not, as with forward
        // (0, -1, 1) and up (0, 1, 0).
        EXPECT_NEAR(dot(up, c.forward), 0, 1e-5f);
        // When forward and up are parallel their cross product is zero and no right direction
        // follows from them. The roll is then left open, and only the checks above apply.
        if (cross(c.up, c.forward).sqrMagnitude() > 0) {
            // Up stays on the side of the requested up, and right = up x forward.
            EXPECT_GT(dot(up, c.up), 0);
            EXPECT_TRUE(near(q * Vector3::right(), cross(c.up, c.forward).normalized()));
        }
    }
    EXPECT_TRUE(sameRotation(Quaternion::lookRotation(Vector3::right()), Quaternion::euler(0, 90, 0)));
    // Turning 90 about x takes forward to down and up to forward, which is just the pair asked for
    // here.
    EXPECT_TRUE(sameRotation(Quaternion::lookRotation(Vector3::down(), Vector3::forward()),
                             Quaternion::euler(90, 0, 0)));
    // A zero vector gives no direction to look along, so the result is no turn at all.
    EXPECT_EQ(Quaternion::lookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, InverseAndComposition) {
    const Quaternion a = Quaternion::euler(10, 20, 30), b = Quaternion::euler(-40, 100, 5);
    EXPECT_TRUE(sameRotation(a * a.inverse(), Quaternion::identity()));
    EXPECT_TRUE(sameRotation(a.inverse() * a, Quaternion::identity()));
    const Vector3 v(0.3f, -2, 5);
    EXPECT_TRUE(near(a.inverse() * (a * v), v));
    EXPECT_TRUE(near((a * b) * v, a * (b * v))); // b first, then a
    // The squared length here is 2 * 2 + 2 * 2 = 8. An inverse that only negated x, y and z would
    // give a product w of 8, so it has to divide by the squared length to reach 1.
    const Quaternion unnormalised(0, 2, 0, 2);
    const Quaternion product = unnormalised * unnormalised.inverse();
    EXPECT_NEAR(product.w, 1, 1e-6f);
    EXPECT_NEAR(product.y, 0, 1e-6f);
    // A quaternion of length zero cannot be scaled to unit length, so identity stands in for it.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
    // Equality treats a quaternion and its negation as one rotation, so EXPECT_EQ on quaternions
    // compares turns and not the sign of the components.
    EXPECT_TRUE(a == Quaternion(-a.x, -a.y, -a.z, -a.w)); // same turn
    EXPECT_TRUE(a != b);
}

TEST(Quaternion, AngleAxisFromToAndAngles) {
    float deg = 0;
    Vector3 axis;
    // The axis has length 2, yet the angle must stay 70 and the axis must come back with unit
    // length.
    Quaternion::angleAxis(70, Vector3(0, 2, 0)).toAngleAxis(deg, axis);
    EXPECT_NEAR(deg, 70, 1e-3f);
    EXPECT_TRUE(near(axis, Vector3::up()));
    // Identity has no axis of its own, so right is the fixed answer that goes with angle 0.
    Quaternion::identity().toAngleAxis(deg, axis);
    EXPECT_EQ(deg, 0);
    EXPECT_EQ(axis, Vector3::right());
    // Without a usable axis the angle of 30 is ignored.
    EXPECT_EQ(Quaternion::angleAxis(30, Vector3::zero()), Quaternion::identity());

    // Each direction is paired with itself and with the others. The list holds two opposite pairs,
    // (1, 2, 3) with its negation and up with down, where the cross product is zero and the turn
    // axis has to come from elsewhere.
    const Vector3 dirs[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 2, 3}, {-1, -2, -3}, {0, -1, 0}};
    for (Vector3 from : dirs)
        for (Vector3 to : dirs) {
            SCOPED_TRACE(testing::PrintToString(from) + " -> " + testing::PrintToString(to));
            const Quaternion q = Quaternion::fromToRotation(from, to);
            EXPECT_TRUE(near(q * from.normalized(), to.normalized()));
            // Landing on the target is not enough, since extra spin about the target would land
            // there too. Matching the angle between the directions pins the shortest turn.
            EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), q), angle(from, to), 0.05f);
        }
    EXPECT_EQ(Quaternion::fromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());

    EXPECT_NEAR(Quaternion::angle(Quaternion::euler(0, 10, 0), Quaternion::euler(0, 100, 0)), 90, 1e-3f);
    EXPECT_EQ(Quaternion::angle(Quaternion::identity(), Quaternion::identity()), 0);
}

TEST(Quaternion, SlerpLerpRotateTowards) {
    const Quaternion a = Quaternion::identity(), b = Quaternion::euler(0, 90, 0);
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, b, 0.5f), Quaternion::euler(0, 45, 0)));
    // slerp holds t at 1, so 2 still gives b, while slerpUnclamped goes on past it to 2 * 90 =
    // 180.
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, b, 2), b));
    EXPECT_TRUE(sameRotation(Quaternion::slerpUnclamped(a, b, 2), Quaternion::euler(0, 180, 0)));
    EXPECT_TRUE(sameRotation(Quaternion::lerp(a, b, 0.5f), Quaternion::euler(0, 45, 0)));
    // The short way round even when b is given as -b.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, negB, 0.5f), Quaternion::euler(0, 45, 0)));
    EXPECT_TRUE(sameRotation(Quaternion::lerp(a, negB, 0.5f), Quaternion::euler(0, 45, 0)));

    Quaternion q = a;
    int steps = 0;
    // The loop ends only when the angle is exactly 0, so the last step must land on b and not fall
    // just short or swing past. 90 degrees in steps of 10 takes 9 steps, and the cap of 100 keeps
    // a failure from hanging the test.
    while (Quaternion::angle(q, b) > 0 && steps < 100) {
        q = Quaternion::rotateTowards(q, b, 10);
        ++steps;
    }
    EXPECT_EQ(steps, 9);
    EXPECT_TRUE(sameRotation(Quaternion::rotateTowards(a, b, 30), Quaternion::euler(0, 30, 0)));
}

TEST(Matrix, TrsMatchesQuaternionAndInverts) {
    const Quaternion rotations[] = {Quaternion::identity(), Quaternion::euler(10, 20, 30),
                                    Quaternion::euler(90, 0, 0), Quaternion::euler(-45, 170, 260)};
    const Vector3 scales[] = {{1, 1, 1}, {2, 2, 2}, {0.5f, 3, 1.5f}};
    const Vector3 pos(1, -2, 3);
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.3f, 4, -2}};
    for (const Quaternion& q : rotations)
        for (Vector3 s : scales) {
            SCOPED_TRACE(testing::PrintToString(q) + " scale " + testing::PrintToString(s));
            const Matrix4x4 m = Matrix4x4::trs(pos, q, s);
            // The point is scaled first, then rotated, then moved, as the rightmost factor acts
            // first.
            const Matrix4x4 product = Matrix4x4::translate(pos) * Matrix4x4::rotate(q) * Matrix4x4::scale(s);
            for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], product.m[i], 1e-5f);
            const Matrix4x4 inv = m.inverse();
            const Matrix4x4 one = m * inv;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) EXPECT_NEAR(one(r, c), r == c ? 1 : 0, 1e-5f);
            for (Vector3 p : points) {
                EXPECT_TRUE(near(m.multiplyPoint(p), q * scale(s, p) + pos, 1e-4f));
                // The last row of this matrix is 0, 0, 0, 1, so w stays 1 and the 3x4 form must
                // agree with the full one.
                EXPECT_TRUE(near(m.multiplyPoint3x4(p), q * scale(s, p) + pos, 1e-4f));
                // A vector has no position, so scale and rotation apply but pos is left out.
                EXPECT_TRUE(near(m.multiplyVector(p), q * scale(s, p), 1e-4f));
                EXPECT_TRUE(near(inv.multiplyPoint(m.multiplyPoint(p)), p, 1e-4f));
            }
            if (s.x == s.y && s.y == s.z) {
                EXPECT_TRUE(sameRotation(m.rotation(), q));
            }
            EXPECT_EQ(m.translation(), pos);
            // Rotation and translation keep volume, so only the scales count: 0.5 * 3 * 1.5 = 2.25
            // for the last one.
            EXPECT_NEAR(m.determinant(), s.x * s.y * s.z, 1e-4f);
        }
    // A scale of 0 flattens y and cannot be undone. Callers get the zero matrix back in that case.
    EXPECT_EQ(Matrix4x4::scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero());
}

TEST(Matrix, LayoutTransposeAndVector4) {
    const Matrix4x4 t = Matrix4x4::translate(Vector3(1, 2, 3));
    EXPECT_EQ(t.m[12], 1); // column-major: translation in the last column
    EXPECT_EQ(t(0, 3), 1);
    // Elements are addressed as (row, column) while storage runs by column, so (2, 3) is m[3 * 4 +
    // 2], which is m[14].
    EXPECT_EQ(t(2, 3), 3);
    EXPECT_EQ(t.transpose()(3, 0), 1);
    EXPECT_EQ(t.transpose().transpose(), t);
    // With w 1 the vector is a point and moves by (1, 2, 3). With w 0 it is a direction and stays
    // as it is.
    EXPECT_EQ(t * Vector4(1, 1, 1, 1), Vector4(2, 3, 4, 1));
    EXPECT_EQ(t * Vector4(1, 1, 1, 0), Vector4(1, 1, 1, 0));
    EXPECT_EQ(t.multiplyVector(Vector3(1, 1, 1)), Vector3(1, 1, 1));
    EXPECT_EQ(Matrix4x4::identity() * t, t);
}

TEST(Matrix, ProjectionAndView) {
    const Matrix4x4 p = Matrix4x4::perspective(90, 2, 1, 101);
    // Eye space looks down -z: the near plane maps to -1, the far plane to +1.
    EXPECT_TRUE(near(p.multiplyPoint(Vector3(0, 0, -1)), Vector3(0, 0, -1)));
    EXPECT_TRUE(near(p.multiplyPoint(Vector3(0, 0, -101)), Vector3(0, 0, 1), 1e-4f));
    // With a 90 degree field of view, half the height at distance 1 is tan 45 = 1, and the aspect
    // of 2 makes half the width 2. This point is therefore the top right corner of the near plane.
    EXPECT_TRUE(near(p.multiplyPoint(Vector3(2, 1, -1)), Vector3(1, 1, -1)));

    const Matrix4x4 o = Matrix4x4::ortho(0, 200, 0, 100, -1, 1);
    // Opposite corners of the box map to -1 and +1, and z 0 lies midway between the depth bounds
    // -1 and 1, so it stays 0.
    EXPECT_TRUE(near(o.multiplyPoint(Vector3(0, 0, 0)), Vector3(-1, -1, 0)));
    EXPECT_TRUE(near(o.multiplyPoint(Vector3(200, 100, 0)), Vector3(1, 1, 0)));

    // gluLookAt in right-handed coordinates: eye at +5z looking at the origin.
    const Matrix4x4 v = Matrix4x4::lookAt(Vector3(0, 0, 5), Vector3::zero(), Vector3::up());
    EXPECT_TRUE(near(v.multiplyPoint(Vector3(1, 2, 0)), Vector3(1, 2, -5)));

    // An engine camera (left-handed, looking along its +z) lands in the same eye space:
    // what is ahead has negative eye z, what is on its right positive eye x.
    const Quaternion rot = Quaternion::euler(0, 90, 0); // looking along +x, its right is -z
    const Matrix4x4 cam = Matrix4x4::cameraView(Vector3(1, 0, 0), rot);
    // The point is 4 - 1 = 3 units ahead of the camera, which gives eye z -3. The next one is 2
    // units to its right, which gives eye x 2.
    EXPECT_TRUE(near(cam.multiplyPoint(Vector3(4, 0, 0)), Vector3(0, 0, -3)));
    EXPECT_TRUE(near(cam.multiplyPoint(Vector3(1, 0, -2)), Vector3(2, 0, 0)));
    EXPECT_TRUE(near(cam.multiplyPoint(Vector3(1, 3, 0)), Vector3(0, 3, 0)));
    // The same view built from parts: the inverse of the camera's placement brings world points
    // into camera space, then negating z changes from left-handed to right-handed.
    const Matrix4x4 flipped =
        Matrix4x4::scale(Vector3(1, 1, -1)) * Matrix4x4::trs(Vector3(1, 0, 0), rot, Vector3::one()).inverse();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(cam.m[i], flipped.m[i], 1e-5f);
}

// The normal matrix is the inverse transpose of the model's 3x3 part: a normal it turns stays
// perpendicular to the surface under any scale, and a mirroring model has a negative determinant.
TEST(Matrix, NormalMatrixKeepsNormalsPerpendicularAndTellsAMirror) {
    const Matrix4x4 squashed = Matrix4x4::trs({3, 1, 2}, Quaternion::euler(20, 40, 10), {2, 0.5f, 1});
    float n[9];
    // The function fills n and returns the determinant, whose sign the last check uses to tell a
    // mirror.
    EXPECT_NEAR(normalMatrix(squashed, n), squashed.determinant(), 1e-4f);
    const Vector3 along{1, 1, 0}, normal{1, -1, 0}; // a surface direction and its normal
    const Vector3 turnedAlong = squashed.multiplyVector(along);
    // n is stored by column like Matrix4x4, so the first row is n[0], n[3], n[6].
    const Vector3 turnedNormal{n[0] * normal.x + n[3] * normal.y + n[6] * normal.z,
                               n[1] * normal.x + n[4] * normal.y + n[7] * normal.z,
                               n[2] * normal.x + n[5] * normal.y + n[8] * normal.z};
    // Ignoring rotation, the model's own scale would take the pair to (2, 0.5, 0) and (2, -0.5,
    // 0), with dot 4 - 0.25 = 3.75. The inverse scale makes the normal (0.5, -2, 0), and the dot
    // is 1 - 1 = 0.
    EXPECT_NEAR(dot(turnedAlong, turnedNormal), 0, 1e-4f);
    EXPECT_LT(normalMatrix(Matrix4x4::scale({-1, 1, 1}), n), 0);
}

} // namespace
} // namespace vexa
