// The see-through effects' triangles: trail strips, blob shadows, particle quads.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/effect_geometry.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail.h"

using namespace vexa;

TEST(EffectGeometry, TrailStripIsFlatAboveItsPointsAndAsWideAsTheTrail) {
    Engine e;
    Trail& t = e.createObject("Mark").addComponent<Trail>();
    std::vector<EffectVertex> out;
    t.points = {{0, 0, 0}};
    appendTrailStrip(out, t);
    EXPECT_TRUE(out.empty()) << "one point is no strip yet";

    t.points = {{0, 0, 0}, {0, 0, 1}, {1, 0, 2}};
    t.width = 0.2f;
    t.heightOffset = 0.01f;
    appendTrailStrip(out, t);
    ASSERT_EQ(out.size(), 12u); // two segments, two triangles each
    for (const EffectVertex& v : out) {
        EXPECT_FLOAT_EQ(v.position.y, 0.01f);
        EXPECT_EQ(v.color, t.color);
    }
    // The first pair of corners sits across the first point, half the width to each side.
    EXPECT_NEAR((out[0].position - out[5].position).magnitude(), 0.2f, 1e-5f);
    EXPECT_NEAR(out[0].position.x, -0.1f, 1e-5f);
    EXPECT_NEAR(out[5].position.x, 0.1f, 1e-5f);
}

TEST(EffectGeometry, BlobShadowDetailFollowsItsSegmentsAndSoftness) {
    struct Case {
        int segments;
        bool soft;
        size_t triangles;
    };
    for (const Case c : {Case{8, false, 8}, {16, true, 48}, {32, true, 96}}) {
        std::vector<EffectVertex> out;
        BlobShadowShape s;
        s.centre = {1, 2, 3};
        s.size = {0.4f, 1.0f};
        s.segments = c.segments;
        s.soft = c.soft;
        s.opacity = 0.6f;
        appendBlobShadow(out, s);
        ASSERT_EQ(out.size(), c.triangles * 3) << c.segments;
        float maxAcross = 0, maxAlong = 0, rimAlpha = 1;
        for (const EffectVertex& v : out) {
            EXPECT_FLOAT_EQ(v.position.y, 2);
            maxAcross = std::max(maxAcross, std::fabs(v.position.x - 1));
            maxAlong = std::max(maxAlong, std::fabs(v.position.z - 3));
            EXPECT_LE(v.color.a, 0.6f + 1e-6f);
            if ((v.position - s.centre).magnitude() > 0.19f) rimAlpha = std::min(rimAlpha, v.color.a);
        }
        EXPECT_NEAR(maxAcross, 0.2f, 1e-4f);
        EXPECT_NEAR(maxAlong, 0.5f, 1e-4f);
        EXPECT_FLOAT_EQ(rimAlpha, c.soft ? 0.0f : 0.6f);
    }
}

// A disc has as many corners as keep its rim within half a pixel of the circle, within the bounds.
TEST(EffectGeometry, DiscSegmentsFollowTheSizeOnScreen) {
    struct Case {
        float pixels;
        int most, want;
    };
    const Case cases[] = {
        {0, 32, 8},     // nothing to see: the fewest
        {3, 32, 8},     // a few pixels
        {10, 32, 10},   // pi / acos(1 - 0.05) = 9.9
        {30, 32, 18},   // pi / acos(1 - 1/60) = 17.2
        {500, 32, 32},  // as many as the quality level draws
        {30, 12, 12},   // never more
        {3, 4, 4},      // nor where the level draws fewer than eight
    };
    for (const Case& c : cases) EXPECT_EQ(discSegments(c.pixels, c.most), c.want) << c.pixels << " px";
    for (float px = 1; px < 200; px *= 1.5f) {
        const int n = discSegments(px, 64);
        EXPECT_LE(px * (1 - std::cos(3.14159265f / static_cast<float>(n))), 0.5f + 1e-4f) << px << " px";
    }
}

TEST(EffectGeometry, ParticleQuadsFaceTheCamera) {
    Engine e;
    ParticleSystem& p = e.createObject("Dust").addComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.startSize = p.endSize = 0.5f;
    p.stop();
    p.emit(3);
    std::vector<EffectVertex> out;
    const Vector3 right = Vector3{1, 0, 1}.normalized(), up = Vector3::up();
    appendParticleQuads(out, p, right, up);
    ASSERT_EQ(out.size(), 18u);
    const Vector3 forward = cross(right, up);
    for (size_t q = 0; q < 3; ++q) {
        const Vector3 centre = p.particles()[q].position;
        for (size_t k = 0; k < 6; ++k) {
            const Vector3 d = out[q * 6 + k].position - centre;
            EXPECT_NEAR(dot(d, forward), 0, 1e-5f) << "in the camera's plane";
            EXPECT_NEAR(std::fabs(dot(d, right)), 0.25f, 1e-5f);
            EXPECT_NEAR(std::fabs(dot(d, up)), 0.25f, 1e-5f);
        }
    }
}
