#pragma once
// The car's progress along the track's closed route: a distance that only
// moves forward, a lap count, and the route target kept ahead of it.
#include "game_base.h"
#include "platform/route/smooth_route.h"

namespace vexa {
class WaypointCircuit;
} // namespace vexa

namespace vexa_game {

class LapCounter;

class CarPathFollow : public Component {
public:
    static void reflect(vexa::Fields<CarPathFollow>& f);

    GameObject* target = nullptr;        // "P<n>_Target"
    float progressDistance = 0;          // route units within the current lap
    vexa::WaypointCircuit* Track = nullptr;
    vexa::RoutePoint progressPoint;      // position and unit direction at progressDistance
    int iLapCounter = 1;                 // lap being driven, from 1
    bool pathExist = false;
    LapCounter* sLapCounter = nullptr;
    CarPathFollow* carPathFollow = nullptr;

    static constexpr float kLookAhead = 1.45f;  // route units from the progress point to the target
    // Units of height between the car and its progress point from which the car is taken to be on
    // another pass of the route: half the least clearance of a bridge over the road.
    static constexpr float kOtherLevel = 1.25f;

    void start() override;
    void update() override;

    void MultiplayerUpdateCarFollowtarget();

private:
    int playerNumber() const;
};

} // namespace vexa_game
