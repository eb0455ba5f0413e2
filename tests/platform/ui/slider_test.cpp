// Sliders: the value stays in range, the pointer and the arrows move it.
#include <gtest/gtest.h>

#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "ui_widget_rig.h"

using namespace vexa;
using vexa_test::WidgetRig;

namespace {

TEST(Slider, ValueIsClamped) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    const Case cases[] = {
        {0, 1, false, 1.5f, 1},   {0, 1, false, -2, 0},   {0, 1, false, 0.25f, 0.25f},
        {0, 10, true, 3.6f, 4},   {0, 10, true, 11, 10},  {-5, 5, false, -7, -5},
        {1, 0, false, 2, 1},      {0, 1, false, NAN, 0},
    };
    for (const Case& c : cases) {
        WidgetRig rig;
        Slider& s = rig.add<Slider>("s", 640, 360, 400, 40);
        s.minValue = c.min;
        s.maxValue = c.max;
        s.wholeNumbers = c.whole;
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value, c.expected) << c.set << " in " << c.min << ".." << c.max;
        s.value = c.set; // written straight in: clamped when next shown
        rig.frames();
        EXPECT_FLOAT_EQ(s.value, c.expected) << c.set << " written straight in";
    }
}

TEST(Slider, PointerAndArrowsMoveItAndShowTheFill) {
    WidgetRig rig;
    Slider& s = rig.add<Slider>("s", 640, 360, 400, 40); // spans x 440..840
    vexa_test::RectSpec full;
    full.anchorMin = {0, 0};
    full.anchorMax = {1, 1};
    full.sizeDelta = {0, 0};
    GameObject& fill = vexa_test::addRect(rig.engine, s.gameObject(), "Fill", full);
    s.fillRect = fill.getComponent<RectTransform>();
    std::vector<float> heard;
    s.onValueChanged.addListener([&](float v) { heard.push_back(v); });
    rig.click(540, 360);
    EXPECT_NEAR(s.value, 0.25f, 1e-4);
    EXPECT_NEAR(s.fillRect->anchorMax.x, 0.25f, 1e-4);
    rig.tap(KeyCode::RightArrow);
    EXPECT_NEAR(s.value, 0.35f, 1e-4);
    s.setValue(0.95f);
    rig.tap(KeyCode::RightArrow);
    rig.tap(KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(s.value, 1);
    ASSERT_EQ(heard.size(), 3u); // the pointer, then two steps that changed it; the step at the end did not
    EXPECT_FLOAT_EQ(heard.back(), 1);
    // Up and down leave it and navigate.
    rig.add("Above", 640, 560);
    rig.frames();
    rig.tap(KeyCode::UpArrow);
    EXPECT_EQ(rig.selectedName(), "Above");
}

} // namespace
