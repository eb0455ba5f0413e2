#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/route/smooth_route.h"

namespace vexa {

// A closed route through the children of its object, in child order. Waypoint
// positions are read when the component wakes and on rebuild(); moving a
// waypoint afterwards needs a rebuild.
class WaypointCircuit : public Component {
public:
    void awake() override;

    // Re-reads the children and remeasures the route.
    void rebuild();

    // Position and unit direction at a distance along the route; distances
    // past the end or below zero wrap around the circuit. With fewer than two
    // waypoints: the single waypoint (or the object itself) facing the
    // object's forward.
    RoutePoint getRoutePoint(float dist) const;
    Vector3 getRoutePosition(float dist) const { return getRoutePoint(dist).position; }
    // Units along the smoothed route; 0 with fewer than two waypoints.
    float length() const { return route_.length(); }
    const std::vector<Transform*>& waypoints() const { return waypoints_; }

    // Distance along the route of the route point nearest to a world position.
    float closestDistance(Vector3 worldPoint) const;
    const SmoothRoute& route() const { return route_; }

private:
    std::vector<Transform*> waypoints_;
    SmoothRoute route_;
};

} // namespace vexa
