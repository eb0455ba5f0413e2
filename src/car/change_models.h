#pragma once
// Holder: the body and wheel parents a car template's model parts hang under.
#include "game_base.h"

namespace vexa_game {

class ChangeModels : public Component {
public:
    static void reflect(vexa::Fields<ChangeModels>& f);

    bool SeeInspector = false;
    GameObject* carBodyParent = nullptr;
    GameObject* wheel_FL_Parent = nullptr;
    GameObject* wheel_FR_Parent = nullptr;
    GameObject* wheel_RL_Parent = nullptr;
    GameObject* wheel_RR_Parent = nullptr;
};

} // namespace vexa_game
