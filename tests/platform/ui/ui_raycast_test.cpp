// Which UI object is under the pointer: raycast targets, canvas groups, sort order.
#include <gtest/gtest.h>

#include "platform/ui/ui_system.h"
#include "ui_test_scene.h"

using namespace vexa;
using vexa_test::addCanvas;
using vexa_test::addImage;
using vexa_test::addRect;
using vexa_test::RectSpec;

namespace {

// Names of the objects hit at a point, topmost first.
std::string hitsAt(const UiSystem& ui, Vector2 p) {
    std::string names;
    for (const UiHit& h : ui.raycastAll(p)) names += (names.empty() ? "" : ",") + h.object->name;
    return names;
}

class UiRaycast : public ::testing::Test {
protected:
    UiRaycast() : ui(engine.addModule(std::make_unique<UiSystem>(1280, 720))) {}
    Engine engine;
    UiSystem& ui;
};

TEST_F(UiRaycast, TopmostTargetFirstAcrossCanvasesAndSiblings) {
    GameObject& low = addCanvas(engine, "Low", 0);
    GameObject& high = addCanvas(engine, "High", 10);
    // Declared first but sorted on top.
    addImage(engine, high, "Popup", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {}});
    Image& back = addImage(engine, low, "Back", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
    Image& button =
        addImage(engine, low, "Button", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 100}, {}});
    GameObject& label =
        addRect(engine, button.gameObject(), "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
    Text& text = label.addComponent<Text>();
    text.text = "Go";

    EXPECT_EQ(hitsAt(ui, {640, 360}), "Popup,Button,Back"); // labels let the pointer through
    EXPECT_EQ(hitsAt(ui, {800, 360}), "Button,Back");
    EXPECT_EQ(hitsAt(ui, {10, 10}), "Back");
    EXPECT_EQ(hitsAt(ui, {-5, 10}), "");
    ASSERT_TRUE(ui.raycast({800, 360}));
    EXPECT_EQ(ui.raycast({800, 360})->object, &button.gameObject());

    text.raycastTarget = true;
    EXPECT_EQ(hitsAt(ui, {800, 360}), "Label,Button,Back");

    button.raycastTarget = false;
    back.setEnabled(false);
    EXPECT_EQ(hitsAt(ui, {800, 360}), "Label");
    high.setActive(false);
    EXPECT_EQ(hitsAt(ui, {640, 360}), "Label");
    high.setActive(true);
    high.getComponent<Canvas>()->sortingOrder = -1; // now below the other canvas
    EXPECT_EQ(hitsAt(ui, {640, 360}), "Label,Popup");
    // Window coordinates have their origin at the top-left.
    EXPECT_EQ(ui.fromTopLeft({10, 700}).y, 20);
}

TEST_F(UiRaycast, CanvasGroupsStopRaycastsAndInteraction) {
    GameObject& canvas = addCanvas(engine, "Canvas");
    Image& back = addImage(engine, canvas, "Back", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
    GameObject& page = addRect(engine, canvas, "Page", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
    addImage(engine, page, "Button", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {}});
    auto& group = page.addComponent<CanvasGroup>();
    (void)back;

    auto top = ui.raycast({640, 360});
    ASSERT_TRUE(top);
    EXPECT_EQ(top->object->name, "Button");
    EXPECT_TRUE(top->interactable);

    group.interactable = false; // still hit, but says it does not take input
    top = ui.raycast({640, 360});
    ASSERT_TRUE(top);
    EXPECT_EQ(top->object->name, "Button");
    EXPECT_FALSE(top->interactable);

    group.blocksRaycasts = false; // the pointer goes through the whole page
    EXPECT_EQ(hitsAt(ui, {640, 360}), "Back");
    group.alpha = 0; // an invisible page with raycasts blocked still catches the pointer
    group.blocksRaycasts = true;
    EXPECT_EQ(hitsAt(ui, {640, 360}), "Button,Back");
    group.setEnabled(false);
    top = ui.raycast({640, 360});
    EXPECT_TRUE(top->interactable);
}

TEST_F(UiRaycast, FollowsTheScreenSize) {
    GameObject& canvas = addCanvas(engine, "Canvas");
    GameObject& corner =
        addImage(engine, canvas, "Corner", {{1, 1}, {1, 1}, {1, 1}, {100, 100}, {}}).gameObject();
    EXPECT_EQ(hitsAt(ui, {1230, 670}), "Corner");
    ui.setScreenSize(1920, 1080);
    EXPECT_EQ(hitsAt(ui, {1230, 670}), "");
    EXPECT_EQ(hitsAt(ui, {1780, 940}), "Corner"); // 150 pixels square at 1.5x
    const auto r = ui.rectOf(corner);
    ASSERT_TRUE(r);
    EXPECT_FLOAT_EQ(r->width, 150);
    EXPECT_FALSE(ui.rectOf(engine.createObject("Loose")));
}

} // namespace
