/*
 * Checks how a quality level becomes a set of render settings and how the starting level is
 * chosen. Levels run from 1 to 3 and others are pulled to the nearest. The name of the renderer
 * decides the start only when no level is asked for.
 */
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
    EXPECT_LT(q1.renderScale, 1);
    EXPECT_EQ(q2.renderScale, 1);
    EXPECT_EQ(q3.renderScale, 1);
    EXPECT_FALSE(q1.specular);
    EXPECT_TRUE(q3.specular);
}

TEST(QualitySettings, LevelsOutsideOneToThreeAreClamped) {
    struct Case {
        int asked, got;
    };
    // The type of the list is deduced from the first entry, which is why that one names Case and
    // the others need only braces.
    for (const Case c : {Case{-4, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {99, 3}}) {
        QualitySettings s;
        s.setLevel(c.asked);
        EXPECT_EQ(s.level(), c.got) << c.asked;
        EXPECT_EQ(qualityProfile(c.asked).level, c.got) << c.asked;
    }
    EXPECT_EQ(QualitySettings(2).profile().msaaSamples, 2);
}

TEST(QualitySettings, SoftwareRenderersStartAtTheLowestLevelUnlessALevelIsAsked) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // Single words are not enough to go by: one hardware name contains LLVM and another Mesa, and
    // both must count as hardware.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
        {"Mesa X11 Software Rasterizer", true},
        {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        EXPECT_EQ(isSoftwareRenderer(c.renderer), c.software);
        // An asked level of 0 stands for none asked. An empty renderer name is not taken for
        // software, so it starts at 3.
        EXPECT_EQ(startQualityLevel(0, c.renderer), c.software ? 1 : 3);
        // A level asked for on the command line holds on any renderer.
        for (int asked : {1, 2, 3}) EXPECT_EQ(startQualityLevel(asked, c.renderer), asked);
    }
    // The asked level is clamped too, and still wins over the software renderer.
    EXPECT_EQ(startQualityLevel(7, "llvmpipe"), 3);
}
