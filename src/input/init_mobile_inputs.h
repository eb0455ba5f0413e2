#pragma once
// Remembers which car the on-screen touch buttons drive (on "Canvas_MobileButtons").
#include "game_base.h"

namespace vexa_game {

class CarController;

class InitMobileInputs : public Component {
public:
    static void reflect(vexa::Fields<InitMobileInputs>& f);

    CarController* carController = nullptr;

    // Keeps the car component of `car`; player 1's car calls it when it reads its bindings.
    void F_InitMobileButtons(GameObject* car);
};

} // namespace vexa_game
