/*
 * Checks how cameraViewport turns a rectangle in fractions of the screen into whole pixels: a full
 * rectangle that may reach past the edges, and the visible part cropped to the screen.
 */
#include <gtest/gtest.h>

#include "platform/render/viewport.h"

using namespace vexa;

TEST(Viewport, RectanglesBecomePixelsCroppedToTheScreen) {
    struct Case {
        const char* name;
        ViewportRect rect;
        PixelRect full, visible;
    };
    // For P2, y = -0.5 * 720 = -360 with height 720 spans -360 to 360, of which 0 to 360 is
    // visible. With nothing to show, visible equals a default PixelRect and keeps no offset.
    const Case cases[] = {
        {"whole screen", {0, 0, 1, 1}, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
        {"left half", {0, 0, 0.5f, 1}, {0, 0, 640, 720}, {0, 0, 640, 720}},
        {"right half", {0.5f, 0, 0.5f, 1}, {640, 0, 640, 720}, {640, 0, 640, 720}},
        {"P1 of the horizontal split", {0, 0.5f, 1, 1}, {0, 360, 1280, 720}, {0, 360, 1280, 360}},
        {"P2 of the horizontal split", {0, -0.5f, 1, 1}, {0, -360, 1280, 720}, {0, 0, 1280, 360}},
        {"beyond the right edge", {1.2f, 0, 0.5f, 1}, {1536, 0, 640, 720}, {}},
        {"no width", {0.2f, 0, 0, 1}, {256, 0, 0, 720}, {}},
        {"larger than the screen", {-0.5f, -0.5f, 2, 2}, {-640, -360, 2560, 1440}, {0, 0, 1280, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CameraViewport v = cameraViewport(c.rect, 1280, 720);
        EXPECT_EQ(v.full, c.full);
        EXPECT_EQ(v.visible, c.visible);
    }
}

TEST(Viewport, CroppedPicturesKeepTheFullRectanglesAspect) {
    // Only 1280x360 is visible here; an aspect taken from that would distort the picture.
    EXPECT_FLOAT_EQ(cameraViewport({0, 0.5f, 1, 1}, 1280, 720).aspect(), 1280.0f / 720.0f);
    EXPECT_FLOAT_EQ(cameraViewport({0, 0, 0.5f, 1}, 1280, 720).aspect(), 640.0f / 720.0f);
}

TEST(Viewport, NeighboursMeetWithoutAGapOnOddSizes) {
    // Half of 1281 is 640.5, so the shared edge must round alike for both neighbours.
    const CameraViewport left = cameraViewport({0, 0, 0.5f, 1}, 1281, 721);
    const CameraViewport right = cameraViewport({0.5f, 0, 0.5f, 1}, 1281, 721);
    EXPECT_EQ(left.visible.x + left.visible.width, right.visible.x);
    EXPECT_EQ(right.visible.x + right.visible.width, 1281);
}
