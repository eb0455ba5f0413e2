// Scroll views: rows stacked by a layout group, clipped to the viewport and scrolled to the selection.
#include <gtest/gtest.h>

#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "ui_widget_rig.h"

using namespace vexa;
using vexa_test::WidgetRig;

namespace {

// A 400x320 view centred on the screen (y 200..520) over ten 56 px rows, 4 px apart.
struct ListRig : WidgetRig {
    ScrollRect* view = nullptr;
    GameObject* content = nullptr;
    Scrollbar* bar = nullptr;
    ListRig() {
        vexa_test::RectSpec box;
        box.sizeDelta = {400, 320};
        GameObject& v = vexa_test::addRect(engine, canvas, "View", box);
        v.addComponent<RectMask>();
        view = &v.addComponent<ScrollRect>();
        vexa_test::RectSpec top;
        top.anchorMin = {0, 1};
        top.anchorMax = {1, 1};
        top.pivot = {0.5f, 1};
        top.sizeDelta = {0, 0};
        content = &vexa_test::addRect(engine, v, "Content", top);
        auto& stack = content->addComponent<VerticalLayoutGroup>();
        stack.spacing = 4;
        stack.childControlWidth = true;
        stack.fitContent = true;
        view->content = content->getComponent<RectTransform>();
        for (int i = 0; i < 10; ++i) {
            Button& row = add("Row" + std::to_string(i), 0, 0, 100, 56, content);
            row.navigation.mode = NavigationMode::Vertical;
        }
        bar = &add<Scrollbar>("Bar", 860, 360, 20, 300);
        view->verticalScrollbar = bar;
        frames(2);
    }
    std::optional<UiRect> rectOf(const std::string& name) const { return ui.rectOf(*engine.find(name)); }
};

TEST(LayoutGroup, StacksRowsAndFitsTheContent) {
    ListRig r;
    EXPECT_FLOAT_EQ(r.content->getComponent<RectTransform>()->sizeDelta.y, 10 * 56 + 9 * 4);
    const auto first = r.rectOf("Row0"), second = r.rectOf("Row1");
    ASSERT_TRUE(first && second);
    EXPECT_FLOAT_EQ(first->yMax(), 520);
    EXPECT_FLOAT_EQ(first->y - second->yMax(), 4);
    EXPECT_FLOAT_EQ(first->width, 400); // stretched across
    // A row added at run time stacks under the others.
    r.add("Row10", 0, 0, 100, 56, r.content);
    r.frames();
    EXPECT_FLOAT_EQ(r.rectOf("Row9")->y - r.rectOf("Row10")->yMax(), 4);
}

TEST(ScrollRect, ClipsRowsOutsideTheViewport) {
    ListRig r;
    const auto nameAt = [&](float y) {
        const auto hit = r.ui.raycast({640, y});
        return hit ? hit->object->name : std::string("(none)");
    };
    // Row 6 lies wholly below the viewport's bottom edge (y 200): it is not hit.
    const auto row6 = r.rectOf("Row6");
    ASSERT_TRUE(row6);
    ASSERT_LT(row6->yMax(), 200.0f);
    EXPECT_EQ(nameAt(row6->center().y), "(none)");
    // Row 5 is cut: its visible top part is hit, its hidden bottom part is not.
    const auto row5 = r.rectOf("Row5");
    EXPECT_EQ(nameAt(202), "Row5");
    EXPECT_EQ(nameAt(row5->y + 2), "(none)");
}

TEST(ScrollRect, FollowsTheSelectionAndItsBar) {
    ListRig r;
    r.engine.find("Row0")->getComponent<Button>()->select();
    for (int i = 0; i < 9; ++i) r.tap(KeyCode::DownArrow);
    EXPECT_EQ(r.selectedName(), "Row9");
    const auto row9 = r.rectOf("Row9");
    EXPECT_GE(row9->y, 200 - 0.5f);
    EXPECT_LE(row9->yMax(), 520 + 0.5f);
    EXPECT_NEAR(r.view->normalizedPosition().y, 0, 1e-3);
    EXPECT_NEAR(r.bar->value, 0, 1e-3);
    EXPECT_NEAR(r.bar->size, 320.0f / 596, 1e-3);
    // Moving the bar to the top scrolls back.
    r.bar->value = 1;
    r.frames();
    EXPECT_NEAR(r.rectOf("Row0")->yMax(), 520, 0.5f);
}

// The content reaches 596 - 320 = 276 px beyond the view.
constexpr float kRange = 276;

TEST(ScrollRect, DraggingOverTheRowsScrollsAndClicksNothing) {
    ListRig r;
    int clicks = 0, row3Clicks = 0;
    r.engine.find("Row1")->getComponent<Button>()->onClick.addListener([&] { ++clicks; });
    r.engine.find("Row3")->getComponent<Button>()->onClick.addListener([&] { ++row3Clicks; });
    r.device.setMousePosition({640, 432});  // on Row1
    r.frames();
    r.device.press(KeyCode::Mouse0);
    r.frames();
    r.device.setMousePosition({640, 482});
    r.frames();
    r.device.setMousePosition({640, 532});  // 100 px up, off the view's top: the drag goes on
    r.frames();
    r.device.release(KeyCode::Mouse0);
    r.frames();
    EXPECT_NEAR(r.view->normalizedPosition().y, 1 - 100 / kRange, 1e-3);
    EXPECT_EQ(clicks, 0) << "a drag is no click";
    r.device.setMousePosition({640, 432});  // Row3 now, carried up 100 px with the content
    r.frames();
    r.device.press(KeyCode::Mouse0);
    r.frames();
    r.device.release(KeyCode::Mouse0);
    r.frames();
    EXPECT_NEAR(r.view->normalizedPosition().y, 1 - 100 / kRange, 1e-3) << "a click does not scroll";
    EXPECT_EQ(row3Clicks, 1) << "a press that stays put still clicks";
    EXPECT_EQ(clicks, 0);
}

TEST(ScrollRect, TheMouseWheelScrollsARowPerStepOverTheView) {
    ListRig r;
    r.device.setMousePosition({640, 300});
    r.frames();
    r.device.scrollWheel({0, -1});
    r.frames();
    EXPECT_NEAR(r.view->normalizedPosition().y, 1 - 56 / kRange, 1e-3);
    r.device.scrollWheel({0, -10});
    r.frames();
    EXPECT_NEAR(r.view->normalizedPosition().y, 0, 1e-6) << "clamped at the bottom";
    r.device.scrollWheel({0, 2});
    r.frames();
    EXPECT_NEAR(r.view->normalizedPosition().y, 112 / kRange, 1e-3);
    r.device.setMousePosition({100, 300});  // beside the view
    r.frames();
    r.device.scrollWheel({0, 1});
    r.frames();
    EXPECT_NEAR(r.view->normalizedPosition().y, 112 / kRange, 1e-3);
}

} // namespace
