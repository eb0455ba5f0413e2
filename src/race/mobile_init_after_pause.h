#pragma once
// Brings the touch controls back after the pause menu, if they were shown at the start.
#include "game_base.h"

namespace vexa_game {

class MobileInitAfterPause : public Component {
public:
    static void reflect(vexa::Fields<MobileInitAfterPause>& f);

    GameObject* MobileInputCanvas = nullptr;
    bool b_MobileInputActivated = false;  // the canvas was active when the scene started

    void start() override;
    void ActivateMobileInput();
};

} // namespace vexa_game
