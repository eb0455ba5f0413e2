#pragma once
// On a car's body collider: lets another AI driver move this car's target.
#include "game_base.h"

namespace vexa_game {

class CarAI;

class CheckOtherCarCollision : public Component {
public:
    static void reflect(vexa::Fields<CheckOtherCarCollision>& f);

    CarAI* car = nullptr;
    GameObject* CarTarget = nullptr;

    void ChangeCarTargetPosition(float NewPosX);
};

} // namespace vexa_game
