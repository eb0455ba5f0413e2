#pragma once
// Every preference key the game reads or writes, with the value a reader assumes when the key is
// absent. Readers and writers take names and defaults from here, never from string literals.
#include <array>
#include <string>
#include <string_view>

namespace vexa_game {

// ---- race settings (menus write them, the race scene reads them) ----

inline constexpr std::string_view kWhich_GameMode = "Which_GameMode"; // string
inline constexpr std::string_view kWhich_GameMode_Default = "";
inline constexpr std::string_view kGameMode_Arcade = "Arcade";
inline constexpr std::string_view kGameMode_TimeTrial = "TimeTrial";
inline constexpr std::string_view kGameMode_Championship = "Championship";
inline constexpr std::string_view kGameMode_OnlineMultiPlayer = "OnlineMultiPlayer";

inline constexpr std::string_view kHowManyPlayers = "HowManyPlayers"; // int, 1 or 2
inline constexpr int kHowManyPlayers_Default = 0;

inline constexpr std::string_view kDifficultyChoise = "DifficultyChoise"; // int: 0 Easy, 1 Medium, 2 Expert
inline constexpr int kDifficultyChoise_Default = 0;

// int: index of the car chosen for roster slot n (0 to 3) in that slot's car list.
inline std::string carLastSelectionKey(int n) { return "Player_" + std::to_string(n) + "_CarLastSelection"; }
inline constexpr int kCarLastSelection_Default = 0;
// "Player_" + slot + "_Car": the template name of the car last shown for the slot (string).
inline std::string carNameKey(int n) { return "Player_" + std::to_string(n) + "_Car"; }

inline constexpr std::string_view kWeAreOnTrack = "WeAreOnTrack"; // int, 1 when the menu is entered from a race
inline constexpr int kWeAreOnTrack_Default = 0;

// ---- bindings: "PP_" + player + "_" + device + "_" + action, strings, "" = unbound ----

inline constexpr std::string_view kDevice_Desktop = "Desktop";
inline constexpr std::string_view kDevice_Pad = "Pad";
inline constexpr int kBindingActionCount = 9;
// Action words by slot; the order is fixed and part of every binding list.
inline constexpr std::array<std::string_view, kBindingActionCount> kBindingActions = {
    "Left", "Right", "Acceleration", "Break", "Other", "Respawn", "Validate", "Back", "Pause"};
inline constexpr std::string_view kAction_Left = kBindingActions[0];
inline constexpr std::string_view kAction_Right = kBindingActions[1];
inline constexpr std::string_view kAction_Acceleration = kBindingActions[2];
inline constexpr std::string_view kAction_Break = kBindingActions[3];
inline constexpr std::string_view kAction_Other = kBindingActions[4];
inline constexpr std::string_view kAction_Respawn = kBindingActions[5];
inline constexpr std::string_view kAction_Validate = kBindingActions[6];
inline constexpr std::string_view kAction_Back = kBindingActions[7];
inline constexpr std::string_view kAction_Pause = kBindingActions[8];
inline constexpr std::string_view kBinding_Default = "";

inline std::string bindingKey(int player, std::string_view device, std::string_view action) {
    std::string key = "PP_" + std::to_string(player) + "_";
    key += device;
    key += "_";
    key += action;
    return key;
}
// Same key by action slot 0..8.
inline std::string bindingKey(int player, std::string_view device, int slot) {
    return bindingKey(player, device, kBindingActions.at(static_cast<std::size_t>(slot)));
}
// Its existence marks that all 36 bindings have been written.
inline constexpr std::string_view kBindingsPresentKey = "PP_1_Desktop_Left";

// ---- tracks, championships and best times ----

// string: "Unlocked" when the track may be raced in Arcade and TimeTrial; absent = locked.
inline std::string lockKey(std::string_view sceneName) { return std::string(sceneName) + "_Lock"; }
inline constexpr std::string_view kLock_Unlocked = "Unlocked";
inline constexpr std::string_view kLock_Default = "";

inline constexpr std::string_view kLastTableLoaded = "LastTableLoaded"; // int; absent = first start of the track menu
inline constexpr int kLastTableLoaded_Default = 0;

// string: the best-times table of a track.
inline std::string leadKey(std::string_view sceneName) { return std::string(sceneName) + "_Lead"; }
inline constexpr std::string_view kLead_Default = "";

inline constexpr std::string_view kCurrentScore = "CurrentScore"; // int, player 1's last finishing time in ms
inline constexpr int kCurrentScore_Default = 0;

inline constexpr std::string_view kLastTimeTrialPlayer = "LastTimeTrialPlayer"; // string; absent = none yet
inline constexpr std::string_view kLastTimeTrialPlayer_Default = "";

// string: unlock flag of every championship; absent = rebuilt from the definitions. The spelling is the key's.
inline constexpr std::string_view kChamionnshipState = "chamionnshipState";
inline constexpr std::string_view kChamionnshipState_Default = "";

// ---- career ----

inline constexpr std::string_view kPlayer_name = "Player_name"; // string; its existence marks a profile
inline constexpr std::string_view kPlayer_name_Default = "";
inline constexpr std::string_view kPlayer_gender = "Player_gender"; // string: "E" male, "K" female
inline constexpr std::string_view kPlayer_gender_Default = "";

inline constexpr std::string_view kLvl = "lvl"; // int, experience points
inline constexpr int kLvl_Default = 0;
inline constexpr std::string_view kPlayer_money = "Player_money";
inline constexpr int kPlayer_money_Default = 0;
inline constexpr std::string_view kPlayer_gold = "Player_gold";
inline constexpr int kPlayer_gold_Default = 0;

inline constexpr std::string_view kPlayer_CarearLevel = "Player_CarearLevel";
inline constexpr std::string_view kPlayer_RoyalLevel = "Player_RoyalLevel";
inline constexpr std::string_view kPlayer_SpecialLevel = "Player_SpecialLevel";
inline constexpr std::string_view kPlayer_C_Mod1 = "Player_C_Mod1";
inline constexpr std::string_view kPlayer_C_Mod2 = "Player_C_Mod2";
inline constexpr std::string_view kPlayer_C_Mod3 = "Player_C_Mod3";
inline constexpr int kCareerLevel_Default = 0;
// Level key of career mode 1..6; empty for any other mode.
inline std::string_view careerLevelKey(int mod) {
    constexpr std::array<std::string_view, 6> keys = {kPlayer_CarearLevel, kPlayer_RoyalLevel, kPlayer_SpecialLevel,
                                                      kPlayer_C_Mod1,      kPlayer_C_Mod2,     kPlayer_C_Mod3};
    return mod >= 1 && mod <= 6 ? keys[static_cast<std::size_t>(mod - 1)] : std::string_view{};
}

inline constexpr std::string_view kPlayer_All_Win = "Player_All_Win"; // int, races won
inline constexpr int kPlayer_All_Win_Default = 0;
inline constexpr std::string_view kPlayer_All_lap = "Player_All_lap"; // int, podium finishes
inline constexpr int kPlayer_All_lap_Default = 0;

inline constexpr std::string_view kMission_Gold = "Mission_Gold";
inline constexpr int kMission_Gold_Default = 5;
inline constexpr std::string_view kMission_Gold_Win = "Mission_Gold_Win";
inline constexpr int kMission_Gold_Win_Default = 1;
inline constexpr std::string_view kMission_Money = "Mission_Money";
inline constexpr int kMission_Money_Default = 15;
inline constexpr std::string_view kMission_Money_Win = "Mission_Money_Win";
inline constexpr int kMission_Money_Win_Default = 50;
inline constexpr std::string_view kMission_Key = "Mission_Key";
inline constexpr int kMission_Key_Default = 15;

inline constexpr std::string_view kMarket_My_key = "Market_My_key"; // int, keys owned
inline constexpr int kMarket_My_key_Default = 0;
// int: nitro boosts owned of kind n (1 to 3).
inline std::string nitroStockKey(int n) { return "Market_My_Nitro" + std::to_string(n); }
inline constexpr int kMarket_My_Nitro_Default = 0;
inline constexpr std::string_view kMarket_My_Car_List = "Market_My_Car_List"; // string: owned car indices joined by "-"
inline constexpr std::string_view kMarket_My_Car_List_Default = "0";

// ---- interface settings ----

inline constexpr std::string_view kLng = "lng"; // string: "tr", "en", "de" or "kr"
inline constexpr std::string_view kLng_Default = "tr";
inline constexpr std::string_view kGr = "Gr"; // int, graphics quality 1 to 3
inline constexpr int kGr_Default = 1;
inline constexpr std::string_view kClik_volume = "Clik_volume";
inline constexpr float kClik_volume_Default = 0.4f;
inline constexpr std::string_view kMusic_volume = "Music_volume";
inline constexpr float kMusic_volume_Default = 0.3f;
inline constexpr std::string_view kGlobalVolume = "GlobalVolume"; // float; written as 1 when first read
inline constexpr float kGlobalVolume_Default = 1.f;

} // namespace vexa_game
