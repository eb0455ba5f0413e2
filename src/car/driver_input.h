#pragma once
// What a car's driver asks for in one fixed step. Every driver ends up in this
// one record: the player's keys, pad channels and touch buttons, an input
// script or the autopilot (both press keys), and the AI driver (virtual
// buttons and its turning rate). The car's control stage and drive-input test
// read nothing else of the driver, so a replay that gives the car one record per step drives
// it exactly as it was driven.

namespace vexa_game {

struct DriverInput {
    bool respawn = false;         // asks to be put back at a checkpoint
    bool forward = false;         // throttle
    bool brake = false;           // brake, then reverse; forward wins when both are asked
    bool setsDirection = true;    // the throttle sets b_CarMoveForward (not on a shared channel)
    bool left = false;            // steer left; a player's request against the current turn is refused here
    bool right = false;           // steer right
    bool holdSteering = false;    // every steering source asks at once: the steering stays as it is
    bool pedals = false;          // something but the up key feeds the drive build-up
    bool upKey = false;           // the up key is held (it stops feeding the drive during an impact)
    float turnRate = 0;           // degrees/s about the car's own y axis at full steering
    float driveForce = 0;         // drive force at full throttle
};

} // namespace vexa_game
