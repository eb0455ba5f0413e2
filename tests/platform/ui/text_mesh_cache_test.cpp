// Texts keep their glyphs between frames and lay out again exactly when what they depend on changes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/ui/shadow.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_painter.h"
#include "ui_font_fixture.h"
#include "ui_test_scene.h"

using namespace vexa;
using vexa_test::addCanvas;
using vexa_test::addRect;

namespace {

// Paints a scene with one label and counts how often the painter's text cache lays a text out and
// how often it only places the kept result. Each frame runs layoutUi over the scene and hands the
// result to painter_, whose cache lasts for the whole test. The tests change the components
// directly, paint again and compare the counters. They also compare the mesh with that of a new
// painter, which has nothing kept, so a stale quad shows up as a difference.
class TextMeshCacheTest : public vexa_test::WithUiFont {
protected:
    void SetUp() override {
        WithUiFont::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // setup would go on without a usable font.
        if (IsSkipped()) return;
        painter_ = std::make_unique<UiPainter>(font_.get(), nullptr);
        canvas_ = &addCanvas(e_, "Canvas");
        group_ = &canvas_->addComponent<CanvasGroup>();
        label_ = &addRect(e_, *canvas_, "Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 100}, {}});
        rect_ = label_->getComponent<RectTransform>();
        text_ = &label_->addComponent<Text>();
        text_->text = "Lap 1/3 0:00.00";
    }

    // Hands out the painter's own mesh. Tests that compare frames copy it first, as a later paint
    // may change it.
    const UiMesh& paint() { return painter_->paint(layoutUi(e_, screenW_, screenH_)); }
    // What a painter that has never seen the scene draws.
    UiMesh paintFresh() {
        // This painter has its own cache and atlas, so using it does not disturb the counters of
        // painter_. The mesh is returned by value because the painter ends with the function.
        UiPainter fresh(font_.get(), nullptr);
        return fresh.paint(layoutUi(e_, screenW_, screenH_));
    }
    const TextMeshCache& cache() const { return painter_->textCache(); }

    // Declared before painter_ and so destroyed after it: the scene outlives the painter that drew
    // it.
    Engine e_;
    std::unique_ptr<UiPainter> painter_;
    GameObject* canvas_ = nullptr;
    GameObject* label_ = nullptr;
    RectTransform* rect_ = nullptr;
    CanvasGroup* group_ = nullptr;
    Text* text_ = nullptr;
    int screenW_ = 1280, screenH_ = 720;
};

// Positions and colours alike; texture coordinates depend on what the atlas held before.
void expectSameQuads(const UiMesh& a, const UiMesh& b) {
    // Stops at a mismatch, because the loop indexes both meshes up to the size of a.
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        const UiVertex &p = a.vertices[i], &q = b.vertices[i];
        // Compared exactly: a kept glyph has to land where a new layout puts it, not just close to
        // it.
        ASSERT_EQ(p.x, q.x) << "vertex " << i;
        ASSERT_EQ(p.y, q.y) << "vertex " << i;
        ASSERT_TRUE(p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a && p.glyph == q.glyph)
            << "vertex " << i;
    }
}

// Texture coordinates match only if both atlases took in their glyphs in the same order, so this
// suits frames of one painter or two atlases filled from empty.
void expectSameVertices(const UiMesh& a, const UiMesh& b) {
    expectSameQuads(a, b);
    for (size_t i = 0; i < a.vertices.size(); ++i)
        ASSERT_TRUE(a.vertices[i].u == b.vertices[i].u && a.vertices[i].v == b.vertices[i].v)
            << "vertex " << i;
}

// Lines drawn, told apart by the bottom of letters that all sit on the baseline.
int drawnLines(const UiMesh& m) {
    std::set<float> bottoms;
    // A quad has six vertices and the first is a bottom corner, so each quad adds one y, and quads
    // of one line add the same one.
    for (size_t i = 0; i < m.vertices.size(); i += 6) bottoms.insert(m.vertices[i].y);
    return static_cast<int>(bottoms.size());
}

TEST_F(TextMeshCacheTest, AnUnchangedTextIsLaidOutOnceAndDrawnTheSameEveryFrame) {
    const UiMesh first = paint();
    ASSERT_FALSE(first.vertices.empty());
    // An equal string in a new assignment must not count as a change, so the cache has to go by
    // content.
    text_->text = std::string(text_->text); // written again, as a HUD does each frame
    for (int frame = 0; frame < 3; ++frame) expectSameVertices(paint(), first);
    EXPECT_EQ(cache().layouts(), 1);
    EXPECT_EQ(cache().placements(), 1);
    expectSameQuads(first, paintFresh());
}

TEST_F(TextMeshCacheTest, WhatTheTextDependsOnLaysItOutAgainAndMovesOnlyPlaceIt) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool laidOut; // else only placed again
    };
    // The cases run on the same label and their changes add up: from the canvas scale case on, all
    // later ones run at 1920x1080. Colour and alpha count as layout changes, in line with
    // parseRichText storing a colour in each character.
    const Case cases[] = {
        {"clock ticks", [&] { text_->text = "Lap 1/3 0:00.01"; }, true},
        {"clock ticks again", [&] { text_->text = "Lap 1/3 0:00.02"; }, true},
        {"font size", [&] { text_->fontSize = 30; }, true},
        {"rect width", [&] { rect_->sizeDelta.x = 300; }, true},
        {"colour", [&] { text_->color = Color::yellow(); }, true},
        {"group alpha", [&] { group_->alpha = 0.5f; }, true},
        {"rich text off", [&] { text_->richText = false; }, true},
        {"wrap off", [&] { text_->wrap = false; }, true},
        {"canvas scale", [&] { screenW_ = 1920, screenH_ = 1080; }, true},
        {"moved",
         [&] {
             // At a scale of 1.5 this moves the label by 55.875 and -18.75 pixels, so any rounding
             // has to come out as in a fresh layout, not as the old quads shifted.
             rect_->anchoredPosition = {37.25f, -12.5f};
         },
         false},
        {"rect height", [&] { rect_->sizeDelta.y = 160; }, false},
        {"alignment", [&] { text_->alignment = TextAnchor::LowerRight; }, false},
        {"shadow",
         [&] {
             label_->addComponent<Shadow>().effectDistance = {2, -2};
         },
         false},
        {"outline", [&] { label_->addComponent<Outline>(); }, false},
    };
    // Fills the cache first, so that the first case counts only its own change.
    paint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int layouts = cache().layouts(), placements = cache().placements();
        c.change();
        const UiMesh now = paint();
        EXPECT_EQ(cache().layouts(), layouts + (c.laidOut ? 1 : 0));
        // A new layout is placed once as well, so placements rise by one in both kinds of case.
        EXPECT_EQ(cache().placements(), placements + 1);
        expectSameQuads(now, paintFresh());
        paint();
        EXPECT_EQ(cache().layouts(), layouts + (c.laidOut ? 1 : 0)) << "the next frame reuses it";
    }
}

TEST_F(TextMeshCacheTest, KeptGlyphsSitWhereTheTextLayoutPutsThem) {
    text_->text = "Best lap\n<color=#FF0000>1:02:345</color> on lap 2";
    text_->fontSize = 21;
    text_->alignment = TextAnchor::LowerRight;
    rect_->sizeDelta = {150.3f, 90};
    screenW_ = 1920, screenH_ = 1080;                                 // 21 reference pixels become 32
    for (const Vector2 at : {Vector2{0, 0}, Vector2{10.3f, -7.7f}}) { // the second frame only moves it
        rect_->anchoredPosition = at;
        const UiMesh& mesh = paint();
        const UiLayout layout = layoutUi(e_, screenW_, screenH_);
        const UiNode* node = layout.find(*label_);
        ASSERT_NE(node, nullptr);
        const TextLayout laid = layoutText(*font_, parseRichText(text_->text, text_->color, true), 32,
                                           node->rect, text_->alignment, true);
        // One break is the \n and the other comes from wrapping at 150.3 * 1.5 = 225.45 pixels, so
        // both kinds are covered.
        ASSERT_EQ(laid.lines, 3);
        size_t quad = 0;
        for (const PlacedChar& c : laid.chars) {
            const GlyphBitmap& g = font_->glyph(c.code, 32);
            // Spaces have no quad in the mesh. Skipping them without counting keeps quad in step
            // with the vertices.
            if (g.width == 0) continue;
            ASSERT_LT(quad * 6 + 2, mesh.vertices.size());
            // Vertices 0 and 2 of a quad are its bottom left and top right corners, which give its
            // position and size.
            const UiVertex &low = mesh.vertices[quad * 6], &high = mesh.vertices[quad * 6 + 2];
            EXPECT_EQ(low.x, c.x + static_cast<float>(g.left));
            EXPECT_EQ(high.y, c.y + static_cast<float>(g.top));
            EXPECT_EQ(high.x - low.x, static_cast<float>(g.width));
            EXPECT_EQ(high.y - low.y, static_cast<float>(g.height));
            EXPECT_EQ(low.r, c.color.r);
            EXPECT_EQ(low.g, c.color.g);
            ++quad;
        }
        // Nothing may be left over, such as quads from the first position.
        EXPECT_EQ(quad * 6, mesh.vertices.size());
    }
    EXPECT_EQ(cache().layouts(), 1);
    EXPECT_EQ(cache().placements(), 2);
}

TEST_F(TextMeshCacheTest, AWidthChangeWrapsTheKeptTextAfresh) {
    text_->text = "aaa aaa aaa";
    text_->fontSize = 20;
    // Works out the line count without the cache, to check the widths in the table before the
    // cache is judged by them.
    const auto linesFor = [&](float width) {
        const std::vector<StyledChar> chars = parseRichText(text_->text, text_->color, false);
        return layoutText(*font_, chars, text_->fontSize, {0, 0, width, 100}, text_->alignment, true).lines;
    };
    const float word = font_->advance('a', 20) * 3, space = font_->advance(' ', 20);
    struct Case {
        float width; // reference pixels, at scale 1 on a 1280x720 screen
        int lines;
    };
    // Each width leaves one pixel to spare. Going from three lines to one shows that the lines are
    // joined again, so wrapping has to start from the whole text and not from the lines broken
    // before.
    const Case cases[] = {
        {word + 1, 3}, {3 * word + 2 * space + 1, 1}, {2 * word + space + 1, 2}, {word + 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ASSERT_EQ(linesFor(c.width), c.lines);
        rect_->sizeDelta.x = c.width;
        const UiMesh now = paint();
        EXPECT_EQ(drawnLines(now), c.lines);
        expectSameQuads(now, paintFresh());
    }
    // The last width equals the first and is still laid out again: only the latest layout of a
    // text is kept.
    EXPECT_EQ(cache().layouts(), 4);
}

TEST_F(TextMeshCacheTest, AClearedAtlasLaysOutAgainWithTheNewSlots) {
    label_->addComponent<Outline>();
    paint();
    // The kept quads point at places in the atlas that no longer hold their glyphs, so they must
    // not be drawn again although the text itself is unchanged.
    painter_->glyphs().clear();
    const UiMesh after = paint();
    EXPECT_EQ(cache().layouts(), 2);
    expectSameVertices(after, paintFresh()); // the atlas filled again in the same order
}

TEST_F(TextMeshCacheTest, TextsNoLongerDrawnAreForgotten) {
    GameObject& other = addRect(e_, *canvas_, "Other", {});
    other.addComponent<Text>().text = "Best 0:59.00";
    paint();
    EXPECT_EQ(cache().size(), 2u);
    other.setActive(false);
    paint();
    // One frame without the text is enough to drop its entry, so hidden texts do not pile up in
    // the cache.
    EXPECT_EQ(cache().size(), 1u);
    other.setActive(true);
    paint();
    EXPECT_EQ(cache().size(), 2u);
    EXPECT_EQ(cache().layouts(), 3); // the returning text is laid out again
}

} // namespace
