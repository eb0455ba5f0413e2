#pragma once
// Skid marks: while the car's skid sound is audible and the wheels touch the
// ground, each wheel group drags a trail mark; marks are left behind when the
// skid ends.
#include <vector>

#include "car/module_cache.h"
#include "game_base.h"

namespace vexa {
class AudioSource;
class PhysicsWorld;
} // namespace vexa

namespace vexa_game {

class CarAI;
class CarController;

class Vexa_Skid : public Component {
public:
    static void reflect(vexa::Fields<Vexa_Skid>& f);

    bool Auto = true;                 // find the references at start
    float rayDistance = 0.3f;         // units, ground rays; the car's SpringHeight when Auto
    float OffsetYPosition = 0.16f;    // units, new mark above the ray's end
    vexa::AudioSource* carSkidSound = nullptr;
    GameObject* ObjTrail = nullptr;   // template of one wheel's mark
    bool lastFrameSkid = false;       // the skid sound was muted at the end of the last step
    GameObject* currentTrail = nullptr;
    std::vector<GameObject*> Grp_Wheels;        // parents of the car's Wheel_X_Rotate
    std::vector<GameObject*> listCurrentTrail;  // mark attached to each wheel group, or null
    CarController* carController = nullptr;
    CarAI* carAI = nullptr;
    GameObject* Front_Ray = nullptr;  // "Front_Ray_SlowCar"

    void start() override;
    void fixedUpdate() override;

private:
    ModuleCache<vexa::PhysicsWorld> physics_;

    void attachMark(size_t wheel);
    void detachMark(size_t wheel);
};

} // namespace vexa_game
