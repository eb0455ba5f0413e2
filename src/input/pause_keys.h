#pragma once
// The pause keys of a race: Escape, P, or either player's stored pad Pause
// button toggles the race-wide pause on the scene's "PauseManager". A display
// object, when given, is shown while the race manager is paused, whichever
// control paused it.
#include "game_base.h"

namespace vexa_game {

class PauseKeys : public Component {
public:
    static void reflect(vexa::Fields<PauseKeys>& f);

    bool b_Escape = true; // Escape pauses too (the stored bindings and P always do)
    GameObject* obj_PauseDisplay = nullptr;

    void update() override;
    // A pause key went down this frame.
    bool pausePressed() const;
};

} // namespace vexa_game
