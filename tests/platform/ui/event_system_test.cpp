// The event system: navigation, submit, pointer presses, touches and canvas groups.
#include <gtest/gtest.h>

#include <functional>

#include "platform/input/sdl_input_device.h"
#include "platform/input/sdl_virtual_pad.h"
#include "platform/ui/image.h"
#include "ui_widget_rig.h"

using namespace vexa;
using vexa_test::WidgetRig;

namespace {

// The listener keeps a pointer to this counter, so the counter must not be moved or copied in
// place of the original once wired, and must still exist whenever the button can be clicked.
struct Counter {
    int clicks = 0;
    void wire(Button& b) {
        b.onClick.addListener([this] { ++clicks; });
    }
};

// A 3x3 grid of buttons, "b<row><col>", row 0 at the top, 200 px apart.
struct Grid : WidgetRig {
    Button* cell[3][3] = {};
    Grid() {
        // The y coordinate grows upwards, so row 0 has the largest y. b11 lands at (640, 360), b22
        // at 440 + 400 = 840 and 560 - 400 = 160. The pointer tests below use these positions as
        // plain numbers, so moving the grid means changing them too.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                cell[r][c] = &add("b" + std::to_string(r) + std::to_string(c), 440.0f + 200 * c, 560.0f - 200 * r);
        frames();
    }
};

TEST(EventSystem, AutomaticNavigationPicksTheNeighbourInAGrid) {
    struct Case {
        int row, col;
        KeyCode key;
        const char* expected;
    };
    const Case cases[] = {
        {1, 1, KeyCode::RightArrow, "b12"}, {1, 1, KeyCode::LeftArrow, "b10"}, {1, 1, KeyCode::UpArrow, "b01"},
        {1, 1, KeyCode::DownArrow, "b21"},  {0, 0, KeyCode::RightArrow, "b01"}, {2, 2, KeyCode::UpArrow, "b12"},
        {0, 2, KeyCode::RightArrow, "b02"}, // the edge: nothing further, the selection stays
    };
    for (const Case& c : cases) {
        // Each case gets a new grid, so the selection left by one case cannot influence the next.
        Grid g;
        g.cell[c.row][c.col]->select();
        g.tap(c.key);
        EXPECT_EQ(g.selectedName(), c.expected) << "from b" << c.row << c.col;
    }
}

TEST(EventSystem, WrapAroundGoesToTheOtherEndOfTheRow) {
    Grid g;
    for (auto& row : g.cell)
        for (Button* b : row) b->navigation.wrapAround = true;
    g.cell[1][2]->select();
    g.tap(KeyCode::RightArrow);
    EXPECT_EQ(g.selectedName(), "b10");
    // From b10 the first press goes up to b00. The second finds nothing above and wraps round to
    // the bottom of the same column, b20.
    g.tap(KeyCode::UpArrow);
    g.tap(KeyCode::UpArrow);
    EXPECT_EQ(g.selectedName(), "b20");
}

TEST(EventSystem, ExplicitNavigationAndDisabledTargets) {
    Grid g;
    // In explicit mode only the targets that are set count. Down stays on b00 although b10 lies
    // right below it, and Right jumps to b22 instead of the neighbour b01.
    g.cell[0][0]->navigation.mode = NavigationMode::Explicit;
    g.cell[0][0]->navigation.selectOnRight = g.cell[2][2];
    g.cell[0][0]->select();
    g.tap(KeyCode::DownArrow); // no explicit target down
    EXPECT_EQ(g.selectedName(), "b00");
    g.tap(KeyCode::RightArrow);
    EXPECT_EQ(g.selectedName(), "b22");
    // Automatic navigation skips a disabled neighbour.
    g.cell[2][1]->interactable = false;
    // From b22 the nearest button to the left is b21, which is now disabled, so the search carries
    // on to b20.
    g.tap(KeyCode::LeftArrow);
    EXPECT_EQ(g.selectedName(), "b20");
}

TEST(EventSystem, HeldDirectionRepeatsAfterTheDelay) {
    WidgetRig rig;
    // Eight buttons in a row give more room than the three steps expected, so the selection cannot
    // stop at b3 just because the row ends there.
    for (int i = 0; i < 8; ++i) rig.add("b" + std::to_string(i), 100.0f + 140 * i, 360);
    rig.frames();
    rig.engine.find("b0")->getComponent<Button>()->select();
    rig.device.press(KeyCode::RightArrow);
    // The first step comes in the very frame the key goes down; only the later ones wait for the
    // delay.
    rig.frames(1);
    EXPECT_EQ(rig.selectedName(), "b1");
    rig.frames(22); // 23 frames: 0.38 s held, still before the repeat
    EXPECT_EQ(rig.selectedName(), "b1");
    rig.frames(2); // 0.4 s
    EXPECT_EQ(rig.selectedName(), "b2");
    rig.frames(8); // 0.12 s after the first repeat
    EXPECT_EQ(rig.selectedName(), "b3");
    rig.device.release(KeyCode::RightArrow);
    // Thirty frames are about half a second, longer than both the first delay and the repeat
    // interval, so a direction that was still held would move the selection again.
    rig.frames(30);
    EXPECT_EQ(rig.selectedName(), "b3");
}

// A held d-pad or stick steps once, then repeats after 0.4 s every 0.12 s, like the arrows.
// `hold(true)` pushes it, `hold(false)` lets go.
void expectPadRepeat(WidgetRig& rig, const std::function<void(bool)>& hold, bool vertical, const std::string& what) {
    // The vertical layout is a column from y 680 down to 120, so pushing down walks through rising
    // numbers just as pushing right does in the row. The same expected names therefore serve both
    // directions.
    for (int i = 0; i < 8; ++i)
        rig.add("b" + std::to_string(i), vertical ? 640.0f : 100.0f + 140 * i, vertical ? 680.0f - 80 * i : 360);
    rig.frames();
    rig.engine.find("b0")->getComponent<Button>()->select();
    hold(true);
    rig.frames(1);
    EXPECT_EQ(rig.selectedName(), "b1") << what;
    rig.frames(22);
    EXPECT_EQ(rig.selectedName(), "b1") << what << ": still before the repeat";
    rig.frames(2);
    EXPECT_EQ(rig.selectedName(), "b2") << what << ": 0.4 s";
    rig.frames(8);
    EXPECT_EQ(rig.selectedName(), "b3") << what << ": 0.12 s later";
    hold(false);
    // Waits longer than the 0.4 s delay, so a push that did not end with hold(false) would show up
    // as a further step.
    rig.frames(30);
    EXPECT_EQ(rig.selectedName(), "b3") << what;
}

TEST(EventSystem, AScriptedPadsDpadAndStickRepeatLikeTheArrows) {
    struct Case {
        const char* what;
        int axis;
        float value;
        bool vertical;
    };
    // Axes 7 and 8 are the d-pad and 1 and 2 the stick. The vertical signs are opposite: down is
    // -1 on the d-pad but +1 on the stick. The 0.6 case shows that a partial push steps and
    // repeats at the same pace as a full one.
    const Case cases[] = {{"d-pad right", 7, 1, false}, {"stick right", 1, 1, false},
                          {"stick past the dead zone", 1, 0.6f, false}, {"d-pad down", 8, -1, true},
                          {"stick down", 2, 1, true}};
    for (const Case& c : cases) {
        WidgetRig rig;
        rig.device.connectPad(1, "Pad");
        // Letting go sets the axis back to 0. The lambda holds references to the rig and the case,
        // which is fine because expectPadRepeat uses it only during the call.
        expectPadRepeat(rig, [&](bool on) { rig.device.setAxis(1, c.axis, on ? c.value : 0); }, c.vertical, c.what);
    }
}

TEST(EventSystem, AnSdlVirtualPadsDpadAndStickRepeatLikeTheArrows) {
    // The probe finds out whether a virtual pad can be attached on this machine at all. Without
    // one the test is skipped with SDL's reason instead of failing.
    const SdlVirtualPad probe("Vexa Probe Pad", 0x1209, 0x0F02);
    if (!probe.attached()) GTEST_SKIP() << "SDL cannot start its joystick subsystem here (" << probe.failure() << ")";
    for (int kind = 0; kind < 2; ++kind) {
        WidgetRig rig;
        SdlInputOptions quiet;
        // Replaces the device's log output with a function that drops each message, so the test
        // output stays quiet.
        quiet.log = [](std::string_view) {};
        rig.input.emplaceDevice<SdlInputDevice>(std::move(quiet));
        // The pad is attached after the input device is in place, and as the later local variable
        // it is destroyed before the rig that reads it.
        SdlVirtualPad pad("Vexa Menu Pad", 0x1209, 0x0E01);
        ASSERT_TRUE(pad.attached()) << pad.failure();
        const auto hold = [&](bool on) {
            // The first round holds the d-pad button, the second pushes the left stick fully
            // right, 32767 being the largest value of a signed 16-bit axis.
            if (kind == 0) pad.setButton(SdlVirtualPad::Button::DpadRight, on);
            else pad.setAxis(SdlVirtualPad::Axis::LeftX, on ? 32767 : 0);
        };
        expectPadRepeat(rig, hold, false, kind == 0 ? "SDL d-pad" : "SDL stick");
    }
}

TEST(EventSystem, SubmitPressesTheSelectedButtonAndNavigationOffIgnoresKeys) {
    Grid g;
    Counter count;
    count.wire(*g.cell[1][1]);
    g.cell[1][1]->select();
    g.tap(KeyCode::Return);
    EXPECT_EQ(count.clicks, 1);

    // Switching navigation off blocks submit as well as the arrows: the selection stays on b11 and
    // the count stays at 1. Switching it back on continues from that same selection.
    g.events.setNavigationEnabled(false);
    g.tap(KeyCode::RightArrow);
    g.tap(KeyCode::Return);
    EXPECT_EQ(g.selectedName(), "b11");
    EXPECT_EQ(count.clicks, 1);
    g.events.setNavigationEnabled(true);
    g.tap(KeyCode::RightArrow);
    EXPECT_EQ(g.selectedName(), "b12");
}

TEST(EventSystem, SubmitNameComesFromTheInputModule) {
    Grid g;
    Counter count;
    count.wire(*g.cell[0][0]);
    g.cell[0][0]->select();
    // Submit is looked up by the name of an input button, not by a fixed key. Once it is set to
    // Cancel, Return no longer clicks and Escape does.
    g.events.inputModule()->submitButton = "Cancel";
    g.tap(KeyCode::Return);
    EXPECT_EQ(count.clicks, 0);
    g.tap(KeyCode::Escape);
    EXPECT_EQ(count.clicks, 1);
}

TEST(EventSystem, SelectAndDeselectEventsReachTheWidgets) {
    // The log pointer has no initial value, so it must be set right after the component is added
    // and before any selection can change.
    struct Watch : Component, UiEventHandler {
        std::string* log;
        void onSelect() override { *log += "+" + gameObject().name; }
        void onDeselect() override { *log += "-" + gameObject().name; }
    };
    Grid g;
    std::string log;
    g.cell[0][0]->gameObject().addComponent<Watch>().log = &log;
    g.cell[0][1]->gameObject().addComponent<Watch>().log = &log;
    g.cell[0][0]->select();
    g.tap(KeyCode::RightArrow);
    g.events.setSelectedGameObject(nullptr);
    // The old widget hears its deselect before the new one hears its select, hence -b00 ahead of
    // +b01. Selecting null still sends the last widget its deselect.
    EXPECT_EQ(log, "+b00-b00+b01-b01");
}

TEST(EventSystem, MouseClickPressesAndHoverSelects) {
    Grid g;
    Counter count;
    count.wire(*g.cell[1][1]);
    g.device.setMousePosition({840, 160}); // over b22
    g.frames();
    EXPECT_EQ(g.selectedName(), "b22");
    g.click(640, 360);
    EXPECT_EQ(count.clicks, 1);
    EXPECT_EQ(g.selectedName(), "b11");
    // Pressed on one button and released over another: no click.
    g.device.setMousePosition({640, 360});
    g.device.press(KeyCode::Mouse0);
    g.frames();
    g.device.setMousePosition({840, 360});
    // The move and the release reach the same frame. The button pressed was b11 but the pointer is
    // over b12 by then, so neither the count nor a click on b11 may follow.
    g.device.release(KeyCode::Mouse0);
    g.frames();
    EXPECT_EQ(count.clicks, 1);
}

TEST(EventSystem, DisabledButtonTakesNoClick) {
    Grid g;
    Counter count;
    count.wire(*g.cell[1][1]);
    g.cell[1][1]->interactable = false;
    g.click(640, 360);
    g.cell[1][1]->select(); // selected from code, still disabled
    g.tap(KeyCode::Return);
    // The third way in: after the mouse and the submit key, a direct press() from code must also
    // leave a disabled button without a click.
    g.cell[1][1]->press();
    EXPECT_EQ(count.clicks, 0);
    EXPECT_EQ(g.cell[1][1]->currentState(), SelectionState::Disabled);
    // A canvas group that is not interactable disables what is under it.
    g.cell[1][1]->interactable = true;
    // The button itself is interactable again, so only the group on the canvas above it can be
    // what stops the click.
    g.canvas.addComponent<CanvasGroup>().interactable = false;
    g.click(640, 360);
    EXPECT_EQ(count.clicks, 0);
}

TEST(EventSystem, TwoFingersPressTwoButtonsAtOnce) {
    Grid g;
    Counter left, right;
    left.wire(*g.cell[1][0]);
    right.wire(*g.cell[1][2]);
    // Each finger has its own id and is tracked on its own. Lifting finger 1 clicks only the right
    // button, while the left stays pressed until finger 0 goes up.
    g.device.touchDown(0, {440, 360});
    g.device.touchDown(1, {840, 360});
    g.frames();
    EXPECT_TRUE(g.cell[1][0]->isPressed());
    EXPECT_TRUE(g.cell[1][2]->isPressed());
    EXPECT_EQ(g.selected(), nullptr); // a finger presses without selecting
    g.device.touchUp(1);
    g.frames();
    EXPECT_TRUE(g.cell[1][0]->isPressed());
    EXPECT_FALSE(g.cell[1][2]->isPressed());
    EXPECT_EQ(right.clicks, 1);
    EXPECT_EQ(left.clicks, 0);
    g.device.touchUp(0);
    g.frames();
    EXPECT_EQ(left.clicks, 1);
}

TEST(EventSystem, ATouchDoesNotClickWithTheMouse) {
    Grid g;
    Counter touched, underMouse;
    touched.wire(*g.cell[1][1]);
    underMouse.wire(*g.cell[0][0]);
    g.device.setMousePosition({440, 560}); // the mouse rests over b00
    g.frames();
    g.device.touchDown(0, {640, 360});
    g.frames();
    g.device.touchUp(0);
    g.frames(2);
    EXPECT_EQ(touched.clicks, 1);
    // If the touch were also taken as a mouse press, the click would land on b00, where the mouse
    // rests. The last check makes sure that Mouse0 does not read as held either.
    EXPECT_EQ(underMouse.clicks, 0);
    EXPECT_FALSE(g.input.getKey(KeyCode::Mouse0));
}

TEST(EventSystem, ACanvasGroupThatBlocksNothingIsPassedThrough) {
    Grid g;
    Counter count;
    count.wire(*g.cell[1][1]);
    // A full-screen overlay above the grid.
    vexa_test::RectSpec full;
    full.anchorMin = {0, 0};
    full.anchorMax = {1, 1};
    full.sizeDelta = {0, 0};
    // The overlay is added to the canvas after the buttons, so it lies on top and takes the first
    // click, though it has no click handler of its own.
    Image& overlay = vexa_test::addImage(g.engine, g.canvas, "Overlay", full);
    g.click(640, 360);
    EXPECT_EQ(count.clicks, 0);
    auto& group = overlay.gameObject().addComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    g.click(640, 360);
    EXPECT_EQ(count.clicks, 1);
    // Here -1 stands for the mouse pointer. It still counts as over the interface, because with
    // the overlay passed through, the button underneath is hit.
    EXPECT_TRUE(g.events.isPointerOverGameObject(-1));
}

TEST(EventSystem, TheSelectedWidgetIsScaledUpAndOutlined) {
    Grid g;
    g.events.highlightScale = 1.04f;
    // Takes a copy of the rectangle before the selection, as the enlarged one is compared with it.
    // The scaling works about the centre: the width grows by 1.04 while the centre's x stays put.
    const UiRect before = *g.ui.rectOf(g.cell[0][0]->gameObject());
    g.cell[0][0]->select();
    const UiLayout layout = g.ui.layout();
    const UiRect after = layout.find(g.cell[0][0]->gameObject())->rect;
    EXPECT_FLOAT_EQ(after.width, before.width * 1.04f);
    EXPECT_FLOAT_EQ(after.center().x, before.center().x);
    EXPECT_EQ(layout.highlight.object, &g.cell[0][0]->gameObject());
    EXPECT_FLOAT_EQ(layout.highlight.width, 4);
    EXPECT_FLOAT_EQ(layout.highlight.color.r, 1);
}

TEST(EventSystem, TheOutlineOnAWidgetOfItsOwnColourTurnsLight) {
    Grid g;
    g.cell[0][0]->getComponent<Image>()->color = *Color::fromHex("#FF5A1F");  // a primary button
    g.cell[0][0]->select();
    // The outline switches to the contrast colour for a button with a colour of its own. The
    // button next to it keeps its default image colour and gets the ordinary highlight colour.
    // Comparing the green channel is enough only as long as the two highlight colours differ in
    // it.
    EXPECT_EQ(g.ui.layout().highlight.color.g, g.events.highlightContrastColor.g);
    g.cell[0][1]->select();
    EXPECT_EQ(g.ui.layout().highlight.color.g, g.events.highlightColor.g) << "on a secondary button it stays orange";
}

TEST(EventSystem, ColourTintShowsTheState) {
    Grid g;
    Button& b = *g.cell[0][0];
    b.colors.selectedColor = {1, 0, 0, 1};
    b.colors.disabledColor = {0, 0, 1, 1};
    g.frames();
    EXPECT_EQ(b.targetGraphic->tint, b.colors.normalColor);
    b.select();
    g.frames();
    EXPECT_EQ(b.targetGraphic->tint, (Color{1, 0, 0, 1}));
    b.interactable = false;
    g.frames();
    // The button is still selected when it is disabled, so this also shows that the disabled tint
    // takes precedence over the selected one.
    EXPECT_EQ(b.targetGraphic->tint, (Color{0, 0, 1, 1}));
}

} // namespace
