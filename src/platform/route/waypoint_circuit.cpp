/*
 * Builds a smoothed route from the positions of the object's children and answers distance queries
 * from it.
 */
#include "platform/route/waypoint_circuit.h"

#include "platform/core/game_object.h"

namespace vexa {

void WaypointCircuit::awake() { rebuild(); }

void WaypointCircuit::rebuild() {
    waypoints_ = transform().children();
    std::vector<Vector3> points;
    points.reserve(waypoints_.size());
    for (const Transform* w : waypoints_) points.push_back(w->position());
    // The route is replaced whole, so distances taken before a rebuild may mean other places
    // afterwards.
    route_ = SmoothRoute(std::move(points));
}

RoutePoint WaypointCircuit::getRoutePoint(float dist) const {
    // Also true when several waypoints share one place. This branch reads the waypoint's current
    // position, not the one stored at the rebuild.
    if (route_.length() <= 0) {
        const Vector3 p = waypoints_.empty() ? transform().position() : waypoints_.front()->position();
        return {p, transform().forward()};
    }
    return route_.pointAt(dist);
}

float WaypointCircuit::closestDistance(Vector3 worldPoint) const {
    return route_.closestDistance(worldPoint);
}

} // namespace vexa
