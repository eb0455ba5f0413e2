/*
 * Checks the region of the screen where sky can show, the view rays at its corners, and how far
 * down the sky must be drawn for a given sun. The first two tests build a view-projection matrix
 * from an eye and a downward pitch and pass it to skyPolygon with a lowest elevation in radians.
 * One then probes the polygon with screen points, the other projects its corner rays back to the
 * screen. The last test calls skyLowestElevation alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/quaternion.h"
#include "platform/render/sky_region.h"

using namespace vexa;

namespace {

constexpr float kDeg = 3.14159265f / 180;

Matrix4x4 viewProjection(Vector3 eye, float pitchDownDeg) {
    return Matrix4x4::perspective(60, 16.0f / 9, 0.05f, 500) *
           Matrix4x4::cameraView(eye, Quaternion::euler(pitchDownDeg, 0, 0));
}

// Whether a screen point lies in the polygon (convex, counter-clockwise).
bool inside(const SkyPolygon& p, float x, float y) {
    // Without this an empty polygon would skip the loop and seem to hold every point.
    if (p.count < 3) return false;
    for (int i = 0; i < p.count; ++i) {
        const SkyVertex &a = p.corners[i], &b = p.corners[(i + 1) % p.count];
        // The cross product is negative when the point lies right of edge a-b, which is outside
        // for counter-clockwise corners. The small slack keeps points on an edge inside.
        if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) < -1e-4f) return false;
    }
    return true;
}

} // namespace

TEST(SkyRegion, ThePolygonHoldsTheScreenAboveTheLowestElevation) {
    struct Case {
        const char* name;
        float pitchDown, minElevationDeg;
        bool top, middle, bottom; // screen points (0, 0.9), (0, 0), (0, -0.9) in the polygon
    };
    const Case cases[] = {
        {"level view: the upper half", 0, 0, true, true, false},
        {"looking up: all of it", -40, 0, true, true, true},
        {"looking steeply down: none of it", 60, 0, false, false, false},
        {"looking down, the sky allowed far below the horizon", 60, -80, true, true, true},
        {"slightly down: only the top", 20, 0, true, false, false},
    };
    const Vector3 eye{3, 10, -4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SkyPolygon p = skyPolygon(viewProjection(eye, c.pitchDown), eye, c.minElevationDeg * kDeg);
        EXPECT_EQ(inside(p, 0, 0.9f), c.top);
        EXPECT_EQ(inside(p, 0, 0), c.middle);
        EXPECT_EQ(inside(p, 0, -0.9f), c.bottom);
        // Either nothing or a real area: a four-cornered screen cut by one straight line has at
        // most five corners.
        EXPECT_TRUE(p.count == 0 || (p.count >= 3 && p.count <= 5));
    }
}

TEST(SkyRegion, CornersCarryTheirViewRays) {
    // Each corner's ray points where the screen point looks, so the sky shades as before.
    const Vector3 eye{0, 2, 0};
    const Matrix4x4 vp = viewProjection(eye, 10);
    const SkyPolygon p = skyPolygon(vp, eye, -30 * kDeg);
    ASSERT_GE(p.count, 3);
    for (int i = 0; i < p.count; ++i) {
        const SkyVertex& v = p.corners[i];
        // Every point along a ray from the eye projects to the same screen point, so 50 is free to
        // choose between the near plane 0.05 and the far plane 500.
        const Vector3 ahead = eye + v.ray.normalized() * 50;
        const Vector4 clip = vp * Vector4(ahead, 1);
        EXPECT_NEAR(clip.x / clip.w, v.x, 1e-3f);
        EXPECT_NEAR(clip.y / clip.w, v.y, 1e-3f);
    }
}

TEST(SkyRegion, TheSkyReachesBelowTheHorizonOnlyForALowBrightSun) {
    const Color white{1, 1, 1, 1};
    EXPECT_FLOAT_EQ(skyLowestElevation(Vector3{0, 1, 0}, white), 0); // overhead: its glow ends above
    const float lowSun = skyLowestElevation(Vector3{1, 0.1f, 0}, white);
    EXPECT_LT(lowSun, -20 * kDeg);                                     // a setting sun glows below it
    EXPECT_LT(skyLowestElevation(Vector3{1, 0.1f, 0}, Color{0.3f, 0.3f, 0.3f, 1}), 0);
    EXPECT_GT(skyLowestElevation(Vector3{1, 0.1f, 0}, Color{0.3f, 0.3f, 0.3f, 1}), lowSun); // dimmer: less far
    EXPECT_FLOAT_EQ(skyLowestElevation(Vector3{1, 0.1f, 0}, Color{0, 0, 0, 1}), 0);         // no sun, no glow
    EXPECT_GE(skyLowestElevation(Vector3{0, -1, 0}, white), -90 * kDeg - 1e-5f);
}
