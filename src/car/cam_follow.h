#pragma once
// A player's race camera: a fixed distance behind the car's camera target,
// turning to its heading and rising to its height with a lag, always looking at it.
#include <string>

#include "game_base.h"

namespace vexa_game {

class CarController;

class Cam_Follow : public Component {
public:
    static void reflect(vexa::Fields<Cam_Follow>& f);

    GameObject* target = nullptr;   // a car's camTarget
    float distance = 10;            // units behind the target, horizontal
    float height = 5;               // units above the target
    float rotationDamping = 0;      // fraction per second
    float heightDamping = 0;        // fraction per second
    bool b_Pause = false;
    bool b_Find_Target_Automatically = false;

    void start() override;
    void fixedUpdate() override;

    void InitCamera(CarController& car, bool b_Splitscreen);
    void InitCameraHorizontal(CarController& car, bool b_Splitscreen, const std::string& PlayerName);
    void Pause();

private:
    void setViewport(float x, float y, float width, float h);
};

} // namespace vexa_game
