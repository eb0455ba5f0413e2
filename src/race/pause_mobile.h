#pragma once
// The on-screen pause button of touch play.
#include "game_base.h"

namespace vexa_game {

class Menu_Manager;

class PauseMobile : public Component {
public:
    static void reflect(vexa::Fields<PauseMobile>& f);

    Menu_Manager* canvas_MainMenu = nullptr;
    vexa::Ref<GameObject> eventSystem;  // found by the name "EventSystem"

    void DisplayUIPauseMenu();
};

} // namespace vexa_game
