#pragma once
#include <vector>

#include "platform/route/smooth_route.h"
#include "platform/track/track_layout.h"

namespace vexa {

// The road's local frame at a route distance: forward along the road, right
// level across it, up the road surface's normal.
struct TrackFrame {
    Vector3 position;  // on the centre line
    Vector3 forward;
    Vector3 right;
    Vector3 up;
    float width = 0;   // road width there, units
};

// The smoothed centre line of a layout, measured from the start line.
class TrackCentre {
public:
    explicit TrackCentre(const TrackLayout& layout);

    float length() const { return curve_.length(); }
    const SmoothRoute& curve() const { return curve_; }
    // Distance on the curve (from waypoint 0) of a route distance (from the line).
    float curveDistance(float routeDistance) const { return curve_.wrap(startLine_ + routeDistance); }
    float routeDistance(float curveDistance) const { return curve_.wrap(curveDistance - startLine_); }

    TrackFrame frameAt(float routeDistance) const;
    float widthAt(float routeDistance) const;
    // A point beside the centre line: lateral units to the right, height above the road.
    Vector3 pointAt(float routeDistance, float lateral, float height = 0) const;
    // Route distances from 0 up to (not including) the length, evenly about spacing apart.
    std::vector<float> stations(float spacing) const;

private:
    SmoothRoute curve_;
    std::vector<float> widths_;     // per waypoint
    float startLine_ = 0;
};

} // namespace vexa
