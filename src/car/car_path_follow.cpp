#include "car/car_path_follow.h"

#include <cmath>
#include <string>

#include "car/car_controller.h"
#include "platform/assets/field_traits.h"
#include "platform/route/waypoint_circuit.h"
#include "race/lap_counter.h"
#include "state/scene_names.h"

namespace vexa_game {

void CarPathFollow::reflect(vexa::Fields<CarPathFollow>& f) {
    f("target", &CarPathFollow::target)("progressDistance", &CarPathFollow::progressDistance)(
        "Track", &CarPathFollow::Track)("iLapCounter", &CarPathFollow::iLapCounter)(
        "pathExist", &CarPathFollow::pathExist)("sLapCounter", &CarPathFollow::sLapCounter)(
        "carPathFollow", &CarPathFollow::carPathFollow);
}

int CarPathFollow::playerNumber() const {
    const auto* car = getComponent<CarController>();
    return car ? car->playerNumber : 0;
}

void CarPathFollow::start() {
    if (GameObject* o = engine().find(routeTargetName(playerNumber()))) target = o;
    if (GameObject* o = engine().find(kObject_Track_Path)) Track = o->getComponent<vexa::WaypointCircuit>();
    if (Track && !Track->waypoints().empty()) pathExist = true;
    if (GameObject* o = engine().find(kObject_StartLine_lapCounter)) sLapCounter = o->getComponent<LapCounter>();
    carPathFollow = this;
}

void CarPathFollow::update() {
    if (Track && target && pathExist) {
        const vexa::RoutePoint ahead = Track->getRoutePoint(progressDistance + kLookAhead);
        const vexa::RoutePoint here = Track->getRoutePoint(progressDistance);
        target->transform().setPositionAndRotation(ahead.position,
                                                   Quaternion::lookRotation(here.direction, Vector3::up()));
        progressPoint = here;
        // The point only follows a car that is ahead of it, closing half the gap per frame. A car
        // far above or below it is on another pass of the route (a bridge or the road under one)
        // and does not pull it there.
        const Vector3 gap = progressPoint.position - transform().position();
        if (dot(gap, progressPoint.direction) < 0 && std::fabs(gap.y) < kOtherLevel)
            progressDistance += gap.magnitude() * 0.5f;
    }
    // A route without length has no laps.
    if (Track && Track->length() > 0 && progressDistance / Track->length() > 1) {
        ++iLapCounter;
        if (sLapCounter) sLapCounter->displayLap(carPathFollow);
        progressDistance = std::fmod(progressDistance, Track->length());
    }
}

void CarPathFollow::MultiplayerUpdateCarFollowtarget() {
    if (GameObject* o = engine().find(routeTargetName(playerNumber()))) target = o;
}

} // namespace vexa_game
