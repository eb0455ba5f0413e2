#pragma once
// Makes every car read its bindings again when the player leaves the input menu, so new bindings
// count at once.
#include "game_base.h"

namespace vexa_game {

class UpdateCarSettingInUI : public Component {
public:
    static void reflect(vexa::Fields<UpdateCarSettingInUI>& f);

    void updateAllCarInputsWhenExitInputMenu();
};

} // namespace vexa_game
