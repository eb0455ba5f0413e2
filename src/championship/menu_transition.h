#pragma once
// A "press any key" page between the championship screens and the next race: after half a second
// the first key, mouse or pad button held shows the next page and starts loading a track. On the
// main menu it loads the chosen championship's first track; in a race scene the next track or,
// after the restart button, the championship again from its first track.
#include "game_base.h"

namespace vexa {
class CanvasGroup;
}

namespace vexa_game {

class Menu_Manager;
class v2_Championship;

class MenuTransition : public Component {
public:
    static void reflect(vexa::Fields<MenuTransition>& f);

    static constexpr float kWaitBeforeKeys = 0.5f;  // s

    v2_Championship* objChampionship = nullptr;
    Menu_Manager* canvasMainMenu = nullptr;
    vexa::CanvasGroup* canvasGroup = nullptr;  // the page shown at the key press
    bool b_isLoadingTrack = false;
    bool b_isMainMenu = true;
    bool b_WaitBeforeAllowsKey = false;
    bool b_Once = false;
    int whichButtonIsPressed = 0;  // race scene: 0 next track, 1 restart the championship

    void update() override;

    void Vexa_Change_whichButtonIsPressed(int value) { whichButtonIsPressed = value; }
    void Vexa_RestartChampionship();
    void Vexa_LoadNextChampionshipTrack();

    vexa::Routine Vexa_Wait();
    vexa::Routine Vexa_I_LoadNewTrackChampionship_MainMenu();
    vexa::Routine Vexa_I_LoadNewTrackChampionship_Track();

private:
    void showNextPage();
};

} // namespace vexa_game
