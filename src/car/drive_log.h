#pragma once
// A console read-out of one car's drive, for headless demos and checks: every
// `interval` seconds one line with the lap, the share of the lap driven, the
// checkpoints passed, the speed, the distance from the route's centre line
// (positive to its right), the heading from the route's direction (degrees,
// positive to the right) and the surface under the car; and one line each
// time a lap is completed.
//   drive t=12.00 lap=1 fraction=0.347 checkpoint=7/19 speed=4.34 offset=+0.12 heading=-2.5 surface=Asphalt
//   lap 1 done t=36.42
#include "game_base.h"

namespace vexa_game {

class CarController;

class DriveLog : public Component {
public:
    static void reflect(vexa::Fields<DriveLog>& f);

    CarController* car = nullptr;  // the first car tagged "Car" when empty
    float interval = 1;            // s between lines

    void start() override;
    void update() override;

    // The line printed now (also used between the timed lines).
    std::string report() const;

private:
    float clock_ = 0;  // s since the last line
    float elapsed_ = 0;  // s since start
    int lap_ = 0;      // lap seen last frame
};

} // namespace vexa_game
