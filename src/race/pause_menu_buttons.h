#pragma once
// The pause menu's own buttons: back to the race, the same race again, or the main menu.
#include "game_base.h"

namespace vexa_game {

class Menu_Manager;

class PauseMenuButtons : public Component {
public:
    static void reflect(vexa::Fields<PauseMenuButtons>& f);

    Menu_Manager* canvas_MainMenu = nullptr;  // the race scene's page switcher
    int racePage = 5;                         // the page shown while racing

    // Ends the race-wide pause, shows the racing page and clears the selection, so the pause keys
    // work again.
    void Resume();
    // Shows the racing page and clears the selection without touching the pause (the online page).
    void Close();
    // Loads the race scene again.
    void Restart();
    // Loads the main menu ("Menu"), or the first scene where the build has none.
    void MainMenu();
};

} // namespace vexa_game
