#include <gtest/gtest.h>

#include "platform/render/quality_settings.h"

using namespace vexa;

TEST(QualitySettings, HigherLevelsCostAndShowMore) {
    const QualityProfile q1 = qualityProfile(1), q2 = qualityProfile(2), q3 = qualityProfile(3);
    EXPECT_EQ(q1.msaaSamples, 0);
    EXPECT_EQ(q2.msaaSamples, 2);
    EXPECT_EQ(q3.msaaSamples, 4);
    EXPECT_LT(q1.shadowSegments, q2.shadowSegments);
    EXPECT_LT(q2.shadowSegments, q3.shadowSegments);
    EXPECT_FALSE(q1.softShadows);
    EXPECT_LT(q1.drawDistance, q2.drawDistance);
    EXPECT_LT(q2.drawDistance, q3.drawDistance);
    EXPECT_EQ(q3.drawDistance, 1);
    EXPECT_LT(q1.detail, q3.detail);
}

TEST(QualitySettings, LevelsOutsideOneToThreeAreClamped) {
    struct Case {
        int asked, got;
    };
    for (const Case c : {Case{-4, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {99, 3}}) {
        QualitySettings s;
        s.setLevel(c.asked);
        EXPECT_EQ(s.level(), c.got) << c.asked;
        EXPECT_EQ(qualityProfile(c.asked).level, c.got) << c.asked;
    }
    EXPECT_EQ(QualitySettings(2).profile().msaaSamples, 2);
}
