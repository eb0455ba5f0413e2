#pragma once
// Page numbers of the main menu's page switcher ("Canvas_MainMenu") that code relies on; the
// scene's page order gives them.
namespace vexa_game {

inline constexpr int kMainMenuPage_Start = 0;         // the start page
inline constexpr int kMainMenuPage_AfterRace = 2;     // back from an Arcade or TimeTrial race
inline constexpr int kMainMenuPage_Loading = 10;      // while a scene loads
inline constexpr int kMainMenuPage_Championship = 11; // the championship selection

} // namespace vexa_game
