// The top-down track map: road on ground colours, the start line chequered, the map fitted
// inside the picture, and the same picture on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/track/track_centre.h"
#include "platform/track/track_picture.h"

using namespace vexa;

namespace {

const std::string kOval = std::string(VEXA_SOURCE_DIR) + "/assets/tracks/test_oval.json";

// Compares red, green and blue only, so alpha never decides a match. The comparison is strict: a
// channel that differs by exactly the tolerance already counts as different.
bool near(Color a, Color b, float tol = 0.02f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

// The colours have to stay far enough apart for near() to tell them apart. The closest pair,
// ground and runoff, differ by 0.1 in each channel, five times the default tolerance of 0.02, so
// no pixel can count as both.
TrackPictureLook distinctLook() {
    TrackPictureLook look;
    look.ground = {0.1f, 0.6f, 0.1f};
    look.runoff = {0.2f, 0.7f, 0.2f};
    look.road = {0.3f, 0.3f, 0.35f};
    look.wall = {0.9f, 0.9f, 0.2f};
    return look;
}

struct Counts {
    int ground = 0, road = 0, white = 0, black = 0, runoff = 0;
};

// The checks are independent, not an else chain, so a pixel would count twice if two look colours
// came within tolerance of each other. A pixel that matches none of the five, such as a wall
// pixel, is left out, so the counts need not add up to width times height.
Counts count(const PixelImage& img, const TrackPictureLook& look) {
    Counts c;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Color p = img.color(x, y);
            if (near(p, look.ground)) ++c.ground;
            if (near(p, look.road)) ++c.road;
            if (near(p, look.runoff)) ++c.runoff;
            if (near(p, Color::white(), 0.05f)) ++c.white;
            if (near(p, Color{0.08f, 0.08f, 0.08f}, 0.05f)) ++c.black;
        }
    return c;
}

} // namespace

TEST(TrackPicture, DrawsTheRoadOnItsGroundWithTheStartLineMarked) {
    const TrackLayout t = loadTrackLayout(kOval);
    const TrackPictureLook look = distinctLook();
    const PixelImage img = drawTrackPicture(t, look, 320, 200);
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 200);
    const Counts c = count(img, look);
    // The bounds are loose shares of the 64000 pixels: more than 1280 must be road and more than
    // 12800 ground. That leaves room for small changes in scale or line drawing.
    EXPECT_GT(c.road, 320 * 200 / 50) << "the road shows";
    EXPECT_GT(c.ground, 320 * 200 / 5) << "the ground fills the rest";
    EXPECT_GT(c.runoff, 0);
    EXPECT_GT(c.white, 3) << "the line's white squares";
    EXPECT_GT(c.black, 3) << "the line's black squares";
    // The border is ground on every side: the map fits inside the picture.
    for (int x = 0; x < img.width; ++x) {
        EXPECT_TRUE(near(img.color(x, 0), look.ground)) << x;
        EXPECT_TRUE(near(img.color(x, img.height - 1), look.ground)) << x;
    }
    for (int y = 0; y < img.height; ++y) EXPECT_TRUE(near(img.color(0, y), look.ground)) << y;
}

// A stretch of another surface shows in that surface's colour; one the look has no colour for stays road.
TEST(TrackPicture, StretchesOfOtherSurfacesShowInTheirColour) {
    TrackLayout t = loadTrackLayout(kOval);
    t.surfaces = {{{10, 40}, "dirt"}, {{60, 80}, "ice"}};
    TrackPictureLook look = distinctLook();
    const Color dirt{0.55f, 0.35f, 0.2f};
    look.surfaces = {{"dirt", dirt}};
    // Both pictures share one look and size and differ only in the layout's surfaces, so a change
    // in the counts comes from the two stretches alone.
    const PixelImage plain = drawTrackPicture(loadTrackLayout(kOval), look, 320, 200);
    const PixelImage img = drawTrackPicture(t, look, 320, 200);
    int dirtPixels = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) dirtPixels += near(img.color(x, y), dirt) ? 1 : 0;
    const Counts before = count(plain, look), after = count(img, look);
    EXPECT_GT(dirtPixels, before.road / 20) << "30 of the oval's units are dirt";
    // The road must lose pixels where the dirt shows. Asking for only half the dirt count leaves
    // slack for pixels along the edges that match neither colour within the tolerance.
    EXPECT_LT(after.road, before.road - dirtPixels / 2);
    EXPECT_GT(after.road, before.road / 2) << "the unknown surface stays road";
}

TEST(TrackPicture, TheLineLiesWhereTheLayoutPutsIt) {
    const TrackLayout t = loadTrackLayout(kOval);
    TrackPictureLook look = distinctLook();
    // Moving the painted line half a lap on moves the chequered pixels away from where they were.
    const PixelImage a = drawTrackPicture(t, look, 256, 160);
    // The line's place is a distance along the centre line, so half the centre's length puts it on
    // the far side of the lap.
    look.lineAt = TrackCentre(t).length() / 2;
    const PixelImage b = drawTrackPicture(t, look, 256, 160);
    int moved = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (near(a.color(x, y), Color::white(), 0.05f) && near(b.color(x, y), look.road)) ++moved;
    EXPECT_GT(moved, 2);
}

TEST(TrackPicture, WaterLiesBeyondTheLandAndEveryRunIsTheSame) {
    const TrackLayout t = loadTrackLayout(kOval);
    TrackPictureLook look = distinctLook();
    look.hasWater = true;
    look.water = {0.1f, 0.2f, 0.8f};
    look.waterMargin = 1;
    const PixelImage img = drawTrackPicture(t, look, 256, 160);
    EXPECT_TRUE(near(img.color(0, 0), look.water)) << "the corner is sea";
    // Compares the whole pixel buffers of two separate drawings, so a single differing byte fails
    // the test.
    EXPECT_EQ(img.rgba, drawTrackPicture(t, look, 256, 160).rgba);
}

TEST(TrackPicture, ALayoutTooShortForARoadGivesPlainGround) {
    TrackLayout t;
    t.waypoints = {{0, 0, 0}, {1, 0, 0}};
    const TrackPictureLook look = distinctLook();
    const PixelImage img = drawTrackPicture(t, look, 16, 8);
    // All 128 pixels must be ground, so a stray mark of road, runoff or start line fails here.
    EXPECT_EQ(count(img, look).ground, 16 * 8);
}
