// What the overlay is given to draw: images and texts in order, alphas, text effects.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/ui/font.h"
#include "platform/ui/shadow.h"
#include "platform/ui/ui_painter.h"
#include "platform/ui/ui_system.h"
#include "ui_font_fixture.h"
#include "ui_test_scene.h"

using namespace vexa;
using vexa_test::addCanvas;
using vexa_test::addImage;
using vexa_test::addRect;
using vexa_test::RectSpec;

namespace {

// Checks the vertex mesh the painter builds from a UI layout, without opening a window. The tests
// build a small scene, run layoutUi at a chosen screen size, hand the result to a UiPainter and
// look at vertex counts, positions, colours and texture coordinates. A quad is six vertices, so
// counts show what was drawn, and the first and last vertices show the order, since later quads
// lie on top. The glyph field tells letters from images. One painter often serves several paints,
// because its atlas, sprite sheet and record of reported names outlive a frame.
int glyphVertices(const UiMesh& m) {
    int n = 0;
    for (const UiVertex& v : m.vertices) n += v.glyph > 0.5f;
    return n;
}

TEST(UiPainter, ImagesInDrawingOrderWithGroupAlphaAndMissingSpritesReportedOnce) {
    Engine e;
    e.log().startCapture();
    GameObject& top = addCanvas(e, "Top", 5);
    // Created second but with the lower sorting order, so its images must come first in the mesh.
    GameObject& bottom = addCanvas(e, "Bottom", 0);
    Image& over = addImage(e, top, "Over", {});
    over.color = Color::blue();
    Image& under = addImage(e, bottom, "Under", {});
    under.color = Color::red();
    // A sprite name that cannot be found costs the image its picture, not its quad: it is still
    // drawn in its plain colour.
    under.sprite = "no_such_sprite";
    Image& off = addImage(e, bottom, "Off", {});
    off.setEnabled(false);
    bottom.addComponent<CanvasGroup>().alpha = 0.5f;

    UiPainter painter(nullptr, &e.log());
    // The same painter paints twice, so a missing sprite reported per frame would show up as two
    // log lines below.
    for (int frame = 0; frame < 2; ++frame) {
        const UiMesh mesh = painter.paint(layoutUi(e, 1280, 720));
        ASSERT_EQ(mesh.vertices.size(), 12u);  // two quads: the switched-off image is left out
        EXPECT_EQ(mesh.vertices.front().r, 1); // red, from the lower canvas, first
        EXPECT_FLOAT_EQ(mesh.vertices.front().a, 0.5f);
        EXPECT_EQ(mesh.vertices.back().b, 1); // blue on top
        EXPECT_FLOAT_EQ(mesh.vertices.back().a, 1);
    }
    int reports = 0;
    for (const auto& line : e.log().captured()) reports += line.find("no_such_sprite") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST(UiPainter, WithoutAFontTextsAreLeftOut) {
    Engine e;
    GameObject& canvas = addCanvas(e, "Canvas");
    addRect(e, canvas, "Label", {}).addComponent<Text>().text = "Hello";
    addImage(e, canvas, "Box", {});
    UiPainter painter(nullptr, nullptr);
    const UiMesh mesh = painter.paint(layoutUi(e, 1280, 720));
    // Six vertices are the box alone. The label adds nothing, and the null log must be accepted
    // too.
    EXPECT_EQ(mesh.vertices.size(), 6u);
    EXPECT_EQ(glyphVertices(mesh), 0);
}

using UiPainterFont = vexa_test::WithUiFont;

TEST_F(UiPainterFont, TextEffectsDrawCopiesUnderTheLetters) {
    Engine e;
    GameObject& canvas = addCanvas(e, "Canvas");
    GameObject& label =
        addRect(e, canvas, "Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 100}, {}});
    Text& text = label.addComponent<Text>();
    text.text = "AB <color=#FF0000>C</color>";
    UiPainter painter(font_.get(), nullptr);

    const UiMesh plain = painter.paint(layoutUi(e, 1920, 1080));
    const int letters = glyphVertices(plain);
    // A, B and C give 18 vertices. The colour tags are markup and add no letters of their own.
    EXPECT_EQ(letters, 3 * 6); // the space has no quad

    Shadow& shadow = label.addComponent<Shadow>();
    shadow.effectDistance = {2, -2};
    const UiMesh shadowed = painter.paint(layoutUi(e, 1920, 1080));
    // Asserted, since the comparisons below index into the mesh and rely on one full copy lying
    // ahead of the letters.
    ASSERT_EQ(glyphVertices(shadowed), 2 * letters);
    // The shadow comes first, moved by the distance at the canvas's 1.5x, in its colour.
    EXPECT_FLOAT_EQ(shadowed.vertices[0].x - plain.vertices[0].x, 3);
    EXPECT_FLOAT_EQ(shadowed.vertices[0].y - plain.vertices[0].y, -3);
    EXPECT_EQ(shadowed.vertices[0].r, 0);
    // The test sets no colour on the shadow, so this and the line above pin its default: no red,
    // half transparent.
    EXPECT_FLOAT_EQ(shadowed.vertices[0].a, 0.5f);
    EXPECT_EQ(shadowed.vertices.back().r, 1); // the red letter last, in its own colour
    EXPECT_EQ(shadowed.vertices.back().g, 0);

    // A disabled effect has to drop its copy and bring the count back from 36 to 18.
    shadow.setEnabled(false);
    EXPECT_EQ(glyphVertices(painter.paint(layoutUi(e, 1920, 1080))), letters);

    Engine e2;
    GameObject& c2 = addCanvas(e2, "Canvas");
    GameObject& l2 = addRect(e2, c2, "Label", {});
    l2.addComponent<Text>().text = "AB C";
    l2.addComponent<Outline>();
    // An outline adds four copies to the letters themselves: 5 * 18 = 90 vertices. The text has
    // the same three visible letters as before, so the earlier count still serves.
    EXPECT_EQ(glyphVertices(painter.paint(layoutUi(e2, 1280, 720))), 5 * letters);
}

TEST_F(UiPainterFont, GlyphsComeFromTheAtlasAndSizesFollowTheCanvas) {
    Engine e;
    GameObject& canvas = addCanvas(e, "Canvas");
    // Anchors from 0 to 1 with no size delta stretch the label over the whole canvas, leaving
    // ample room for the letter at both screen sizes.
    Text& text = addRect(e, canvas, "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}}).addComponent<Text>();
    text.text = "I";
    text.fontSize = 40;
    UiPainter painter(font_.get(), nullptr);
    // Measures the one letter from its lowest to its highest vertex, in screen pixels. The
    // six-vertex check makes sure nothing else widens that range.
    const auto glyphHeight = [&](int w, int h) {
        const UiMesh m = painter.paint(layoutUi(e, w, h));
        EXPECT_EQ(glyphVertices(m), 6);
        float lo = 1e9f, hi = -1e9f;
        for (const UiVertex& v : m.vertices) lo = std::min(lo, v.y), hi = std::max(hi, v.y);
        return hi - lo;
    };
    const float at720 = glyphHeight(1280, 720), at1080 = glyphHeight(1920, 1080);
    // 1080 / 720 = 1.5, and any ratio from 1.4 to 1.6 is accepted.
    EXPECT_NEAR(at1080 / at720, 1.5f, 0.1f);
    EXPECT_TRUE(painter.glyphs().dirty()); // new glyphs wait for upload
}

} // namespace

TEST(UiPainter, PicturesSetAtRunTimeAreDrawnFromTheSheetAndReplacedInPlace) {
    Engine e;
    e.log().startCapture();
    GameObject& canvas = addCanvas(e, "C", 0);
    Image& shown = addImage(e, canvas, "Map", {});
    shown.sprite = "track_A";
    UiPictures pictures;
    // Both pictures have the same size, which is what lets the second take over the first one's
    // place in the sheet.
    PixelImage red(40, 30), blue(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            red.set(x, y, Color::red());
            blue.set(x, y, Color::blue());
        }
    pictures.set("track_A", red);

    UiPainter painter(nullptr, &e.log());
    const unsigned before = painter.sprites().revision();
    // Taken before the sync, as the height marks where the built-in sprites end and pictures may
    // begin.
    const int sheetHeight = painter.sprites().image().height;
    // Has to run before paint: until then the sheet has no frame called track_A, and the image
    // would be reported as missing.
    painter.syncPictures(pictures);
    EXPECT_NE(painter.sprites().revision(), before);
    const SpriteFrame* f = painter.sprites().find("track_A");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->width, 40);
    EXPECT_GE(f->y, sheetHeight) << "pictures go below the sprites";
    EXPECT_EQ(painter.sprites().image().color(f->x + 5, f->y + 5), Color::red());
    const UiMesh mesh = painter.paint(layoutUi(e, 1280, 720));
    ASSERT_EQ(mesh.vertices.size(), 6u);
    // The quad samples inside the picture's frame.
    const Vector2 uv = painter.sprites().uv(*f, 0.5f, 0.5f);
    float minU = 1, maxU = 0;
    for (const UiVertex& v : mesh.vertices) minU = std::min(minU, v.u), maxU = std::max(maxU, v.u);
    // The u of the frame's centre must lie strictly between the quad's smallest and largest u, so
    // the quad spans the middle of the picture.
    EXPECT_LT(minU, uv.x);
    EXPECT_GT(maxU, uv.x);

    // The same size again goes over the old pixels; nothing grows, nothing was missing.
    const int x = f->x, y = f->y;
    pictures.set("track_A", blue);
    painter.syncPictures(pictures);
    // Looked up afresh because the sync may have changed the sheet's frames. The old position was
    // copied to x and y beforehand for the comparison.
    f = painter.sprites().find("track_A");
    EXPECT_EQ(f->x, x);
    EXPECT_EQ(f->y, y);
    EXPECT_EQ(painter.sprites().image().color(x + 5, y + 5), Color::blue());
    for (const auto& line : e.log().captured()) EXPECT_EQ(line.find("track_A"), std::string::npos) << line;
}
