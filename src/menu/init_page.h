#pragma once
// The first scene's one job: stay WaitDuration seconds (its title card showing), then open the
// main menu, build index 1.
#include "game_base.h"

namespace vexa_game {

class InitPage : public Component {
public:
    static void reflect(vexa::Fields<InitPage>& f);

    float WaitDuration = 2;                       // s
    bool ForcePlayerPrefsInitialization = false;  // erase the whole store at every start

    void awake() override;
    vexa::Routine F_WaitBeforeLaunchingGame();
};

} // namespace vexa_game
