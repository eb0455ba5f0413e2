// The event trigger: entries of each kind hear their own events, in the order they were added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"
#include "ui_widget_rig.h"

using namespace vexa;
using vexa_test::WidgetRig;

namespace {

TEST(EventTrigger, EntriesHearTheirOwnKindOfEvent) {
    WidgetRig rig;
    vexa_test::RectSpec s;
    // With both anchors at the origin corner, the anchored position is the plain screen position
    // that the touch below uses.
    s.anchorMin = s.anchorMax = {0, 0};
    s.anchoredPosition = {200, 200};
    GameObject& pad = vexa_test::addRect(rig.engine, rig.canvas, "Pad", s);
    pad.addComponent<Image>();
    auto& trigger = pad.addComponent<EventTrigger>();
    std::vector<std::string> heard;
    auto hear = [&](EventTriggerType type, std::string what) {
        // The label is captured by value, because the parameter is gone by the time an event
        // arrives. The list is captured by reference, so all entries write to the same one in the
        // order they are called.
        trigger.addEntry(type).callback.addListener([&heard, what](const PointerEventData&) { heard.push_back(what); });
    };
    hear(EventTriggerType::PointerDown, "down");
    hear(EventTriggerType::PointerUp, "up");
    hear(EventTriggerType::PointerDown, "down again");
    hear(EventTriggerType::PointerClick, "click");
    rig.frames();
    rig.device.touchDown(0, {200, 200});
    rig.frames();
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "down again"}));
    rig.device.touchUp(0);
    rig.frames();
    // The release comes before the click, and both come from lifting the finger over the pad it
    // went down on.
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "down again", "up", "click"}));
    rig.device.touchDown(1, {600, 600});  // beside it
    rig.frames();
    // The count stays at four, so a touch outside the pad reaches none of the entries.
    EXPECT_EQ(heard.size(), 4u);
}

} // namespace
