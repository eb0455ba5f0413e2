// The resolution and quality picker on a given display: it starts at the current resolution,
// steps to the next size that differs in width and height (wrapping), keeps a lone resolution,
// switches full screen to the chosen one and marks the quality level in use.
#include <gtest/gtest.h>

#include "menu/quality_selector.h"
#include "platform/app/screen.h"
#include "platform/core/engine.h"
#include "platform/render/quality_settings.h"
#include "platform/ui/text.h"

namespace vexa_game::test {
namespace {

using vexa::Resolution;

struct Picker {
    vexa::Engine e;
    vexa::FixedScreen& screen;
    vexa::QualitySettings& quality = e.addModule(std::make_unique<vexa::QualitySettings>(2));
    QualitySelector* selector = nullptr;
    vexa::Text* label = nullptr;
    std::vector<GameObject*> marks;

    Picker(std::vector<Resolution> list, Resolution now)
        : screen(e.addModule(std::make_unique<vexa::FixedScreen>(std::move(list), now))) {
        GameObject& o = e.createObject("Quality");
        label = &e.createObject("Resolution").addComponent<vexa::Text>();
        for (int i = 0; i <= 3; ++i) marks.push_back(&e.createObject("Check" + std::to_string(i)));
        selector = &o.addComponent<QualitySelector>();
        selector->txt_Resolution = label;
        selector->l_QualityCheckmarks = marks;
        e.runFrames(1);
    }
};

TEST(QualitySelector, StepsToTheNextResolutionThatDiffersInBothSides) {
    Picker p({{800, 600}, {1024, 600}, {1280, 720}, {1280, 800}, {1920, 1080}}, {1280, 720});
    EXPECT_EQ(p.label->text, "1280x720");
    EXPECT_EQ(p.selector->currentResolution, 2);
    p.selector->ChooseResolution(1);  // 1280x800 shares the width
    EXPECT_EQ(p.selector->currentResolution, 4);
    EXPECT_EQ(p.label->text, "1920x1080");
    p.selector->ChooseResolution(1);  // wraps
    EXPECT_EQ(p.label->text, "800x600");
    p.selector->ChooseResolution(-1);
    EXPECT_EQ(p.label->text, "1920x1080");
    p.selector->ChooseResolution(-1);
    EXPECT_EQ(p.label->text, "1280x800");
    EXPECT_FALSE(p.screen.fullScreen());
    p.selector->ValidateResolution();
    EXPECT_EQ(p.screen.current(), (Resolution{1280, 800}));
    EXPECT_TRUE(p.screen.fullScreen());
}

TEST(QualitySelector, LoneResolutionStaysSelected) {
    Picker p({{1280, 720}}, {1280, 720});
    p.selector->ChooseResolution(1);
    p.selector->ChooseResolution(-1);
    EXPECT_EQ(p.selector->currentResolution, 0);
    EXPECT_EQ(p.label->text, "1280x720");
}

TEST(QualitySelector, MarksTheQualityLevelInUse) {
    Picker p({{1280, 720}}, {1280, 720});
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(p.marks[static_cast<size_t>(i)]->activeSelf(), i == 2);
    p.selector->ChooseQualitySettings(3);
    EXPECT_EQ(p.quality.level(), 3);
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(p.marks[static_cast<size_t>(i)]->activeSelf(), i == 3);
}

} // namespace
} // namespace vexa_game::test
