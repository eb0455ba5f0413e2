/*
 * Checks that the random generator repeats for a seed, stays in its bounds and spreads evenly, and
 * that animation curves evaluate correctly on, between and outside their keys. The seeds are
 * fixed, so the statistical checks see the same draws on each run. Curve keys are written as time,
 * value, incoming tangent, outgoing tangent.
 */
#include "platform/core/curve.h"
#include "platform/core/math_test_util.h"
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vexa {
namespace {

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const uint32_t x = a.nextU32();
        EXPECT_EQ(x, b.nextU32());
        // Two seeds may agree on a single draw, so one difference anywhere in the run is enough.
        differs |= x != c.nextU32();
    }
    EXPECT_TRUE(differs);
    a.setSeed(7);
    b.setSeed(7);
    EXPECT_EQ(a.range(0, 1000000), b.range(0, 1000000));
    EXPECT_EQ(a.onUnitSphere(), b.onUnitSphere());
    EXPECT_EQ(a.rotation(), b.rotation());
}

TEST(Random, KnownSequenceForSeed) {
    // Pinned so that a change to the generator shows up here rather than as a replay drifting.
    Random r(1);
    std::vector<uint32_t> got;
    for (int i = 0; i < 4; ++i) got.push_back(r.nextU32());
    // A default-constructed generator must replay the sequence of seed 1.
    Random again;
    for (uint32_t v : got) EXPECT_EQ(again.nextU32(), v);
    EXPECT_EQ(got, (std::vector<uint32_t>{1695105466u, 1423115009u, 634581793u, 1068227753u}));
}

TEST(Random, RangesStayInBounds) {
    Random r(123);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = r.range(-3, 4);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
        sawMin |= v == -3;
        // The upper bound of the integer range is excluded, so 3 is the largest result of
        // range(-3, 4). The float range may return its upper bound.
        sawMaxMinusOne |= v == 3;
        const float f = r.range(2.0f, 2.5f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 2.5f);
        const float u = r.value();
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMaxMinusOne);
    EXPECT_EQ(r.range(5, 5), 5);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(r.range(5, 2), 5);
    EXPECT_EQ(r.range(1.5f, 1.5f), 1.5f);
    // The width of this range is 2^32 - 1, which does not fit in an int, so computing hi - lo in
    // int would overflow.
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    for (int i = 0; i < 100; ++i) EXPECT_LT(r.range(lo, hi), hi);
}

TEST(Random, GeometricSamples) {
    Random r(9);
    Vector3 sum;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_LE(r.insideUnitSphere().sqrMagnitude(), 1.0f);
        EXPECT_LE(r.insideUnitCircle().sqrMagnitude(), 1.0f);
        const Vector3 s = r.onUnitSphere();
        EXPECT_NEAR(s.magnitude(), 1.0f, 1e-5f);
        sum += s;
        const Quaternion q = r.rotation();
        EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-5f);
    }
    // The mean of 2000 evenly spread unit vectors has a length of about 1 / sqrt(2000), or 0.022,
    // so 0.1 leaves room for chance but still catches a clear lean.
    EXPECT_LT((sum / 2000).magnitude(), 0.1f); // no favoured direction
}

TEST(AnimationCurve, EmptySingleAndClamped) {
    EXPECT_EQ(AnimationCurve().evaluate(3), 0);
    EXPECT_EQ(AnimationCurve({{2, 7, 1, 1}}).evaluate(-10), 7);
    EXPECT_EQ(AnimationCurve({{2, 7, 1, 1}}).evaluate(10), 7);
    const AnimationCurve c({{0, 1, 0, 5}, {1, 3, 5, 0}});
    EXPECT_EQ(c.evaluate(-1), 1);
    EXPECT_EQ(c.evaluate(2), 3);
    // A NaN time gives the first key's value, so it does not spread into whatever the curve
    // drives.
    EXPECT_EQ(c.evaluate(std::nanf("")), 1);
}

TEST(AnimationCurve, HermiteBetweenKeys) {
    // Keys given out of order are sorted.
    const AnimationCurve c({{2, 0, 0, 0}, {0, 0, 0, 2}, {1, 1, 0, 0}});
    ASSERT_EQ(c.keys.size(), 3u);
    EXPECT_EQ(c.keys[0].time, 0);
    struct Case {
        float t, value;
    };
    // Segment 0..1: p0 0, m0 2, p1 1, m1 0 -> h10*2 + h01. At 0.5: 0.25 + 0.5.
    // Segment 1..2: 1 -> 0 with flat tangents -> smoothstep down.
    const Case cases[] = {{0, 0}, {0.5f, 0.75f}, {1, 1}, {1.5f, 0.5f}, {1.25f, 0.84375f}, {2, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.t);
        // At 1.25 smoothstep of 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625, and 1 - 0.15625 gives
        // the listed 0.84375.
        EXPECT_NEAR(c.evaluate(k.t), k.value, 1e-6f);
    }
    const AnimationCurve line = AnimationCurve::linear(1, 10, 3, 20);
    // The slope is 10 / 2 = 5 per unit of time, so half a unit past the start gives 10 + 2.5.
    EXPECT_NEAR(line.evaluate(1.5f), 12.5f, 1e-5f);
    EXPECT_NEAR(line.evaluate(2.9f), 19.5f, 1e-5f);
    // With both ends at one time the slope would divide by zero, so a single key is kept.
    EXPECT_EQ(AnimationCurve::linear(1, 10, 1, 20).keys.size(), 1u);
    const AnimationCurve flat = AnimationCurve::constant(0, 4, 2.5f);
    EXPECT_EQ(flat.evaluate(1.7f), 2.5f);
}

TEST(AnimationCurve, InfiniteTangentsStep) {
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent on either end of a segment holds the first key's value until the second
    // key's time is reached.
    const AnimationCurve out({{0, 1, 0, inf}, {1, 5, 0, 0}});
    const AnimationCurve in({{0, 1, 0, 0}, {1, 5, -inf, 0}});
    for (const AnimationCurve* c : {&out, &in}) {
        EXPECT_EQ(c->evaluate(0.5f), 1);
        EXPECT_EQ(c->evaluate(0.999f), 1);
        EXPECT_EQ(c->evaluate(1), 5);
    }
}

TEST(AnimationCurve, AddKeyKeepsOrderAndReplacesSameTime) {
    AnimationCurve c;
    c.addKey({1, 10, 0, 0});
    c.addKey({0, 0, 0, 0});
    c.addKey({2, 20, 0, 0});
    // A key at an existing time replaces the old one, so the count stays 3 and the value becomes
    // 11.
    c.addKey({1, 11, 0, 0});
    ASSERT_EQ(c.keys.size(), 3u);
    EXPECT_EQ(c.keys[0].time, 0);
    EXPECT_EQ(c.keys[1].value, 11);
    EXPECT_EQ(c.keys[2].time, 2);
    EXPECT_EQ(c.evaluate(1), 11);
}

} // namespace
} // namespace vexa
