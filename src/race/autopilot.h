#pragma once
#include "game_base.h"
#include "platform/input/key_code.h"

namespace vexa {
class ScriptedInputDevice;
}

namespace vexa_game {

class CarController;

class CarPathFollow;
class LapCounter;

// Drives a human car in a headless race by pressing that player's own keys,
// as a player at the keyboard would: throttle held, steering toward the car's
// route target, respawn when stuck. It takes the wheel once the lap counter
// tracks the race, as a player waits for the race screen.
class Autopilot : public Component {
public:
    CarController* car = nullptr;
    vexa::ScriptedInputDevice* keys = nullptr;
    float steerDeadZone = 4;   // degrees either side of the target with no steering
    float brakeAngle = 75;     // degrees off the target above which it brakes instead

    void start() override;
    void update() override;
    void onDestroy() override;  // lets go of its keys: the next scene must not see them held

private:
    KeyCode left_ = KeyCode::None, right_ = KeyCode::None, up_ = KeyCode::None, down_ = KeyCode::None;
    KeyCode respawn_ = KeyCode::None;
    float stuck_ = 0;  // s nearly stopped while racing
    CarPathFollow* follow_ = nullptr;
    LapCounter* lapCounter_ = nullptr;
    void set(KeyCode k, bool down);
};

} // namespace vexa_game
