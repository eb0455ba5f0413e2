// Default bindings: the built-in table, the defaults asset, the presence test and loading.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "input/default_bindings.h"
#include "input/input_components.h"
#include "platform/assets/asset_store.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"

namespace vexa_game {
namespace {

// The expected built-in value for a slot. Players count from 1 but the table from 0, and its
// second index is 0 for keyboard and 1 for pad: player 2, pad, slot 5 reads [1][1][5],
// "Joystick2Button19". The tests compare this with what the writing functions put into the
// preferences and into the optional in-memory table.
std::string builtIn(const BindingSlot& b) {
    const size_t d = b.device == kDevice_Pad ? 1 : 0;
    return std::string(kBuiltInBindings[static_cast<size_t>(b.player - 1)][d][static_cast<size_t>(b.slot)]);
}

// An asset whose every slot names itself, e.g. "2Pad5".
std::shared_ptr<DefaultInputsValues> markedAsset(size_t players = 2, size_t slots = 9) {
    // Smaller sizes make an asset that lacks players or slots. The markers are not real key names;
    // they show which slot a stored value came from.
    auto asset = std::make_shared<DefaultInputsValues>();
    asset->ListOfInputs.resize(players);
    for (size_t p = 0; p < players; ++p) {
        asset->ListOfInputs[p].Desktop.resize(slots);
        asset->ListOfInputs[p].Gamepad.resize(slots);
        for (size_t s = 0; s < slots; ++s) {
            asset->ListOfInputs[p].Desktop[s] = std::to_string(p + 1) + "Desktop" + std::to_string(s);
            asset->ListOfInputs[p].Gamepad[s] = std::to_string(p + 1) + "Pad" + std::to_string(s);
        }
    }
    return asset;
}

TEST(DefaultBindings, WriteOrderIsPadThenKeyboardPerPlayer) {
    const auto& order = bindingWriteOrder();
    std::vector<std::string> keys;
    for (const auto& b : order) keys.push_back(bindingKey(b.player, b.device, b.slot));
    // Two players, two devices and nine actions make 36 keys.
    ASSERT_EQ(keys.size(), 36u);
    EXPECT_EQ(keys[0], "PP_1_Pad_Left");
    EXPECT_EQ(keys[8], "PP_1_Pad_Pause");
    EXPECT_EQ(keys[9], "PP_1_Desktop_Left");
    EXPECT_EQ(keys[17], "PP_1_Desktop_Pause");
    EXPECT_EQ(keys[18], "PP_2_Pad_Left");
    // Player 2 starts at 18 and each device block is nine long, so the keyboard block starts at 18
    // + 9 = 27.
    EXPECT_EQ(keys[27], "PP_2_Desktop_Left");
    EXPECT_EQ(keys[35], "PP_2_Desktop_Pause");
    const char* actions[] = {"Left", "Right", "Acceleration", "Break", "Other", "Respawn", "Validate", "Back", "Pause"};
    // The same nine actions repeat in every block, so i % 9 picks the expected one; the leading
    // underscore makes the whole action name match.
    for (size_t i = 0; i < 36; ++i) EXPECT_TRUE(keys[i].ends_with(std::string("_") + actions[i % 9])) << keys[i];
}

TEST(DefaultBindings, BuiltInTableOnAnEmptyStore) {
    PrefStore prefs;
    EXPECT_FALSE(bindingsPresent(prefs));
    BindingTable table(2);
    writeBuiltInBindings(prefs, &table);
    EXPECT_TRUE(bindingsPresent(prefs));
    // Unbound slots are stored too, as empty strings, so the count is the full 36.
    EXPECT_EQ(prefs.entries().size(), 36u);
    int empty = 0;
    for (const auto& b : bindingWriteOrder()) {
        const std::string key = bindingKey(b.player, b.device, b.slot);
        // The fallback "absent" tells a key that was never written from one stored as empty.
        EXPECT_EQ(prefs.getString(key, "absent"), builtIn(b)) << key;
        empty += builtIn(b).empty();
        const auto& list = b.device == kDevice_Pad ? table[static_cast<size_t>(b.player - 1)].Gamepad
                                                    : table[static_cast<size_t>(b.player - 1)].Desktop;
        EXPECT_EQ(list[static_cast<size_t>(b.slot)], builtIn(b)) << key;
    }
    // Other is empty for two players on two devices, which makes 4; three more keyboard actions
    // for two players make 6.
    EXPECT_EQ(empty, 10) << "Other everywhere and keyboard Validate, Back, Pause of both players";
    // Spot checks against the table players see in the manual.
    const std::pair<const char*, const char*> expected[] = {
        {"PP_1_Desktop_Left", "LeftArrow"},       {"PP_1_Desktop_Respawn", "H"},
        {"PP_1_Pad_Left", "Joystick1Axis1"},      {"PP_1_Pad_Right", "Joystick1Axis1"},
        {"PP_1_Pad_Acceleration", "Joystick1Axis6"}, {"PP_1_Pad_Break", "Joystick1Axis5"},
        {"PP_1_Pad_Pause", "Joystick1Button9"},   {"PP_2_Desktop_Left", "S"},
        {"PP_2_Desktop_Right", "F"},              {"PP_2_Desktop_Acceleration", "E"},
        {"PP_2_Desktop_Break", "D"},              {"PP_2_Desktop_Respawn", "C"},
        {"PP_2_Pad_Left", "Joystick2Axis1"},      {"PP_2_Pad_Validate", "Joystick2Button16"},
        {"PP_2_Pad_Back", "Joystick2Button17"},   {"PP_2_Pad_Respawn", "Joystick2Button19"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(prefs.getString(key), value) << key;
}

// The asset here has a value in every slot, so an empty result shows that the writer left that
// value out on purpose.
TEST(DefaultBindings, AssetSlotsExceptTheAlwaysEmptyOnes) {
    PrefStore prefs;
    BindingTable table(2);
    writeDefaultBindings(prefs, markedAsset().get(), &table);
    for (const auto& b : bindingWriteOrder()) {
        const std::string key = bindingKey(b.player, b.device, b.slot);
        // Slot 4 is Other, and 6 to 8 are Validate, Back and Pause. The asset's "1Desktop6" must
        // therefore be stored as "", while "1Pad6" is kept.
        const bool alwaysEmpty = b.device == kDevice_Pad ? b.slot == 4 : (b.slot == 4 || b.slot >= 6);
        const std::string want =
            alwaysEmpty ? "" : std::to_string(b.player) + std::string(b.device) + std::to_string(b.slot);
        EXPECT_EQ(prefs.getString(key, "absent"), want) << key;
    }
    // The in-memory table must follow the same rule as the store: Pause is kept for the pad and
    // emptied for the keyboard.
    EXPECT_EQ(table[1].Gamepad[8], "2Pad8");
    EXPECT_EQ(table[1].Desktop[8], "");
}

TEST(DefaultBindings, AShortAssetKeepsTheBuiltInValuesForWhatItLacks) {
    PrefStore prefs;
    // Player 1 has slots 0 to 2 and player 2 is missing altogether.
    auto asset = markedAsset(1, 3);
    asset->assetName = "data/short.json";
    std::vector<std::string> problems;
    // The table is optional; with nullptr the bindings go to the preferences alone.
    writeAssetBindings(prefs, *asset, nullptr, [&](const std::string& m) { problems.push_back(m); });
    EXPECT_EQ(prefs.getString("PP_1_Pad_Left"), "1Pad0");
    // Break is slot 3, the first one the asset lacks, so the built-in value is used. Player 2
    // falls back completely.
    EXPECT_EQ(prefs.getString("PP_1_Pad_Break"), "Joystick1Axis5");
    EXPECT_EQ(prefs.getString("PP_2_Desktop_Left"), "S");
    EXPECT_EQ(prefs.entries().size(), 36u);
    // One message covers the whole asset, however many slots are missing, and it names the asset.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("data/short.json"), std::string::npos) << problems[0];
}

// One key stands for the whole set, so bindings stored for player 2 alone still read as not
// present.
TEST(DefaultBindings, PresenceLooksAtPlayerOnesKeyboardLeftOnly) {
    PrefStore prefs;
    prefs.setString("PP_2_Desktop_Left", "S");
    EXPECT_FALSE(bindingsPresent(prefs));
    // Presence is about the key existing, not about its value.
    prefs.setString("PP_1_Desktop_Left", "");
    EXPECT_TRUE(bindingsPresent(prefs)) << "an unbound left still counts";
}

TEST(DefaultBindings, LoadingFillsEverySlotFromItsOwnKey) {
    PrefStore prefs;
    writeBuiltInBindings(prefs);
    prefs.setString("PP_2_Pad_Respawn", "Joystick2Button3");
    // Together with the changed pad key this leaves one custom value and one missing key among the
    // built-in ones.
    prefs.deleteKey("PP_1_Desktop_Respawn");
    BindingTable table(2);
    for (auto& p : table) {
        // Every slot starts with a wrong value, so any slot that loading passes over, including
        // the one without a key, is found below.
        p.Desktop.assign(9, "stale");
        p.Gamepad.assign(9, "stale");
    }
    loadBindings(prefs, table);
    for (const auto& b : bindingWriteOrder()) {
        const auto& list = b.device == kDevice_Pad ? table[static_cast<size_t>(b.player - 1)].Gamepad
                                                    : table[static_cast<size_t>(b.player - 1)].Desktop;
        EXPECT_EQ(list[static_cast<size_t>(b.slot)], prefs.getString(bindingKey(b.player, b.device, b.slot)));
    }
    EXPECT_EQ(table[1].Gamepad[5], "Joystick2Button3");
    EXPECT_EQ(table[0].Desktop[5], "") << "a missing key reads as unbound";
}

TEST(DefaultBindings, TheShippedAssetMatchesTheBuiltInTable) {
    registerInputComponents();
    Engine e;
    AssetStore& assets = e.addModule(std::make_unique<AssetStore>(std::string(VEXA_SOURCE_DIR) + "/assets"));
    auto asset = assets.loadAsset<DefaultInputsValues>("data/default_inputs_values.json");
    // Checked before the comparison, because a missing player would be filled from the built-in
    // table and the two stores would still agree.
    ASSERT_EQ(asset->ListOfInputs.size(), 2u);
    // Two separate stores, so neither writer can cover up what the other left out.
    PrefStore fromAsset, fromTable;
    writeAssetBindings(fromAsset, *asset);
    writeBuiltInBindings(fromTable);
    for (const auto& b : bindingWriteOrder()) {
        const std::string key = bindingKey(b.player, b.device, b.slot);
        EXPECT_EQ(fromAsset.getString(key), fromTable.getString(key)) << key;
    }
}

} // namespace
} // namespace vexa_game
