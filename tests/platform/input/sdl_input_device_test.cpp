/*
 * Checks the way from SDL to the input service with virtual pads, and the translation of SDL key
 * codes. A pad test plugs in a virtual pad, changes it, calls beginFrame so that the device picks
 * the change up, and reads the result by channel name or key code. Pad numbers depend on what is
 * already plugged into the machine, so the tests look their number up or count from the slots in
 * use. The key map test uses plain functions and needs no fixture.
 */
#include "platform/input/input_service.h"
#include "platform/input/pad_list.h"
#include "platform/input/sdl_input_device.h"
#include "platform/input/sdl_key_map.h"
#include "platform/input/sdl_virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vexa {
namespace {

using Axis = SdlVirtualPad::Axis;
using Button = SdlVirtualPad::Button;

// Real SDL, virtual pads. Pads already plugged into the machine keep their
// numbers; the tests find theirs by name.
class SdlPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tries out whether SDL can attach a virtual pad at all; where it cannot, the tests are
        // skipped, not failed.
        probe_ = std::make_unique<SdlVirtualPad>("Vexa Probe Pad", 0x1209, 0x0F01);
        if (!probe_->attached())
            GTEST_SKIP() << "SDL cannot start its joystick subsystem here (" << probe_->failure() << ")";
        // The probe is unplugged before the device starts, so that it does not use up a pad
        // number.
        probe_.reset();
        SdlInputOptions options;
        options.log = [this](std::string_view line) { log_.emplace_back(line); };
        sdl_ = &input_.emplaceDevice<SdlInputDevice>(std::move(options));
        ASSERT_TRUE(sdl_->padsAvailable()) << sdl_->failure();
    }

    // Pad number of the connected pad with this name, 0 if none.
    int numberOf(const std::string& name) {
        // The list has one entry for each slot, with an empty name for an unplugged pad, so the
        // index plus 1 is the pad number.
        const auto names = input_.getJoystickNames();
        const auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? 0 : static_cast<int>(it - names.begin()) + 1;
    }
    // Builds names such as Joystick2Axis6 from 2, "Axis" and 6.
    std::string channel(int pad, const char* kind, int index) {
        return "Joystick" + std::to_string(pad) + kind + std::to_string(index);
    }

    // Holds the device that sdl_ points to.
    InputService input_;
    SdlInputDevice* sdl_ = nullptr;
    std::vector<std::string> log_;
    std::unique_ptr<SdlVirtualPad> probe_;
};

TEST_F(SdlPadTest, TriggersSticksAndButtonsReadOnTheirChannels) {
    SdlVirtualPad pad("Vexa Channel Pad", 0x1209, 0x0A11);
    ASSERT_TRUE(pad.attached()) << pad.failure();
    input_.beginFrame();
    const int j = numberOf("Vexa Channel Pad");
    ASSERT_GT(j, 0) << "the pad plugged in after start is seen on the first frame";
    ASSERT_LE(j, 8);
    input_.beginFrame();
    // Triggers must rest at 0 as well, although the low end of their SDL range is -32768.
    for (int a = 1; a <= 10; ++a) EXPECT_EQ(input_.getAxisRaw(channel(j, "Axis", a)), 0.0f) << "axis " << a;

    pad.setAxis(Axis::RightTrigger, 32767);
    pad.setAxis(Axis::LeftX, -32768);
    pad.setAxis(Axis::LeftY, 32767);  // stick pulled down
    pad.setAxis(Axis::RightX, 32767);
    pad.setAxis(Axis::RightY, -32768);
    for (Button b : {Button::A, Button::Y, Button::Start, Button::DpadUp, Button::LeftShoulder, Button::Back})
        pad.setButton(b, true);
    input_.beginFrame();
    EXPECT_EQ(input_.getAxisRaw(channel(j, "Axis", 6)), 1.0f) << "full right trigger reads exactly 1";
    EXPECT_EQ(input_.getAxisRaw(channel(j, "Axis", 5)), 0.0f);
    // The SDL range is lopsided: -32768 / 32767 would be a little below -1, yet the channel must
    // read exactly -1.
    EXPECT_EQ(input_.getAxisRaw(channel(j, "Axis", 1)), -1.0f) << "stick left is negative";
    EXPECT_EQ(input_.getAxisRaw(channel(j, "Axis", 2)), 1.0f) << "stick down is positive";
    EXPECT_EQ(input_.getAxisRaw(channel(j, "Axis", 3)), 1.0f);
    EXPECT_EQ(input_.getAxisRaw(channel(j, "Axis", 4)), -1.0f);
    EXPECT_EQ(input_.getAxisRaw(channel(j, "Axis", 7)), 0.0f);
    EXPECT_EQ(input_.getAxisRaw(channel(j, "Axis", 8)), 1.0f) << "d-pad up";
    struct Expect {
        int button;
        bool held;
    };
    // The six true rows match the six buttons pressed above; the false rows prove that other
    // buttons stay up.
    for (const Expect& e : {Expect{16, true}, Expect{17, false}, Expect{18, false}, Expect{19, true}, Expect{9, true},
                            Expect{10, true}, Expect{5, true}, Expect{6, false}, Expect{13, true}, Expect{14, false},
                            Expect{15, false}}) {
        SCOPED_TRACE("button " + std::to_string(e.button));
        // One button is read in three ways: by button name, as an axis of 0 or 1, and by key code.
        // The key is also newly down, since the press came with this frame.
        EXPECT_EQ(input_.getButton(channel(j, "Button", e.button)), e.held);
        EXPECT_EQ(input_.getAxisRaw(channel(j, "Button", e.button)), e.held ? 1.0f : 0.0f);
        EXPECT_EQ(input_.getKeyDown(padButtonKey(j, e.button)), e.held);
    }

    // The trigger's range runs from -32768 to 32767, so 0 is its middle and reads as about 0.5.
    pad.setAxis(Axis::LeftTrigger, 0); // half way
    // 2000 of 32767 is about 0.06 of the way, which must read as exactly 0 and not as a small
    // drift.
    pad.setAxis(Axis::LeftX, 2000);    // inside the dead zone
    pad.setButton(Button::A, false);
    pad.setButton(Button::DpadUp, false);
    pad.setButton(Button::DpadLeft, true);
    input_.beginFrame();
    const float half = input_.getAxisRaw(channel(j, "Axis", 5));
    EXPECT_GT(half, 0.4f);
    EXPECT_LT(half, 0.6f);
    EXPECT_EQ(input_.getAxisRaw(channel(j, "Axis", 1)), 0.0f);
    EXPECT_EQ(input_.getAxisRaw(channel(j, "Axis", 7)), -1.0f);
    EXPECT_TRUE(input_.getButtonUp(channel(j, "Button", 16)));
    EXPECT_TRUE(input_.getButton(channel(j, "Button", 7)));
}

TEST_F(SdlPadTest, HotPlugNumbersInConnectOrderAndAReturningGuidGetsItsNumber) {
    input_.beginFrame();
    // Counts slots, empty ones included, so the next new pad gets before + 1.
    const int before = static_cast<int>(input_.getJoystickNames().size());
    auto a = std::make_unique<SdlVirtualPad>("Vexa Pad A", 0x1209, 0x0A01);
    SdlVirtualPad b("Vexa Pad B", 0x1209, 0x0B01);
    ASSERT_TRUE(a->attached() && b.attached());
    const std::string guidA = a->guid();
    ASSERT_NE(guidA, b.guid());
    input_.beginFrame();
    EXPECT_EQ(numberOf("Vexa Pad A"), before + 1);
    EXPECT_EQ(numberOf("Vexa Pad B"), before + 2);

    a.reset(); // unplugged
    input_.beginFrame();
    EXPECT_EQ(numberOf("Vexa Pad A"), 0);
    // Index before is the slot of number before + 1, since the list counts from 0.
    EXPECT_EQ(input_.getJoystickNames()[before], "") << "its slot stays, empty";
    EXPECT_EQ(numberOf("Vexa Pad B"), before + 2);

    SdlVirtualPad c("Vexa Pad C", 0x1209, 0x0C01);
    input_.beginFrame();
    EXPECT_EQ(numberOf("Vexa Pad C"), before + 3) << "a new pad does not take the slot kept for A";

    // The same name and ids give the same guid, which is what leads this pad back to its slot.
    SdlVirtualPad back("Vexa Pad A", 0x1209, 0x0A01);
    ASSERT_EQ(back.guid(), guidA);
    input_.beginFrame();
    const int j = numberOf("Vexa Pad A");
    EXPECT_EQ(j, before + 1);
    // A press after the return proves that the slot is wired to the new pad and does not just
    // carry its name.
    back.setButton(Button::B, true);
    input_.beginFrame();
    EXPECT_TRUE(input_.getButton(channel(j, "Button", 17)));

    bool listed = false;
    for (const SdlPadInfo& info : sdl_->pads())
        if (info.number == j) listed = info.guid == guidA && info.connected;
    EXPECT_TRUE(listed);
}

TEST_F(SdlPadTest, ListingShowsNumberGuidAndName) {
    SdlVirtualPad pad("Vexa Listed Pad", 0x1209, 0x0D01);
    ASSERT_TRUE(pad.attached());
    const std::string text = describePads(std::chrono::milliseconds(0));
    const std::string line = " " + pad.guid() + " Vexa Listed Pad\n";
    const size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << text;
    // Steps back from the match to the line break before it, or to the start of the text when the
    // pad is listed first. What lies between is the number: a line "3 <guid> Vexa Listed Pad"
    // gives "3".
    const size_t start = text.rfind('\n', at);
    const std::string number = text.substr(start == std::string::npos ? 0 : start + 1,
                                           at - (start == std::string::npos ? 0 : start + 1));
    // Needed beside the digit check, because all_of is true for an empty string.
    EXPECT_FALSE(number.empty());
    EXPECT_TRUE(std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) << number;
}

TEST(SdlKeyMap, KeycodesAndMouseButtons) {
    constexpr int32_t scancodeKey = 1 << 30; // SDL's mark for keys without a character
    struct Case {
        int32_t sdl;
        KeyCode key;
    };
    // The mark decides how a number is read: 98 with it is Keypad0, while plain 98 is the letter
    // b. SDL names letter keys by their lower-case character, so 'A' maps to None, as does a
    // scancode that stands for no key.
    const Case cases[] = {
        {'a', KeyCode::A},      {'p', KeyCode::P},         {'0', KeyCode::Alpha0}, {13, KeyCode::Return},
        {27, KeyCode::Escape},  {32, KeyCode::Space},      {8, KeyCode::Backspace}, {127, KeyCode::Delete},
        {'[', KeyCode::LeftBracket}, {'A', KeyCode::None},
        {scancodeKey | 82, KeyCode::UpArrow}, {scancodeKey | 81, KeyCode::DownArrow},
        {scancodeKey | 79, KeyCode::RightArrow}, {scancodeKey | 80, KeyCode::LeftArrow},
        {scancodeKey | 58, KeyCode::F1}, {scancodeKey | 225, KeyCode::LeftShift},
        {scancodeKey | 228, KeyCode::RightControl}, {scancodeKey | 88, KeyCode::KeypadEnter},
        {scancodeKey | 98, KeyCode::Keypad0}, {scancodeKey | 1000, KeyCode::None},
    };
    for (const Case& c : cases) EXPECT_EQ(keyFromSdlKeycode(c.sdl), c.key) << c.sdl;
    EXPECT_EQ(keyFromSdlMouseButton(1), KeyCode::Mouse0);
    // SDL counts left, middle, right as 1, 2, 3, while Mouse1 is the right button and Mouse2 the
    // middle one, so the last two swap.
    EXPECT_EQ(keyFromSdlMouseButton(3), KeyCode::Mouse1);
    EXPECT_EQ(keyFromSdlMouseButton(2), KeyCode::Mouse2);
    EXPECT_EQ(keyFromSdlMouseButton(0), KeyCode::None);
}

} // namespace
} // namespace vexa
