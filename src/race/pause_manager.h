#pragma once
// The race-wide pause ("PauseManager"): flips the pause flag of every part of the race.
#include "game_base.h"

namespace vexa_game {

class PauseManager : public Component {
public:
    static void reflect(vexa::Fields<PauseManager>& f);

    // A second call resumes.
    void PauseGame();
};

} // namespace vexa_game
