// Toggles: presses flip them, code sets them quietly, groups keep one on.
#include <gtest/gtest.h>

#include "platform/ui/toggle.h"
#include "ui_widget_rig.h"

using namespace vexa;
using vexa_test::WidgetRig;

namespace {

// Puts three toggles of one group at x 440, 640 and 840, then presses them, sets them from code
// and compares both their states and their listener calls. The listeners append the toggle's index
// and + or - to one shared string, so a test sees what was reported and in which order, while
// states() reads isOn directly and so also shows silent changes. allowSwitchOff is set before the
// constructor runs its frames, because the group has settled its starting state by the time they
// end.
struct Three : WidgetRig {
    ToggleGroup& group = engine.createObject("Group").addComponent<ToggleGroup>();
    Toggle* t[3] = {};
    std::string heard;
    explicit Three(bool allowSwitchOff = false) {
        group.allowSwitchOff = allowSwitchOff;
        for (int i = 0; i < 3; ++i) {
            t[i] = &add<Toggle>("t" + std::to_string(i), 440.0f + 200 * i, 360);
            t[i]->group = &group;
            t[i]->setEnabled(false); // joins the group when enabled with it set
            t[i]->setEnabled(true);
            t[i]->onValueChanged.addListener([this, i](bool on) { heard += std::to_string(i) + (on ? "+" : "-"); });
        }
        frames();
    }
    std::string states() const {
        std::string s;
        for (const Toggle* x : t) s += x->isOn ? '1' : '0';
        return s;
    }
};

TEST(Toggle, GroupKeepsExactlyOneOn) {
    Three g;
    EXPECT_EQ(g.states(), "100"); // started with none on: the first goes on
    g.click(840, 360);
    EXPECT_EQ(g.states(), "001");
    // Toggle 0 reports off before toggle 2 reports on. The exact match also shows that switching
    // toggle 0 on at the start reached no listener.
    EXPECT_EQ(g.heard, "0-2+");
    g.heard.clear();
    g.click(840, 360); // the one that is on stays on
    EXPECT_EQ(g.states(), "001");
    EXPECT_EQ(g.heard, "");
    g.t[1]->setIsOn(true); // from code: no listeners
    EXPECT_EQ(g.states(), "010");
    EXPECT_EQ(g.heard, "");
    g.t[1]->setIsOn(false);
    EXPECT_EQ(g.states(), "010");
}

TEST(Toggle, GroupThatAllowsNoneAndPlainToggles) {
    Three g(true);
    EXPECT_EQ(g.states(), "000");
    g.t[0]->select();
    g.tap(KeyCode::Return);
    // The second Return presses the same selected toggle again and turns it off, which this group
    // permits.
    g.tap(KeyCode::Return);
    EXPECT_EQ(g.states(), "000");
    EXPECT_EQ(g.heard, "0+0-");
    g.t[2]->setIsOnAndNotify(true);
    EXPECT_EQ(g.heard, "0+0-2+");
}

TEST(Toggle, GraphicShowsWhileOnAndDisabledTakesNoPress) {
    WidgetRig rig;
    Toggle& t = rig.add<Toggle>("t", 640, 360);
    Image& check = vexa_test::addImage(rig.engine, t.gameObject(), "Check", {});
    t.graphic = &check;
    rig.frames();
    EXPECT_FALSE(check.enabled());
    rig.click(640, 360);
    EXPECT_TRUE(t.isOn);
    EXPECT_TRUE(check.enabled());
    t.interactable = false;
    rig.click(640, 360);
    EXPECT_TRUE(t.isOn);
}

} // namespace
