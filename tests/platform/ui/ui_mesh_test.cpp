// Image geometry: fill amounts and origins, sliced sprites, the sprite sheet and the glyph atlas.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/mathf.h"
#include "platform/ui/font.h"
#include "platform/ui/glyph_atlas.h"
#include "platform/ui/ui_mesh.h"
#include "platform/ui/ui_sprites.h"

using namespace vexa;

namespace {

// Builds image meshes, clips them and packs glyphs, then measures the outcome instead of comparing
// whole vertex lists: covered area, bounds, centre of mass and texture coordinates. Meshes are
// flat vertex lists with three vertices to a triangle, so a plain quad is six. appendImage() takes
// its texture coordinates from a sprite frame, and clipTriangles() then has to keep them in step
// with the cut positions. In meshes y grows upwards, while sprite pixels are counted in rows from
// the top.
struct Bounds {
    // Starts inside out, so that the first vertex sets all four edges.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Bounds boundsOf(const UiMesh& m) {
    Bounds b;
    for (const UiVertex& v : m.vertices) {
        b.x0 = std::min(b.x0, v.x), b.y0 = std::min(b.y0, v.y);
        b.x1 = std::max(b.x1, v.x), b.y1 = std::max(b.y1, v.y);
    }
    return b;
}

// Mean of the triangles' centroids weighted by area: where the filled part lies.
Vector2 centroid(const UiMesh& m) {
    float sx = 0, sy = 0, sa = 0;
    for (size_t i = 0; i + 2 < m.vertices.size(); i += 3) {
        const UiVertex &a = m.vertices[i], &b = m.vertices[i + 1], &c = m.vertices[i + 2];
        // Half the cross product of two edges. fabs makes the result independent of the direction
        // in which the triangle winds.
        const float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        sx += area * (a.x + b.x + c.x) / 3, sy += area * (a.y + b.y + c.y) / 3, sa += area;
    }
    // A mesh that covers nothing gives (0, 0) instead of a division by zero.
    return sa > 0 ? Vector2{sx / sa, sy / sa} : Vector2{};
}

TEST(ImageFill, CoversTheFillAmountFromItsOrigin) {
    const SpriteSheet sheet;
    const UiRect rect{100, 100, 200, 200}; // centre (200, 200)
    // A fill of 0.1 is a 36 degree wedge, but in a square its area is not a tenth. The ray meets
    // the bottom edge 100 * tan(36) = 72.7 from the middle, so the triangle covers 100 * 72.7 / 2
    // = 3633 of 40000, which is tan36 / 8.
    const float tan36 = std::tan(36 * mathf::kDeg2Rad);
    struct Case {
        const char* name;
        FillMethod method;
        float amount;
        int origin;
        bool clockwise;
        float areaFraction;
        float cx, cy; // which side the filled part lies on: -1, 0 (centred) or 1 from the centre
    };
    // Origins for the radial fill used here are 0 bottom, 2 top and 3 left. Clockwise from the
    // bottom goes towards the left, so the first eighth lies lower left; half a turn from the left
    // passes over the top and covers the upper half. Amounts above 1 count as full.
    const Case cases[] = {
        {"none", FillMethod::None, 0.3f, 0, true, 1, 0, 0},
        {"horizontal from the left", FillMethod::Horizontal, 0.25f, 0, true, 0.25f, -1, 0},
        {"horizontal from the right", FillMethod::Horizontal, 0.25f, 1, true, 0.25f, 1, 0},
        {"horizontal empty", FillMethod::Horizontal, 0, 0, true, 0, 0, 0},
        {"horizontal over full", FillMethod::Horizontal, 1.5f, 0, true, 1, 0, 0},
        {"vertical from the bottom", FillMethod::Vertical, 0.4f, 0, true, 0.4f, 0, -1},
        {"vertical from the top", FillMethod::Vertical, 0.4f, 1, true, 0.4f, 0, 1},
        {"radial eighth clockwise from the bottom", FillMethod::Radial360, 0.125f, 0, true, 0.125f, -1, -1},
        {"radial eighth anticlockwise from the bottom", FillMethod::Radial360, 0.125f, 0, false, 0.125f, 1,
         -1},
        {"radial quarter from the top", FillMethod::Radial360, 0.25f, 2, true, 0.25f, 1, 1},
        {"radial half from the left", FillMethod::Radial360, 0.5f, 3, true, 0.5f, 0, 1},
        {"radial three quarters", FillMethod::Radial360, 0.75f, 0, true, 0.75f, -1, 1},
        {"radial 36 degrees", FillMethod::Radial360, 0.1f, 0, true, tan36 / 8, -1, -1},
        {"radial full", FillMethod::Radial360, 1, 0, true, 1, 0, 0},
        {"radial empty", FillMethod::Radial360, 0, 0, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiMesh mesh;
        ImageStyle style;
        style.fillMethod = c.method;
        style.fillAmount = c.amount;
        style.fillOrigin = c.origin;
        style.fillClockwise = c.clockwise;
        appendImage(mesh, sheet, *sheet.find("circle"), rect, style);
        EXPECT_NEAR(mesh.area(), c.areaFraction * 200 * 200, 1.0f);
        // Without any area centroid() returns (0, 0), which would read as lower left of the centre
        // (200, 200) and fail the side checks.
        if (c.areaFraction <= 0) continue;
        const Bounds b = boundsOf(mesh);
        EXPECT_GE(b.x0, rect.x - 0.01f);
        EXPECT_LE(b.x1, rect.xMax() + 0.01f);
        EXPECT_GE(b.y0, rect.y - 0.01f);
        EXPECT_LE(b.y1, rect.yMax() + 0.01f);
        const Vector2 m = centroid(mesh);
        // Less than one pixel from the centre counts as centred, which absorbs rounding in the
        // sums.
        const auto side = [](float d) { return std::fabs(d) < 1 ? 0.0f : (d < 0 ? -1.0f : 1.0f); };
        EXPECT_EQ(side(m.x - 200), c.cx) << m.x;
        EXPECT_EQ(side(m.y - 200), c.cy) << m.y;
    }
}

TEST(ImageFill, TextureFollowsTheCut) {
    // A half horizontal fill shows the left half of the sprite, not the whole sprite squeezed.
    const SpriteSheet sheet;
    const SpriteFrame& f = *sheet.find("circle");
    UiMesh mesh;
    ImageStyle style;
    style.fillMethod = FillMethod::Horizontal;
    style.fillAmount = 0.5f;
    appendImage(mesh, sheet, f, {0, 0, 100, 100}, style);
    float uMax = 0;
    for (const UiVertex& v : mesh.vertices) uMax = std::max(uMax, v.u);
    // uv() turns a fraction of the frame into sheet coordinates, so the expected value is the
    // middle of this sprite's frame and not of the whole sheet.
    EXPECT_NEAR(uMax, sheet.uv(f, 0.5f, 0).x, 1e-5f);
}

TEST(ImageAspect, PreservedAspectCentresTheSpriteInTheRectangle) {
    const SpriteSheet sheet;
    struct Case {
        UiRect rect;
        // Holds edges, not a position and size as `rect` does.
        Bounds expected;
    };
    // The circle's frame is square, so it takes the shorter side and is centred along the longer
    // one. In 200x100 it is 100 wide with (200 - 100) / 2 = 50 left free on either side; in the
    // second case it runs from y = 20 + (160 - 60) / 2 = 70 to 130.
    const Case cases[] = {
        {{0, 0, 200, 100}, {50, 0, 150, 100}},
        {{10, 20, 60, 160}, {10, 70, 70, 130}},
        {{0, 0, 80, 80}, {0, 0, 80, 80}},
    };
    for (const Case& c : cases) {
        UiMesh mesh;
        ImageStyle style;
        style.preserveAspect = true;
        appendImage(mesh, sheet, *sheet.find("circle"), c.rect, style);
        const Bounds b = boundsOf(mesh);
        EXPECT_FLOAT_EQ(b.x0, c.expected.x0);
        EXPECT_FLOAT_EQ(b.y0, c.expected.y0);
        EXPECT_FLOAT_EQ(b.x1, c.expected.x1);
        EXPECT_FLOAT_EQ(b.y1, c.expected.y1);
    }
}

TEST(SlicedImage, KeepsTheBorderAndShrinksItWhenTooSmall) {
    const SpriteSheet sheet;
    const SpriteFrame& rounded = *sheet.find("rounded");
    // The cases below read the border, and without one appendImage() would make a single quad with
    // no corner to measure.
    ASSERT_TRUE(rounded.sliced());
    struct Case {
        UiRect rect;
        float borderScale;
        float cornerWidth; // of the lower-left piece
    };
    const Case cases[] = {
        {{0, 0, 300, 100}, 1, rounded.border.x},
        {{0, 0, 300, 100}, 2, 2 * rounded.border.x},
        {{0, 0, 20, 20}, 1, 10}, // the two borders share what there is
    };
    for (const Case& c : cases) {
        UiMesh mesh;
        ImageStyle style;
        style.borderScale = c.borderScale;
        appendImage(mesh, sheet, rounded, c.rect, style);
        // Equal area together with the corner check shows that the pieces fill the rectangle: an
        // overlap would add area and a gap would take some away.
        EXPECT_NEAR(mesh.area(), c.rect.width * c.rect.height, 0.5f);
        // The first quad is the lower-left corner.
        ASSERT_GE(mesh.vertices.size(), 6u);
        float x1 = 0;
        // The rectangles start at x = 0, so the largest x among the corner's six vertices is its
        // width.
        for (int i = 0; i < 6; ++i) x1 = std::max(x1, mesh.vertices[static_cast<size_t>(i)].x);
        EXPECT_NEAR(x1, c.cornerWidth, 1e-3f);
    }
    // A sprite without a border is one quad.
    UiMesh plain;
    appendImage(plain, sheet, sheet.white(), {0, 0, 300, 100}, {});
    EXPECT_EQ(plain.vertices.size(), 6u);
}

TEST(ClipTriangles, CutsToTheRectangleAndKeepsTextureCoordinates) {
    UiMesh mesh;
    mesh.quad(0, 0, 10, 10, 0, 0, 1, 1, Color::white(), 0); // kept before `first`
    mesh.quad(0, 0, 100, 100, 0, 0, 1, 1, Color::white(), 0);
    mesh.quad(200, 200, 300, 300, 0, 0, 1, 1, Color::white(), 0); // wholly outside: dropped
    // The 6 is the index of the first vertex to clip. The small quad before it lies outside the
    // rectangle, x 50 to 150 and y 25 to 75, and would vanish if it were clipped too.
    clipTriangles(mesh.vertices, 6, {50, 25, 100, 50});
    // The untouched quad gives 10 * 10 = 100. Of the large one, x 50 to 100 and y 25 to 75 remain,
    // which is 50 * 50.
    EXPECT_FLOAT_EQ(mesh.area(), 100 + 50 * 50);
    for (size_t i = 6; i < mesh.vertices.size(); ++i) {
        const UiVertex& v = mesh.vertices[i];
        EXPECT_GE(v.x, 50 - 1e-3f);
        EXPECT_LE(v.y, 75 + 1e-3f);
        // The large quad spreads 0 to 1 over 100 units, so after the cut u must still be x / 100
        // at the new corners.
        EXPECT_NEAR(v.u, v.x / 100, 1e-5); // the texture follows the cut
        EXPECT_NEAR(v.v, v.y / 100, 1e-5);
    }
}

TEST(SpriteSheet, HasTheNamedShapes) {
    const SpriteSheet sheet;
    const PixelImage& img = sheet.image();
    // Coordinates are relative to the sprite's frame; byte 3 of a pixel is its alpha.
    const auto alphaAt = [&](const SpriteFrame& f, int x, int y) { return img.at(f.x + x, f.y + y)[3]; };
    for (const char* name : {"white", "circle", "ring", "rounded", "arrow_left", "arrow_right", "arrow_up",
                             "arrow_down", "triangle", "nitro"}) {
        SCOPED_TRACE(name);
        const SpriteFrame* f = sheet.find(name);
        ASSERT_NE(f, nullptr);
        EXPECT_LE(f->x + f->width, img.width);
        EXPECT_LE(f->y + f->height, img.height);
        int opaque = 0;
        for (int y = 0; y < f->height; ++y)
            for (int x = 0; x < f->width; ++x) opaque += alphaAt(*f, x, y) > 200;
        // An eighth of the frame is a low bar that leaves room for thin shapes, but a blank or
        // nearly blank frame fails it.
        EXPECT_GT(opaque, f->width * f->height / 8);
    }
    EXPECT_EQ(sheet.find("no_such_sprite"), nullptr);
    const SpriteFrame& circle = *sheet.find("circle");
    EXPECT_EQ(alphaAt(circle, 32, 32), 255);
    EXPECT_EQ(alphaAt(circle, 1, 1), 0);
    const SpriteFrame& ring = *sheet.find("ring");
    // The same pixel is opaque in the circle, so this tells the ring's hole from a filled disc.
    EXPECT_EQ(alphaAt(ring, 32, 32), 0);
    // Arrows point where they say: the tip column has ink only on its side.
    const SpriteFrame& left = *sheet.find("arrow_left");
    EXPECT_GT(alphaAt(left, 8, 32), 100);
    EXPECT_EQ(alphaAt(left, 56, 10), 0);
    const SpriteFrame& right = *sheet.find("arrow_right");
    EXPECT_GT(alphaAt(right, 55, 32), 100);
    EXPECT_EQ(alphaAt(right, 8, 10), 0);
    const SpriteFrame& up = *sheet.find("arrow_up");
    EXPECT_GT(alphaAt(up, 32, 8), 100); // rows from the top
    EXPECT_EQ(alphaAt(up, 10, 56), 0);
}

TEST(GlyphAtlas, PlacesOnceAndReportsWhenFull) {
    GlyphAtlas atlas(64);
    GlyphBitmap g;
    g.width = 20;
    g.height = 30;
    // One coverage byte per pixel, 20 * 30 = 600.
    g.coverage.assign(600, 200);
    const auto a = atlas.place(1, g);
    ASSERT_TRUE(a);
    // The atlas is one byte per pixel in rows of 64. Finding 200 here shows that the returned
    // position is the glyph's first pixel and not a gap around it.
    EXPECT_EQ(atlas.pixels()[static_cast<size_t>(a->y * 64 + a->x)], 200);
    // The key decides, not the bitmap: key 1 again gives the same place, while the same bitmap
    // under key 2 below gets a place of its own.
    const auto again = atlas.place(1, g);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->x, a->x);
    EXPECT_EQ(again->y, a->y);
    const auto b = atlas.place(2, g);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->x >= a->x + a->width || b->y >= a->y + a->height); // no overlap
    // Two are in already, so the loop goes on with key 3 and uses a new key each time; a repeated
    // key would be found again and the loop would not end.
    int placed = 2;
    while (atlas.place(static_cast<uint64_t>(placed + 1), g)) ++placed;
    EXPECT_GE(placed, 4); // 64x64 holds a few 20x30 glyphs with gaps, never more than its area
    // By area alone 4096 / 600 leaves room for 6 whole glyphs.
    EXPECT_LE(placed, 6);
    GlyphBitmap huge;
    huge.width = huge.height = 100;
    huge.coverage.assign(10000, 1);
    EXPECT_FALSE(atlas.place(99, huge));
    atlas.clear();
    // The atlas was full before clear(), so success here shows that the space can be used again.
    EXPECT_TRUE(atlas.place(3, g));
}

} // namespace
