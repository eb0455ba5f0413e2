#pragma once
// The main menu's holder of references ("ObjectsReference") that other menu components look up.
#include "game_base.h"

namespace vexa_game {

class objRef_MainMenu : public Component {
public:
    static void reflect(vexa::Fields<objRef_MainMenu>& f);

    GameObject* carSelection_J4Plus = nullptr;  // the combined panel for more than four cars
    GameObject* J4Plus_J2_Camera3D = nullptr;   // slot 1's 3D view inside it
    bool showOnlyP1andP2 = false;                // the combined panel shows only the human slots
    bool showMoreThan4Cars = true;               // use the combined panel
};

} // namespace vexa_game
