#pragma once
// The scene contract: every object name, tag and layer the game looks up or builds for others to
// find. Finders and builders take names from here, never from string literals; the engine layer
// spells none of them.
#include <string>
#include <string_view>

namespace vexa_game {

// ---- objects found by name ----

inline constexpr std::string_view kObject_Game_Manager = "Game_Manager";
inline constexpr std::string_view kObject_StartLine_lapCounter = "StartLine_lapCounter";
inline constexpr std::string_view kObject_Track_Path = "Track_Path";
inline constexpr std::string_view kObject_championshipManager = "championshipManager";
inline constexpr std::string_view kObject_Surface_Manager = "Surface_Manager";
inline constexpr std::string_view kObject_RespawnOrderList = "RespawnOrderList";
inline constexpr std::string_view kObject_Canvas_MainMenu = "Canvas_MainMenu";
inline constexpr std::string_view kObject_Canvas_MobileButtons = "Canvas_MobileButtons";
inline constexpr std::string_view kObject_ObjectsReference = "ObjectsReference";
inline constexpr std::string_view kObject_ScrollMenu_Manager = "ScrollMenu_Manager";
inline constexpr std::string_view kObject_TrackSelection = "TrackSelection";
inline constexpr std::string_view kObject_LeaderboardSystem = "LeaderboardSystem";
inline constexpr std::string_view kObject_PauseManager = "PauseManager";
inline constexpr std::string_view kObject_Result_Championship = "Result_Championship";
inline constexpr std::string_view kObject_EventSystem = "EventSystem";
inline constexpr std::string_view kObject_LanguesSystem = "LanguesSystem";
inline constexpr std::string_view kObject_btn_Sound = "btn_Sound";                // selected when the pause menu opens
inline constexpr std::string_view kObject_btn_ResumeOnline = "btn_ResumeOnline";  // selected on the online pause page
inline constexpr std::string_view kObject_Mute = "Mute";                          // the sound toggle's button
inline constexpr std::string_view kObject_Check_GamepadInputs = "Check_GamepadInputs";
// The remapping screen: its device-mode and restore-defaults buttons, and the "txt" label that
// every one of its buttons holds.
inline constexpr std::string_view kObject_Btn_Choose_Controller_J1 = "Btn_Choose_Controller_J1";
inline constexpr std::string_view kObject_Btn_Choose_Controller_J2 = "Btn_Choose_Controller_J2";
inline constexpr std::string_view kObject_Btn_DefaultValue = "Btn_DefaultValue";
inline constexpr std::string_view kObject_txt = "txt";
// A remapping row's button: "Btn_" + action word + "_J" + player (from 1).
inline std::string remapButtonName(std::string_view action, int player) {
    return "Btn_" + std::string(action) + "_J" + std::to_string(player);
}
inline constexpr std::string_view kObject_btn_Back = "btn_Back";  // a menu page's back button, pressed by Escape

// ---- scenes loaded by name ----

inline constexpr std::string_view kScene_Menu = "Menu";              // the racing menus
inline constexpr std::string_view kScene_Vexa_Lobby = "Vexa_Lobby";  // the online lobby

// "Start_Position_0" + (slot + 1): slot 0 is "Start_Position_01", slot 9 "Start_Position_010".
inline constexpr std::string_view kStartPositionPrefix = "Start_Position_0";
inline std::string startPositionName(int slot) { return std::string(kStartPositionPrefix) + std::to_string(slot + 1); }
// The lone car of a time trial starts on the fourth slot.
inline constexpr int kTimeTrialStartSlot = 3;

// "P" + player + "_Target" and its child "P" + player + "_Target_Part2", player counted from 1.
inline constexpr std::string_view kRouteTargetPrefix = "P";
inline constexpr std::string_view kRouteTargetSuffix = "_Target";
inline constexpr std::string_view kRouteTargetPart2Suffix = "_Part2";
inline std::string routeTargetName(int player) {
    return std::string(kRouteTargetPrefix) + std::to_string(player) + std::string(kRouteTargetSuffix);
}
inline std::string routeTargetPart2Name(int player) {
    return routeTargetName(player) + std::string(kRouteTargetPart2Suffix);
}

// ---- tags ----

inline constexpr std::string_view kTag_Car = "Car";
inline constexpr std::string_view kTag_Checkpoint = "Checkpoint";
inline constexpr std::string_view kTag_RespawnZone = "RespawnZone";
inline constexpr std::string_view kTag_Wall = "Wall";
inline constexpr std::string_view kTag_TriggerAI = "TriggerAI";
inline constexpr std::string_view kTag_TriggerStart = "TriggerStart";
inline constexpr std::string_view kTag_Nitro1 = "Nitro1";
inline constexpr std::string_view kTag_Nitro2 = "Nitro2";
inline constexpr std::string_view kTag_Timer_Text = "Timer_Text";
inline constexpr std::string_view kTag_CarCamera = "CarCamera";
inline constexpr std::string_view kTag_ParticleSystem = "ParticleSystem";
inline constexpr std::string_view kTag_CameraMainMenu = "CameraMainMenu";  // only menu scenes have it
inline constexpr std::string_view kTag_btn_Pause = "btn_Pause";  // the on-screen pause button
inline constexpr std::string_view kTag_btnRemapInput = "btnRemapInput";                  // remapping rows
inline constexpr std::string_view kTag_btnNavigationInputMenu = "btnNavigationInputMenu";  // the screen's other buttons
// Ground surfaces: the grip table's rows name them.
inline constexpr std::string_view kTag_Asphalt = "Asphalt";
inline constexpr std::string_view kTag_Grass = "Grass";
inline constexpr std::string_view kTag_Kerb = "Kerb";

// ---- layers: names and numbers; assets/data/layers.json holds the same for the content tools ----

inline constexpr std::string_view kLayerName_Car = "Car";
inline constexpr int kLayer_Car = 8;  // every part of a car
inline constexpr std::string_view kLayerName_CarSelection = "CarSelection";
inline constexpr int kLayer_CarSelection = 9;  // the cars shown by the selection page
inline constexpr std::string_view kLayerName_Wall = "Wall";
inline constexpr int kLayer_Wall = 16;  // every object tagged "Wall"

// ---- scenes the career loader asks for: "Lobby", or a family followed by a track number ----

inline constexpr std::string_view kScene_Lobby = "Lobby";
inline constexpr std::string_view kSceneFamily_Career = "Career";
inline constexpr std::string_view kSceneFamily_Royal = "Royal";
inline constexpr std::string_view kSceneFamily_Special = "Special";
inline constexpr std::string_view kSceneFamily_Mod1 = "Mod1";
inline constexpr std::string_view kSceneFamily_Mod2 = "Mod2";
inline constexpr std::string_view kSceneFamily_Mod3 = "Mod3";

// Gives the engine's layer table the game's layer names (process-wide; again is harmless).
void nameGameLayers();

} // namespace vexa_game
