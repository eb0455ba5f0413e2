/*
 * Gives position, direction and width of a closed road at a distance from its start line. Queries
 * are shifted by the start line and wrapped onto the curve, whose own distances begin at waypoint
 * 0.
 */
#include "platform/track/track_centre.h"

#include <algorithm>
#include <cmath>

namespace vexa {

TrackCentre::TrackCentre(const TrackLayout& layout) : curve_(layout.waypoints) {
    widths_ = layout.widths.empty() ? std::vector<float>(layout.waypoints.size(), layout.roadWidth) : layout.widths;
    startLine_ = curve_.wrap(layout.startLine);
}

float TrackCentre::widthAt(float routeDistance) const {
    const size_t n = widths_.size();
    if (n == 0) return 0;
    if (n == 1 || length() <= 0) return widths_[0];
    const float d = curveDistance(routeDistance);
    size_t i = 0;
    while (i + 1 < n && curve_.distanceOfPoint(i + 1) <= d) ++i;
    const float from = curve_.distanceOfPoint(i);
    const float to = i + 1 < n ? curve_.distanceOfPoint(i + 1) : length();
    float f = to > from ? (d - from) / (to - from) : 0;
    f = f * f * (3 - 2 * f);  // eases the change so the edge has no kink at the waypoint
    // The last stretch blends back to the first width. Widths 10 and 20 at 0 and 100 give, at 25,
    // f = 0.25 eased to 0.15625, so 11.5625.
    return widths_[i] + (widths_[(i + 1) % n] - widths_[i]) * f;
}

TrackFrame TrackCentre::frameAt(float routeDistance) const {
    const RoutePoint p = curve_.pointAt(curveDistance(routeDistance));
    TrackFrame f;
    f.position = p.position;
    f.forward = p.direction;
    Vector3 level{p.direction.x, 0, p.direction.z};
    level = level.normalized();
    // A vertical direction has no level part to take right from.
    if (level == Vector3::zero()) level = Vector3::forward();
    f.right = cross(Vector3::up(), level).normalized();
    f.up = cross(f.forward, f.right).normalized();
    f.width = widthAt(routeDistance);
    return f;
}

Vector3 TrackCentre::pointAt(float routeDistance, float lateral, float height) const {
    const TrackFrame f = frameAt(routeDistance);
    // Height goes straight up in the world, not along the frame's tilted up.
    return f.position + f.right * lateral + Vector3::up() * height;
}

std::vector<float> TrackCentre::stations(float spacing) const {
    std::vector<float> out;
    if (length() <= 0) return out;
    // Rounded up, so gaps never exceed the spacing: length 100 at 30 gives 4 stations, 25 apart.
    const int count = std::max(3, static_cast<int>(std::ceil(length() / std::max(spacing, 1e-3f))));
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(length() * static_cast<float>(i) / static_cast<float>(count));
    return out;
}

} // namespace vexa
