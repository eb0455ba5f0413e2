#pragma once
// Scene object names and tags that the menus, the pause menu and the touch controls look up.
#include <string_view>

namespace vexa_game {

inline constexpr std::string_view kObj_EventSystem = "EventSystem";
inline constexpr std::string_view kObj_Canvas_MainMenu = "Canvas_MainMenu";  // the scene's page switcher
inline constexpr std::string_view kObj_Canvas_MobileButtons = "Canvas_MobileButtons";
inline constexpr std::string_view kObj_PauseManager = "PauseManager";
inline constexpr std::string_view kObj_btn_Sound = "btn_Sound";            // selected when the pause menu opens
inline constexpr std::string_view kObj_btn_ResumeOnline = "btn_ResumeOnline";  // selected on the online page
inline constexpr std::string_view kObj_Mute = "Mute";                      // the sound toggle's button
inline constexpr std::string_view kObj_Check_GamepadInputs = "Check_GamepadInputs";

inline constexpr std::string_view kTag_Untagged = "Untagged";   // UI buttons a pad may press
inline constexpr std::string_view kTag_btn_Pause = "btn_Pause"; // the on-screen pause button
inline constexpr std::string_view kTag_Car = "Car";
inline constexpr std::string_view kTag_ParticleSystem = "ParticleSystem";

// The input name the event system's input module presses with.
inline constexpr std::string_view kInput_Submit = "Submit";

// Pages of a race scene's Canvas_MainMenu.
inline constexpr int kPage_Pause = 0;
inline constexpr int kPage_OnlinePause = 15;

} // namespace vexa_game
