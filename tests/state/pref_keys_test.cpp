// Composed preference keys are spelled exactly as stored stores expect them.
#include <gtest/gtest.h>

#include "state/pref_keys.h"

namespace vexa_game {
namespace {

// Pins the spelling of the preference keys and the values used when a key is absent. The expected
// strings are written out in full, not built from the header's constants, so a changed constant
// fails here instead of silently losing touch with values already stored.
TEST(PrefKeys, ComposedKeys) {
    // A pad binding's number becomes a name, 8 giving Pause and 3 giving Break, while the desktop
    // name goes in as passed. Career levels 0 and 7 have no key and give an empty string.
    const std::pair<std::string, const char*> cases[] = {
        {carLastSelectionKey(0), "Player_0_CarLastSelection"},
        {carLastSelectionKey(3), "Player_3_CarLastSelection"},
        {bindingKey(1, kDevice_Desktop, "Left"), "PP_1_Desktop_Left"},
        {bindingKey(2, kDevice_Pad, 8), "PP_2_Pad_Pause"},
        {bindingKey(1, kDevice_Pad, 3), "PP_1_Pad_Break"},
        {lockKey("Track03"), "Track03_Lock"},
        {leadKey("Career12"), "Career12_Lead"},
        {nitroStockKey(2), "Market_My_Nitro2"},
        {std::string(careerLevelKey(2)), "Player_RoyalLevel"},
        {std::string(careerLevelKey(6)), "Player_C_Mod3"},
        {std::string(careerLevelKey(7)), ""},
        {std::string(careerLevelKey(0)), ""},
        {std::string(kBindingsPresentKey), "PP_1_Desktop_Left"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(PrefKeys, AbsentValueDefaults) {
    EXPECT_EQ(kLng_Default, "tr");
    EXPECT_EQ(kGr_Default, 1);
    EXPECT_FLOAT_EQ(kClik_volume_Default, 0.4f);
    EXPECT_FLOAT_EQ(kMusic_volume_Default, 0.3f);
    EXPECT_EQ(kMission_Gold_Default, 5);
    EXPECT_EQ(kMission_Money_Win_Default, 50);
    EXPECT_EQ(kMarket_My_Car_List_Default, "0");
    EXPECT_EQ(kWhich_GameMode_Default, "");
}

} // namespace
} // namespace vexa_game
