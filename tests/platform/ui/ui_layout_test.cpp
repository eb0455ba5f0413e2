// Where UI objects land on the screen: anchors, pivots, nesting, canvas scaling.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_system.h"
#include "ui_test_scene.h"

using namespace vexa;
using vexa_test::addCanvas;
using vexa_test::addRect;
using vexa_test::RectSpec;

namespace {

// Builds small scenes, lays them out for a given screen size and compares rectangles, drawing
// order and inherited group settings with values worked out by hand. Rectangles are in screen
// pixels with y growing upwards from the bottom edge, and canvas units are multiplied by the
// canvas scale, which is 1 at 1280x720. A layout is a snapshot: after changing the scene, the
// tests call layoutUi() again and look the nodes up anew. Comparisons allow 0.01 pixel, since a
// scale such as 1.0417 gives uneven numbers.
void expectRect(const UiRect& got, const UiRect& want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.width, want.width, 0.01f);
    EXPECT_NEAR(got.height, want.height, 0.01f);
}

TEST(CanvasScale, FollowsTheScreenFromTheReferenceResolution) {
    struct Case {
        float width, height, match;
        // When false, the screen size plays no part: 1920x1080 with factor 2 gives 2, not 1.5.
        bool withScreen;
        float scaleFactor;
        float expected;
    };
    // Match 0 takes the width ratio, 1 the height ratio, and 0.5 their geometric mean:
    // sqrt(0.78125 * 1.38889) = 1.0417. A plain average would give 1.085 and fail.
    const float odd = std::sqrt((1000.0f / 1280) * (1000.0f / 720));
    const Case cases[] = {
        {1280, 720, 0.5f, true, 1, 1},
        {1920, 1080, 0.5f, true, 1, 1.5f},
        {640, 360, 0, true, 1, 0.5f},
        {1000, 1000, 0, true, 1, 1000.0f / 1280},
        {1000, 1000, 1, true, 1, 1000.0f / 720},
        {1000, 1000, 0.5f, true, 1, odd},
        {1280, 360, 0.5f, true, 1, std::sqrt(0.5f)}, // one half of a split screen
        {1920, 1080, 0.5f, false, 2, 2},
        {1920, 1080, 0.5f, false, 0, 1}, // a bad factor falls back to 1
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.matchWidthOrHeight = c.match;
        canvas.scaleWithScreenSize = c.withScreen;
        canvas.scaleFactor = c.scaleFactor;
        EXPECT_NEAR(canvasScale(canvas, c.width, c.height), c.expected, 1e-4f)
            << c.width << "x" << c.height << " match " << c.match;
    }
}

TEST(UiLayout, AnchorsPivotsAndSizesPlaceTheRectangle) {
    struct Case {
        const char* name;
        int screenW, screenH;
        std::vector<RectSpec> chain; // from the canvas down; the last one is checked
        UiRect expected;
    };
    // At 1280x720 the anchor is the corner (0, 720). The offset moves the pivot to (20, 700), and
    // as the pivot is the rectangle's own top-left corner, its lower edge is at 700 - 100 = 600.
    // At 1080p all units grow by 1.5: y = 1080 - 30 - 150 = 900.
    const RectSpec topLeft{{0, 1}, {0, 1}, {0, 1}, {200, 100}, {20, -20}};
    // With the anchors apart, the size is added to the span between them: 1280 - 40 = 1240 wide
    // and 720 - 20 = 700 high, centred, which leaves 20 and 10 pixels at the sides.
    const RectSpec stretchInset{{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}};
    // Nested cases start from the parent's rectangle. In the panel {20, 600, 200, 100} the
    // bottom-right anchor is (220, 600); the offset (-5, 5) puts the pivot at (215, 605), and a
    // width of 50 gives x = 165. A parent's scale also applies to its child's offset and size: the
    // doubled parent ends at (200, 200), the offset of -5 becomes -10, the size 10 becomes 20, so
    // x = 200 - 10 - 20 = 170.
    const Case cases[] = {
        {"centred point", 1280, 720, {RectSpec{}}, {590, 310, 100, 100}},
        {"centred, moved",
         1280,
         720,
         {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, -5}}},
         {600, 330, 100, 50}},
        {"top-left corner", 1280, 720, {topLeft}, {20, 600, 200, 100}},
        {"top-left at 1080p", 1920, 1080, {topLeft}, {30, 900, 300, 150}},
        {"bottom-right pivot",
         1280,
         720,
         {{{1, 0}, {1, 0}, {1, 0}, {160, 80}, {-10, 10}}},
         {1110, 10, 160, 80}},
        {"stretched with inset", 1280, 720, {stretchInset}, {20, 10, 1240, 700}},
        {"stretched at 1080p", 1920, 1080, {stretchInset}, {30, 15, 1860, 1050}},
        {"horizontal band",
         1280,
         720,
         {{{0.25f, 0}, {0.75f, 0}, {0.5f, 0}, {0, 40}, {0, 20}}},
         {320, 20, 640, 40}},
        {"odd aspect, centred",
         1000,
         1000,
         {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}}},
         {500 - 104.1667f, 500 - 52.0833f, 208.3333f, 104.1667f}},
        {"odd aspect, top-left",
         1000,
         1000,
         {topLeft},
         {20.8333f, 1000 - 20.8333f - 104.1667f, 208.3333f, 104.1667f}},
        {"nested in a panel",
         1280,
         720,
         {topLeft, {{1, 0}, {1, 0}, {1, 0}, {50, 20}, {-5, 5}}},
         {165, 605, 50, 20}},
        {"nested stretch",
         1280,
         720,
         {topLeft, {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {-10, -10}, {0, 0}}},
         {25, 605, 190, 40}},
        {"scaled about the pivot",
         1280,
         720,
         {{{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 10}, {2, 3}}},
         {10, 10, 200, 150}},
        {"scaled about the centre",
         1280,
         720,
         {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {}, {2, 2}}},
         {540, 260, 200, 200}},
        {"child of a scaled parent",
         1280,
         720,
         {{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}, {2, 2}}, {{1, 1}, {1, 1}, {1, 1}, {10, 10}, {-5, -5}}},
         {170, 170, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        GameObject& canvas = addCanvas(e, "Canvas");
        // Moves one step down the chain with each rectangle added, so after the loop it is the
        // object to check.
        GameObject* parent = &canvas;
        for (size_t i = 0; i < c.chain.size(); ++i)
            parent = &addRect(e, *parent, "R" + std::to_string(i), c.chain[i]);
        const UiLayout layout = layoutUi(e, c.screenW, c.screenH);
        const UiNode* root = layout.find(canvas);
        ASSERT_NE(root, nullptr);
        // The canvas itself covers the whole screen in pixels, whatever its scale.
        expectRect(root->rect, {0, 0, static_cast<float>(c.screenW), static_cast<float>(c.screenH)});
        const UiNode* n = layout.find(*parent);
        ASSERT_NE(n, nullptr);
        expectRect(n->rect, c.expected);
    }
}

TEST(UiLayout, ObjectsWithoutRectTransformFillTheirParent) {
    Engine e;
    GameObject& canvas = addCanvas(e, "Canvas");
    GameObject& panel = addRect(e, canvas, "Panel", {{0, 1}, {0, 1}, {0, 1}, {200, 100}, {20, -20}});
    GameObject& plain = e.createObject("Plain");
    plain.transform().setParent(&panel.transform(), false);
    GameObject& inner = addRect(e, plain, "Inner", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0}});
    const UiLayout layout = layoutUi(e, 1280, 720);
    ASSERT_NE(layout.find(plain), nullptr);
    // The plain object takes over the panel's rectangle unchanged, so Inner's lower-left anchor is
    // the panel's corner (20, 600) and not the screen's.
    expectRect(layout.find(plain)->rect, {20, 600, 200, 100});
    expectRect(layout.find(inner)->rect, {20, 600, 10, 10});
}

TEST(UiLayout, CanvasLimitedToAScreenRectangle) {
    Engine e;
    GameObject& top = addCanvas(e, "Top");
    // Given in fractions of the screen: the full width and the upper half, so 360 pixels high from
    // y = 360.
    top.getComponent<Canvas>()->rect = {0, 0.5f, 1, 0.5f};
    GameObject& badge = addRect(e, top, "Badge", {{0, 1}, {0, 1}, {0, 1}, {100, 100}, {0, 0}});
    const UiLayout layout = layoutUi(e, 1280, 720);
    expectRect(layout.find(top)->rect, {0, 360, 1280, 360});
    // The scale follows the canvas's own area, not the screen: 1280x360 has ratios 1 and 0.5, so
    // 100 units become 70.7 pixels, hanging from the top at 720.
    const float s = std::sqrt(0.5f);
    expectRect(layout.find(badge)->rect, {0, 720 - 100 * s, 100 * s, 100 * s});
}

TEST(UiLayout, InactiveObjectsAndSwitchedOffCanvasesAreLeftOut) {
    Engine e;
    // The sorting orders are deliberately not in creation order, so that sorting and creation give
    // different results.
    GameObject& a = addCanvas(e, "A", 5);
    GameObject& b = addCanvas(e, "B", -1);
    GameObject& off = addCanvas(e, "Off", 0);
    GameObject& shown = addRect(e, a, "Shown", {});
    GameObject& hidden = addRect(e, a, "Hidden", {});
    GameObject& underHidden = addRect(e, hidden, "UnderHidden", {});
    GameObject& nested = addRect(e, a, "Nested", {});
    auto& nestedCanvas = nested.addComponent<Canvas>();
    GameObject& inNested = addRect(e, nested, "InNested", {});
    GameObject& inOff = addRect(e, off, "InOff", {});
    GameObject& inB = addRect(e, b, "InB", {});
    hidden.setActive(false);
    off.getComponent<Canvas>()->setEnabled(false);

    UiLayout layout = layoutUi(e, 1280, 720);
    EXPECT_NE(layout.find(shown), nullptr);
    EXPECT_EQ(layout.find(hidden), nullptr);
    EXPECT_EQ(layout.find(underHidden), nullptr);
    EXPECT_EQ(layout.find(inOff), nullptr);
    EXPECT_NE(layout.find(inNested), nullptr);
    // Canvases in ascending sorting order: B's tree is drawn before A's.
    ASSERT_NE(layout.find(inB), nullptr);
    // Comparing the two pointers compares places in the node list, which is in drawing order.
    EXPECT_LT(layout.find(inB), layout.find(shown));
    EXPECT_EQ(layout.nodes.front().object, &b);

    // Both switches are reversed before the second layout: a nested canvas that is off takes its
    // children out although A stays on, and an object made active again brings its children back.
    nestedCanvas.setEnabled(false);
    hidden.setActive(true);
    layout = layoutUi(e, 1280, 720);
    EXPECT_EQ(layout.find(inNested), nullptr);
    EXPECT_NE(layout.find(underHidden), nullptr);
}

// The canvases laid out, in order.
std::vector<std::string> canvasNames(const Engine& e) {
    std::vector<std::string> out;
    // Depth 0 marks the root of a laid-out canvas. A nested canvas lies deeper in its parent's
    // tree and is not listed.
    for (const UiNode& n : layoutUi(e, 1280, 720).nodes)
        if (n.depth == 0) out.push_back(n.object->name);
    return out;
}

// With a UI module the canvases come from its list, not from a search of the scene: the same
// canvases in the same order, ties in scene order however often a canvas was switched off and on.
TEST(UiLayout, TheUiModuleKnowsTheCanvasesAndLaysThemOutInSceneOrder) {
    Engine e;
    // Created before the module is added, so the module also has to find canvases that already
    // exist.
    addCanvas(e, "Early");
    e.addModule(std::make_unique<UiSystem>());
    GameObject& a = addCanvas(e, "A");
    GameObject& b = addCanvas(e, "B");
    addCanvas(e, "Under", -1);
    addCanvas(e, "Off").getComponent<Canvas>()->setEnabled(false);
    GameObject& nested = addRect(e, a, "Nested", {});
    nested.addComponent<Canvas>();
    using Names = std::vector<std::string>;
    // Under comes first through its order of -1; the others tie at the same order and keep scene
    // order. Off is disabled, and Nested is laid out as part of A.
    EXPECT_EQ(canvasNames(e), (Names{"Under", "Early", "A", "B"}));
    // Early, A, B, Under and Nested; the disabled Off is not in the list.
    EXPECT_EQ(e.module<UiSystem>().canvases().size(), 5u) << "the nested canvas too";

    a.getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(canvasNames(e), (Names{"Under", "Early", "B"}));
    // A has to return to its place before B. A list kept in the order of switching on would put it
    // last.
    a.getComponent<Canvas>()->setEnabled(true);
    b.setActive(false);
    EXPECT_EQ(canvasNames(e), (Names{"Under", "Early", "A"}));
    b.setActive(true);
    e.find("Off")->getComponent<Canvas>()->setEnabled(true);
    EXPECT_EQ(canvasNames(e), (Names{"Under", "Early", "A", "B", "Off"}));
    e.destroy(*e.find("Early"));
    // A frame runs between destroy() and the check, so the test does not demand that Early is gone
    // at once.
    e.frame(0.02);
    EXPECT_EQ(canvasNames(e), (Names{"Under", "A", "B", "Off"}));
}

// Alphas multiply, 0.5 * 0.5 = 0.25 at the leaf, while a flag that is false on either group above
// the leaf is false for the leaf. The two groups clear different flags, which shows that both are
// taken into account.
TEST(UiLayout, CanvasGroupsMultiplyDownTheTree) {
    Engine e;
    GameObject& canvas = addCanvas(e, "Canvas");
    GameObject& outer = addRect(e, canvas, "Outer", {});
    GameObject& inner = addRect(e, outer, "Inner", {});
    GameObject& leaf = addRect(e, inner, "Leaf", {});
    auto& g1 = outer.addComponent<CanvasGroup>();
    g1.alpha = 0.5f;
    g1.interactable = false;
    auto& g2 = inner.addComponent<CanvasGroup>();
    g2.alpha = 0.5f;
    g2.blocksRaycasts = false;

    UiLayout layout = layoutUi(e, 1280, 720);
    const UiNode* n = layout.find(leaf);
    ASSERT_NE(n, nullptr);
    EXPECT_FLOAT_EQ(n->alpha, 0.25f);
    EXPECT_FALSE(n->interactable);
    EXPECT_FALSE(n->blocksRaycasts);
    // Settings pass downwards only: the inner group's flag leaves its parent as it was.
    EXPECT_TRUE(layout.find(outer)->blocksRaycasts);

    g2.setEnabled(false); // a switched-off group counts for nothing
    layout = layoutUi(e, 1280, 720);
    // The new layout has replaced the old nodes, so the pointer has to be fetched again before it
    // is read.
    n = layout.find(leaf);
    EXPECT_FLOAT_EQ(n->alpha, 0.5f);
    EXPECT_TRUE(n->blocksRaycasts);
}

} // namespace
