#pragma once
// A short probe at the car's nose: while something is right ahead of a car
// driving forward, the car loses speed fast.
#include "car/module_cache.h"
#include "game_base.h"

namespace vexa {
class PhysicsWorld;
} // namespace vexa

namespace vexa_game {

class CarController;

class SlowDownCar : public Component {
public:
    static void reflect(vexa::Fields<SlowDownCar>& f);

    GameObject* refObj = nullptr;        // ray origin and direction (its forward)
    CarController* carControl = nullptr; // the car three levels up
    float rayDistance = 0.2f;            // units
    float force = -0.02f;
    int myLayer = 0;                     // layer mask

    void start() override;
    void fixedUpdate() override;

private:
    ModuleCache<vexa::PhysicsWorld> physics_;
};

} // namespace vexa_game
