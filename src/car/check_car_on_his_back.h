#pragma once
// The roof trigger: a car whose roof touches something for 2 s is respawned.
#include "game_base.h"

namespace vexa {
class BoxCollider;
} // namespace vexa

namespace vexa_game {

class CarController;

class CheckCarOnHisBack : public Component {
public:
    static void reflect(vexa::Fields<CheckCarOnHisBack>& f);

    CarController* carController = nullptr;  // the car to respawn
    bool b_Pause = false;                     // holds the timer
    vexa::BoxCollider* boxCollider = nullptr; // the trigger's own collider

    static constexpr float kTimeOnRoof = 2;  // s

    void start() override;
    void onTriggerEnter(vexa::Collider& other) override;
    void onTriggerExit(vexa::Collider& other) override;

    Routine CarOnBackTimer();
    void Pause();
};

} // namespace vexa_game
