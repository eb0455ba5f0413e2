/*
 * Checks parseInputChannel from both sides: names built from a pad and a control number must give
 * those numbers back, and near misses must give no channel. Pads run from 1 to 8, axes from 1 to
 * 10 and buttons from 0 to 19.
 */
#include "platform/input/input_channel.h"

#include <gtest/gtest.h>

#include <string>

namespace vexa {
namespace {

using Kind = InputChannel::Kind;

TEST(InputChannel, ParsesEveryPadChannelAndTheMenuChannels) {
    for (int pad = 1; pad <= 8; ++pad) {
        for (int a = 1; a <= 10; ++a) {
            const auto c = parseInputChannel("Joystick" + std::to_string(pad) + "Axis" + std::to_string(a));
            // Stops the test on an empty result, which the next check would dereference.
            ASSERT_TRUE(c);
            EXPECT_EQ(*c, (InputChannel{Kind::PadAxis, pad, a}));
        }
        for (int b = 0; b < 20; ++b) {
            const auto c = parseInputChannel("Joystick" + std::to_string(pad) + "Button" + std::to_string(b));
            ASSERT_TRUE(c);
            EXPECT_EQ(*c, (InputChannel{Kind::PadButton, pad, b}));
        }
    }
    EXPECT_EQ(parseInputChannel("Horizontal")->kind, Kind::Horizontal);
    EXPECT_EQ(parseInputChannel("Vertical")->kind, Kind::Vertical);
    EXPECT_EQ(parseInputChannel("Submit")->kind, Kind::Submit);
    EXPECT_EQ(parseInputChannel("Cancel")->kind, Kind::Cancel);
}

TEST(InputChannel, RejectsNamesThatAreNoChannel) {
    // Near misses for each rule: exact case, both numbers present, numbers in range, no leading
    // zero, no sign, and nothing after the number, not even a space.
    for (std::string_view name :
         {"", "Jump", "horizontal", "Joystick", "Joystick1", "Joystick1Axis", "Joystick1Axis0", "Joystick1Axis11",
          "Joystick0Axis1", "Joystick9Axis1", "Joystick01Axis1", "Joystick1Axis01", "Joystick1Button20",
          "Joystick1Button-1", "Joystick1Axis1 ", "JoystickAxis1", "JoystickButton0", "Joystick1Trigger"}) {
        SCOPED_TRACE(std::string(name));
        EXPECT_FALSE(parseInputChannel(name));
    }
}

} // namespace
} // namespace vexa
