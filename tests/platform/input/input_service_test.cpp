/*
 * Plays a scripted device into an InputService and checks what a game would read in each frame. A
 * test changes the device between frames, and beginFrame takes those changes up; reads after it do
 * not alter the state. Down and up edges come from comparing one frame with the one before, so the
 * number of frame() calls between two checks matters. Keys, mouse buttons and pad buttons share
 * one key space, while channels are read by name as an axis or as a button.
 */
#include "platform/input/input_service.h"
#include "platform/input/script_input_device.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vexa {
namespace {

class InputServiceTest : public ::testing::Test {
protected:
    InputService input;
    // Must stay below input: members are initialised in order of declaration, and this one calls
    // input.
    ScriptedInputDevice& device = input.emplaceDevice<ScriptedInputDevice>();
    void frame() { input.beginFrame(); }
};

TEST_F(InputServiceTest, AKeyGoesDownForExactlyOneFrameAndUpForOne) {
    frame();
    EXPECT_FALSE(input.getKey(KeyCode::H));
    device.press(KeyCode::H);
    frame();
    EXPECT_TRUE(input.getKey(KeyCode::H));
    EXPECT_TRUE(input.getKeyDown(KeyCode::H));
    EXPECT_FALSE(input.getKeyUp(KeyCode::H));
    EXPECT_TRUE(input.getKeyDown(KeyCode::H)) << "reading does not consume the press";
    for (int i = 0; i < 3; ++i) {
        // While the key stays held, only the down edge goes away.
        frame();
        EXPECT_TRUE(input.getKey(KeyCode::H));
        EXPECT_FALSE(input.getKeyDown(KeyCode::H));
    }
    device.release(KeyCode::H);
    frame();
    EXPECT_FALSE(input.getKey(KeyCode::H));
    EXPECT_TRUE(input.getKeyUp(KeyCode::H));
    // The up edge also lasts a single frame.
    frame();
    EXPECT_FALSE(input.getKeyUp(KeyCode::H));
}

TEST_F(InputServiceTest, ATapBetweenTwoFramesIsStillSeen) {
    frame();
    device.press(KeyCode::Space);
    device.release(KeyCode::Space);
    // Both events arrive in one gap. The first frame shows the press and the release is put off to
    // the next, or the tap would be lost.
    frame();
    EXPECT_TRUE(input.getKeyDown(KeyCode::Space));
    frame();
    EXPECT_TRUE(input.getKeyUp(KeyCode::Space));
    EXPECT_FALSE(input.getKey(KeyCode::Space));
}

TEST_F(InputServiceTest, NoKeyNeverReadsHeld) {
    device.press(KeyCode::None);
    frame();
    EXPECT_FALSE(input.getKey(KeyCode::None));
    EXPECT_FALSE(input.getKeyDown(KeyCode::None));
    EXPECT_FALSE(input.anyKey());
    // A value that is no known key reads as not held.
    EXPECT_FALSE(input.getKey(static_cast<KeyCode>(9999)));
}

TEST_F(InputServiceTest, PadAndMouseButtonsCountAsKeys) {
    struct Case {
        const char* what;
        // Takes true to hold and false to let go, so one loop can drive keys and pad buttons
        // alike.
        std::function<void(ScriptedInputDevice&, bool)> hold;
        KeyCode key;
    };
    const Case cases[] = {
        {"keyboard", [](ScriptedInputDevice& d, bool on) { on ? d.press(KeyCode::P) : d.release(KeyCode::P); }, KeyCode::P},
        {"mouse", [](ScriptedInputDevice& d, bool on) { on ? d.press(KeyCode::Mouse1) : d.release(KeyCode::Mouse1); },
         KeyCode::Mouse1},
        {"pad 1 button", [](ScriptedInputDevice& d, bool on) { d.setButton(1, 16, on); }, KeyCode::Joystick1Button16},
        {"pad 2 button", [](ScriptedInputDevice& d, bool on) { d.setButton(2, 9, on); }, KeyCode::Joystick2Button9},
        {"pad 8 button", [](ScriptedInputDevice& d, bool on) { d.setButton(8, 19, on); }, KeyCode::Joystick8Button19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one device, so each begins in a new frame and first makes sure that the
        // case before it left nothing held.
        frame();
        ASSERT_FALSE(input.anyKey());
        c.hold(device, true);
        frame();
        EXPECT_TRUE(input.anyKey());
        EXPECT_TRUE(input.anyKeyDown());
        EXPECT_TRUE(input.getKeyDown(c.key));
        frame();
        EXPECT_TRUE(input.anyKey());
        // The held key still counts for anyKey, but its down edge lasted one frame.
        EXPECT_FALSE(input.anyKeyDown());
        c.hold(device, false);
        frame();
        EXPECT_TRUE(input.getKeyUp(c.key));
        EXPECT_FALSE(input.anyKey());
    }
}

TEST_F(InputServiceTest, APadButtonIsAlsoTheAnyPadKeyButNotAnotherPadsKey) {
    device.setButton(2, 16, true);
    frame();
    EXPECT_TRUE(input.getKey(KeyCode::Joystick2Button16));
    // One button sets two keys, its own pad's and the one that stands for any pad.
    EXPECT_TRUE(input.getKey(KeyCode::JoystickButton16));
    EXPECT_FALSE(input.getKey(KeyCode::Joystick1Button16));
    EXPECT_TRUE(input.getButton("Joystick2Button16"));
    EXPECT_FALSE(input.getButton("Joystick1Button16"));
}

TEST_F(InputServiceTest, PadChannelsReadAsAxisAndAsButton) {
    device.connectPad("Pad one", "g1");
    device.setAxis(1, 6, 1.0f);   // right trigger full
    device.setAxis(1, 5, 0.3f);   // left trigger a little
    device.setAxis(1, 1, -0.75f); // stick left
    device.setButton(1, 19, true);
    frame();
    EXPECT_EQ(input.getAxisRaw("Joystick1Axis6"), 1.0f);
    EXPECT_FLOAT_EQ(input.getAxisRaw("Joystick1Axis5"), 0.3f);
    EXPECT_FLOAT_EQ(input.getAxisRaw("Joystick1Axis1"), -0.75f);
    EXPECT_EQ(input.getAxisRaw("Joystick1Axis2"), 0.0f);
    EXPECT_EQ(input.getAxisRaw("Joystick1Button19"), 1.0f); // a held button reads 1
    EXPECT_EQ(input.getAxisRaw("Joystick1Button18"), 0.0f);
    EXPECT_TRUE(input.getButton("Joystick1Button19"));
    EXPECT_TRUE(input.getButtonDown("Joystick1Button19"));
    EXPECT_TRUE(input.getButton("Joystick1Axis6"));  // an axis is held past half deflection
    // 0.3 is below half deflection.
    EXPECT_FALSE(input.getButton("Joystick1Axis5"));
    // The size of the deflection counts and not its sign: -0.75 is past half.
    EXPECT_TRUE(input.getButton("Joystick1Axis1"));
    frame();
    EXPECT_FALSE(input.getButtonDown("Joystick1Button19"));
    device.setButton(1, 19, false);
    // Falling from 1.0 to 0.2 crosses half, so the axis gives an up edge like a button.
    device.setAxis(1, 6, 0.2f);
    frame();
    EXPECT_TRUE(input.getButtonUp("Joystick1Button19"));
    EXPECT_TRUE(input.getButtonUp("Joystick1Axis6"));
    EXPECT_EQ(input.getAxisRaw("Joystick2Axis6"), 0.0f); // no pad 2
}

TEST_F(InputServiceTest, UnknownChannelsReadZeroAndNotHeld) {
    device.setAxis(1, 1, 1.0f);
    device.setButton(1, 0, true);
    device.press(KeyCode::Return);
    frame();
    // Axis 1, button 0 and Return are all active, so a name matched too loosely, such as
    // "joystick1axis1", would read something other than zero.
    for (std::string_view name : {"", "Jump", "Fire1", "Joystick1Axis11", "Joystick1Axis0", "Joystick1Button20",
                                  "joystick1axis1", "Joystick0Button0", "Joystick1Axis1 "}) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(input.getAxisRaw(name), 0.0f);
        EXPECT_FALSE(input.getButton(name));
        EXPECT_FALSE(input.getButtonDown(name));
        EXPECT_FALSE(input.getButtonUp(name));
    }
}

TEST_F(InputServiceTest, MenuChannelsFollowKeysAndAnyPad) {
    struct Case {
        const char* what;
        std::function<void(ScriptedInputDevice&)> act;
        float horizontal, vertical, submit, cancel;
    };
    // Opposite keys cancel out: -1 + 1 = 0. Stick axis 2 is negative when pushed up, so -0.8 reads
    // as Vertical 0.8, whereas d-pad axis 8 keeps its sign. Buttons 16 and 17 act as Submit and
    // Cancel, and pads 1 and 2 both take part in the cases.
    const Case cases[] = {
        {"nothing", [](ScriptedInputDevice&) {}, 0, 0, 0, 0},
        {"right arrow", [](ScriptedInputDevice& d) { d.press(KeyCode::RightArrow); }, 1, 0, 0, 0},
        {"A key", [](ScriptedInputDevice& d) { d.press(KeyCode::A); }, -1, 0, 0, 0},
        {"left and right cancel", [](ScriptedInputDevice& d) { d.press(KeyCode::LeftArrow); d.press(KeyCode::D); }, 0, 0, 0, 0},
        {"W key", [](ScriptedInputDevice& d) { d.press(KeyCode::W); }, 0, 1, 0, 0},
        {"down arrow", [](ScriptedInputDevice& d) { d.press(KeyCode::DownArrow); }, 0, -1, 0, 0},
        {"stick up on pad 2", [](ScriptedInputDevice& d) { d.setAxis(2, 2, -0.8f); }, 0, 0.8f, 0, 0},
        {"stick right", [](ScriptedInputDevice& d) { d.setAxis(1, 1, 0.6f); }, 0.6f, 0, 0, 0},
        {"d-pad left and up", [](ScriptedInputDevice& d) { d.setAxis(1, 7, -1); d.setAxis(1, 8, 1); }, -1, 1, 0, 0},
        {"Return", [](ScriptedInputDevice& d) { d.press(KeyCode::Return); }, 0, 0, 1, 0},
        {"Space", [](ScriptedInputDevice& d) { d.press(KeyCode::Space); }, 0, 0, 1, 0},
        {"pad A", [](ScriptedInputDevice& d) { d.setButton(2, 16, true); }, 0, 0, 1, 0},
        {"Escape", [](ScriptedInputDevice& d) { d.press(KeyCode::Escape); }, 0, 0, 0, 1},
        {"pad B", [](ScriptedInputDevice& d) { d.setButton(1, 17, true); }, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new service for each case, as nothing here releases what a case presses.
        InputService service;
        auto& d = service.emplaceDevice<ScriptedInputDevice>();
        c.act(d);
        service.beginFrame();
        EXPECT_FLOAT_EQ(service.getAxisRaw("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(service.getAxisRaw("Vertical"), c.vertical);
        EXPECT_EQ(service.getAxisRaw("Submit"), c.submit);
        EXPECT_EQ(service.getAxisRaw("Cancel"), c.cancel);
        // This is the service's first frame, so whatever is held has also just gone down.
        EXPECT_EQ(service.getButtonDown("Submit"), c.submit == 1);
    }
}

TEST_F(InputServiceTest, ResetClearsEverythingForTheRestOfTheFrameOnly) {
    frame();
    device.press(KeyCode::Return);
    device.setAxis(1, 6, 1.0f);
    device.setButton(1, 16, true);
    frame();
    ASSERT_TRUE(input.getKeyDown(KeyCode::Return));
    // Blanks keys, axes and edges at once, without waiting for the next frame.
    input.resetInputAxes();
    EXPECT_FALSE(input.getKey(KeyCode::Return));
    EXPECT_FALSE(input.getKeyDown(KeyCode::Return));
    EXPECT_FALSE(input.getKey(KeyCode::Joystick1Button16));
    EXPECT_FALSE(input.anyKey());
    EXPECT_FALSE(input.anyKeyDown());
    EXPECT_EQ(input.getAxisRaw("Joystick1Axis6"), 0.0f);
    EXPECT_EQ(input.getAxisRaw("Joystick1Button16"), 0.0f);
    EXPECT_FALSE(input.getButton("Joystick1Button16"));
    EXPECT_FALSE(input.getButtonDown("Joystick1Button16"));
    EXPECT_EQ(input.getAxisRaw("Submit"), 0.0f);
    EXPECT_EQ(input.getJoystickNames().size(), 1u) << "pads stay connected";

    frame(); // still held: readable again, but it did not go down a second time
    EXPECT_TRUE(input.getKey(KeyCode::Return));
    EXPECT_FALSE(input.getKeyDown(KeyCode::Return));
    EXPECT_FALSE(input.anyKeyDown());
    EXPECT_EQ(input.getAxisRaw("Joystick1Axis6"), 1.0f);
    EXPECT_TRUE(input.getButton("Joystick1Button16"));

    // Resets while Return is held and then lets it go: the up edge must still come, so a reset may
    // not forget that the key was down.
    input.resetInputAxes();
    device.release(KeyCode::Return);
    frame();
    EXPECT_TRUE(input.getKeyUp(KeyCode::Return));
}

TEST_F(InputServiceTest, JoystickNamesKeepTheSlotOfAPadThatLeft) {
    // Before a pad has connected the list is empty, not filled with blank slots.
    frame();
    EXPECT_TRUE(input.getJoystickNames().empty());
    const int first = device.connectPad("Pad A", "ga");
    const int second = device.connectPad("Pad B", "gb");
    frame();
    // Names stand in slot order, so index 0 belongs to pad 1.
    EXPECT_EQ(input.getJoystickNames(), (std::vector<std::string>{"Pad A", "Pad B"}));
    device.setAxis(first, 6, 1.0f);
    // The pad leaves with its trigger still at 1.0, which must not linger as a reading.
    device.disconnectPad(first);
    frame();
    // The empty name holds the slot, so Pad B stays pad 2 and its bindings keep working.
    EXPECT_EQ(input.getJoystickNames(), (std::vector<std::string>{"", "Pad B"}));
    EXPECT_EQ(input.getAxisRaw("Joystick1Axis6"), 0.0f);
    // The same name and id bring the pad back to its old slot.
    EXPECT_EQ(device.connectPad("Pad A", "ga"), first);
    frame();
    EXPECT_EQ(input.getJoystickNames(), (std::vector<std::string>{"Pad A", "Pad B"}));
    EXPECT_EQ(second, 2);
}

TEST_F(InputServiceTest, TouchesGoThroughTheirPhases) {
    // Writes the touches as text, finger number first and then a letter picked by the phase's
    // numeric value, so it depends on the order of the phases. "0M1B" means that finger 0 moved
    // and finger 1 just came down.
    auto phases = [this] {
        std::string s;
        for (const Touch& t : input.touches())
            s += std::to_string(t.fingerId) + "BMSEC"[static_cast<int>(t.phase)];
        return s;
    };
    device.touchDown(0, {10, 20});
    frame();
    EXPECT_EQ(phases(), "0B");
    EXPECT_EQ(input.touches()[0].position, Vector2(10, 20));
    device.touchMove(0, {15, 20});
    device.touchDown(1, {300, 40});
    frame();
    EXPECT_EQ(phases(), "0M1B");
    // No event came for either finger, so both are reported as resting.
    frame();
    EXPECT_EQ(phases(), "0S1S");
    device.touchUp(0);
    frame();
    EXPECT_EQ(phases(), "0E1S");
    // The ended touch keeps its last position, (15, 20).
    EXPECT_EQ(input.touches()[0].position, Vector2(15, 20));
    // An ended touch is listed for one frame and then drops out.
    frame();
    EXPECT_EQ(phases(), "1S");
    device.touchUp(1);
    device.touchDown(2, {1, 1}); // a tap inside one frame
    device.touchUp(2);
    frame();
    // As with a tapped key, the tap's end waits for the next frame, so its beginning is seen.
    EXPECT_EQ(phases(), "1E2B");
    frame();
    EXPECT_EQ(phases(), "2E");
    frame();
    EXPECT_EQ(phases(), "");
}

TEST_F(InputServiceTest, MousePositionAndClock) {
    device.setMousePosition({640, 10});
    frame();
    EXPECT_EQ(input.mousePosition(), Vector2(640, 10));
    // The first beginFrame is frame 0, not 1.
    EXPECT_EQ(input.stamp().frame, 0);
    frame();
    EXPECT_EQ(input.stamp().frame, 1);
    // Without a clock of its own the service counts frames and adds a sixtieth of a second for
    // each.
    EXPECT_DOUBLE_EQ(input.stamp().time, 1.0 / 60.0);
    // From here on both frame and time come from the callback.
    input.setClock([] { return FrameStamp{42, 3.5}; });
    frame();
    EXPECT_EQ(input.stamp().frame, 42);
    EXPECT_EQ(input.stamp().time, 3.5);
}

TEST_F(InputServiceTest, TwoDevicesOnOnePadMerge) {
    auto& other = input.emplaceDevice<ScriptedInputDevice>();
    device.setAxis(1, 1, -0.4f);
    device.setButton(1, 3, true);
    other.setAxis(1, 1, 0.9f);
    other.setButton(1, 4, true);
    other.press(KeyCode::Tab);
    frame();
    // The reading is 0.9, neither the sum 0.5 nor the first device's -0.4.
    EXPECT_FLOAT_EQ(input.getAxisRaw("Joystick1Axis1"), 0.9f);
    // Held buttons of both devices add up on the same pad.
    EXPECT_TRUE(input.getButton("Joystick1Button3"));
    EXPECT_TRUE(input.getButton("Joystick1Button4"));
    EXPECT_TRUE(input.getKey(KeyCode::Tab));
    EXPECT_EQ(input.getJoystickNames().size(), 1u);
}

TEST_F(InputServiceTest, TheLastDeviceUsedIsTheOneThatLastPressedSomething) {
    struct Step {
        const char* what;
        std::function<void(ScriptedInputDevice&)> act;
        DeviceKind expected;
    };
    // The steps build on each other, so their order matters. Only something newly pressed changes
    // the answer: a button still held, a release or a nudge of 0.3 does not, while a stick going
    // past half does. Mouse buttons count with the keyboard.
    const Step steps[] = {
        {"nothing yet", [](ScriptedInputDevice&) {}, DeviceKind::Keyboard},
        {"a pad connects at rest", [](ScriptedInputDevice& d) { d.connectPad(1, "Pad"); }, DeviceKind::Keyboard},
        {"pad button", [](ScriptedInputDevice& d) { d.setButton(1, 16, true); }, DeviceKind::Pad},
        {"still held", [](ScriptedInputDevice&) {}, DeviceKind::Pad},
        {"a key while the pad button is held", [](ScriptedInputDevice& d) { d.press(KeyCode::Return); },
         DeviceKind::Keyboard},
        {"the pad button let go", [](ScriptedInputDevice& d) { d.setButton(1, 16, false); }, DeviceKind::Keyboard},
        {"the stick nudged", [](ScriptedInputDevice& d) { d.setAxis(1, 1, 0.3f); }, DeviceKind::Keyboard},
        {"the stick pushed past half", [](ScriptedInputDevice& d) { d.setAxis(1, 1, -0.7f); }, DeviceKind::Pad},
        {"a mouse button", [](ScriptedInputDevice& d) { d.press(KeyCode::Mouse0); }, DeviceKind::Keyboard},
        {"the stick still pushed", [](ScriptedInputDevice&) {}, DeviceKind::Keyboard},
        {"the d-pad", [](ScriptedInputDevice& d) { d.setAxis(1, 8, 1); }, DeviceKind::Pad},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(device);
        frame();
        // Resets before each check to show that the answer survives it. It also shows that a
        // button or stick still held does not count as a new press in the next frame.
        input.resetInputAxes();
        EXPECT_EQ(input.lastDevice(), s.expected);
    }
}

} // namespace
} // namespace vexa
