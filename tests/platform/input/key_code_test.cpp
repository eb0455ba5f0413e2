/*
 * Pins the numbers and names of the key codes, which must lead back to each other in both
 * directions. A name that fits no key gives None, and a number without a key gives an empty name.
 * allKeyCodes must hold each named code once, in ascending order, and padButtonKey must agree with
 * the names built from pad and button numbers. Together the tests guard the values that stored
 * bindings would depend on.
 */
#include "platform/input/key_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace vexa {
namespace {

TEST(KeyCode, NamesAndCodesThatBindingsRelyOn) {
    struct Case {
        std::string_view name;
        int code;
    };
    // Letters have upper-case names but the codes of lower-case ASCII, so "A" is 97. Pad buttons
    // come in blocks of 20 from 330, the first for any pad and then one for each pad: code = 330 +
    // 20 * pad + button, so pad 8 button 19 is 330 + 160 + 19 = 509.
    const Case cases[] = {
        {"None", 0},        {"Backspace", 8},   {"Tab", 9},           {"Return", 13},        {"Escape", 27},
        {"Space", 32},      {"Alpha0", 48},     {"Alpha9", 57},       {"A", 97},             {"C", 99},
        {"D", 100},         {"E", 101},         {"F", 102},           {"H", 104},            {"P", 112},
        {"S", 115},         {"Z", 122},         {"Delete", 127},      {"Keypad0", 256},      {"UpArrow", 273},
        {"DownArrow", 274}, {"RightArrow", 275}, {"LeftArrow", 276},  {"F1", 282},           {"F15", 296},
        {"RightShift", 303}, {"LeftShift", 304}, {"RightControl", 305}, {"LeftControl", 306}, {"RightAlt", 307},
        {"LeftAlt", 308},   {"Mouse0", 323},    {"Mouse6", 329},      {"JoystickButton0", 330},
        {"JoystickButton19", 349}, {"Joystick1Button0", 350}, {"Joystick1Button16", 366},
        {"Joystick1Button19", 369}, {"Joystick2Button0", 370}, {"Joystick2Button9", 379},
        {"Joystick8Button19", 509},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(toInt(keyFromName(c.name)), c.code);
        EXPECT_EQ(keyName(static_cast<KeyCode>(c.code)), c.name);
    }
    EXPECT_EQ(KeyCode::P, keyFromName("P"));
    // By the same formula: 330 + 20 * 2 + 17 = 387.
    EXPECT_EQ(toInt(KeyCode::Joystick2Button17), 387);
}

TEST(KeyCode, UnknownNamesGiveNoKey) {
    // Case, spelling and spaces must match exactly, pad 9 and button 20 are out of range, and axis
    // or menu channels are not keys.
    for (std::string_view name : {"", "p", "Retrun", "LeftArow", " P", "P ", "Joystick9Button0", "Joystick1Button20",
                                  "Joystick1Axis1", "Mouse7", "Horizontal"}) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(keyFromName(name), KeyCode::None);
    }
    EXPECT_EQ(keyName(static_cast<KeyCode>(65)), ""); // capitals are not codes of their own
    EXPECT_EQ(keyName(static_cast<KeyCode>(-1)), "");
    // The limit itself is already outside the range.
    EXPECT_EQ(keyName(static_cast<KeyCode>(kKeyCodeLimit)), "");
}

TEST(KeyCode, ScanOrderIsAscendingAndNamesAreUniqueAndRoundTrip) {
    const auto& keys = allKeyCodes();
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front(), KeyCode::None);
    std::set<std::string_view> names;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            // Strictly less, which rules out duplicates and gives the order that the binary search
            // below relies on.
            EXPECT_LT(toInt(keys[i - 1]), toInt(keys[i]));
        }
        const std::string_view name = keyName(keys[i]);
        EXPECT_FALSE(name.empty()) << toInt(keys[i]);
        // insert reports false in second when the name was there already.
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
        EXPECT_EQ(keyFromName(name), keys[i]);
    }
    for (int code = 0; code < kKeyCodeLimit; ++code) { // no key is missing from the scan
        // A code without a name is a gap in the numbering, not a key.
        if (keyName(static_cast<KeyCode>(code)).empty()) continue;
        EXPECT_TRUE(std::binary_search(keys.begin(), keys.end(), static_cast<KeyCode>(code),
                                       [](KeyCode a, KeyCode b) { return toInt(a) < toInt(b); }));
    }
}

TEST(KeyCode, MouseAndPadButtonNamesFollowTheirPattern) {
    for (int m = 0; m <= 6; ++m) {
        // The seven mouse keys must have consecutive codes for this sum to work.
        const std::string_view name = keyName(static_cast<KeyCode>(toInt(KeyCode::Mouse0) + m));
        EXPECT_NE(name.find("Mouse"), std::string_view::npos) << name;
    }
    for (int pad = 1; pad <= 8; ++pad) {
        for (int b = 0; b < 20; ++b) {
            const std::string expected = "Joystick" + std::to_string(pad) + "Button" + std::to_string(b);
            const KeyCode key = padButtonKey(pad, b);
            EXPECT_EQ(keyName(key), expected);
            EXPECT_EQ(keyFromName(expected), key);
        }
    }
    // Only mouse keys say "Mouse", only pad buttons say "Button" (the remapping screen tells them apart so).
    for (KeyCode key : allKeyCodes()) {
        const std::string_view name = keyName(key);
        const int code = toInt(key);
        // Comparing two truth values checks both directions: every mouse key has the word, and no
        // other key does.
        EXPECT_EQ(name.find("Mouse") != std::string_view::npos, code >= 323 && code <= 329) << name;
        const bool padButton = name.find("Joystick") != std::string_view::npos &&
                               name.find("Button") != std::string_view::npos;
        EXPECT_EQ(name.find("Button") != std::string_view::npos, padButton) << name;
        // Pad buttons take up the top of the range, so a new key of another kind with a code of
        // 330 or more would fail here.
        EXPECT_EQ(padButton, code >= 330) << name;
    }
    // Pad 0 stands for any pad. Beyond pad 8 or button 19 the result is None, not a key of the
    // neighbouring block.
    EXPECT_EQ(padButtonKey(0, 3), KeyCode::JoystickButton3);
    EXPECT_EQ(padButtonKey(9, 0), KeyCode::None);
    EXPECT_EQ(padButtonKey(1, 20), KeyCode::None);
}

} // namespace
} // namespace vexa
