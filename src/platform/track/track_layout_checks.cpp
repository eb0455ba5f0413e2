#include "platform/track/track_layout_checks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/track/json_fields.h"
#include "platform/track/track_centre.h"

namespace vexa {

namespace {

constexpr float kMinWaypointGap = 0.05f;  // units between consecutive waypoints
constexpr float kBridgeClearance = 2;     // units a bridge's road must pass above the road it crosses

struct Flat {
    float x, z;
};
Flat flat(Vector3 v) { return {v.x, v.z}; }

float orient(Flat a, Flat b, Flat c) { return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x); }

bool segmentsCross(Flat a, Flat b, Flat c, Flat d) {
    const float d1 = orient(c, d, a), d2 = orient(c, d, b);
    const float d3 = orient(a, b, c), d4 = orient(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// Index of the waypoint whose segment holds a curve distance.
size_t waypointBefore(const SmoothRoute& curve, float distance) {
    size_t i = 0;
    while (i + 1 < curve.points().size() && curve.distanceOfPoint(i + 1) <= distance) ++i;
    return i;
}

void checkWaypointGaps(const TrackLayout& t) {
    const size_t n = t.waypoints.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t next = (i + 1) % n;
        if ((t.waypoints[next] - t.waypoints[i]).magnitude() < kMinWaypointGap)
            failJson(t.file, "/waypoints/" + std::to_string(next),
                     fmt::format("a waypoint at least {} units from waypoint {}", kMinWaypointGap, i));
    }
}

// A crossing is allowed where the higher pass is a bridge with room for the road below.
bool bridged(const TrackLayout& t, const TrackCentre& centre, const SmoothRoute::Sample& p,
             const SmoothRoute::Sample& q) {
    const SmoothRoute::Sample& upper = p.position.y > q.position.y ? p : q;
    if (std::fabs(p.position.y - q.position.y) < kBridgeClearance) return false;
    const float at = centre.routeDistance(upper.distance);
    return std::any_of(t.bridges.begin(), t.bridges.end(),
                       [&](const DistanceRange& r) { return r.contains(at, centre.length()); });
}

void checkSelfCrossing(const TrackLayout& t, const TrackCentre& centre) {
    const SmoothRoute& curve = centre.curve();
    const auto& s = curve.samples();
    const size_t segments = s.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        const Flat a = flat(s[i].position), b = flat(s[i + 1].position);
        const float minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
        const float minZ = std::min(a.z, b.z), maxZ = std::max(a.z, b.z);
        for (size_t j = i + 2; j < segments; ++j) {
            if (i == 0 && j == segments - 1) continue;  // neighbours across the closing sample
            const Flat c = flat(s[j].position), d = flat(s[j + 1].position);
            if (std::max(c.x, d.x) < minX || std::min(c.x, d.x) > maxX || std::max(c.z, d.z) < minZ ||
                std::min(c.z, d.z) > maxZ)
                continue;
            if (!segmentsCross(a, b, c, d) || bridged(t, centre, s[i], s[j])) continue;
            const size_t w1 = waypointBefore(curve, s[i].distance);
            const size_t w2 = waypointBefore(curve, s[j].distance);
            failJson(t.file, "/waypoints",
                     fmt::format("a centre line that crosses itself only under a bridge {} units or more above the "
                                 "other pass; it crosses near ({:.1f}, {:.1f}) "
                                 "between waypoints {}-{} and {}-{}",
                                 kBridgeClearance, a.x, a.z, w1, (w1 + 1) % t.waypoints.size(), w2, (w2 + 1) % t.waypoints.size()));
        }
    }
}

void checkCurves(const TrackLayout& t, const TrackCentre& centre) {
    constexpr float kHalfWindow = 0.3f;  // units before and after each probe
    for (float d : centre.stations(0.25f)) {
        Vector3 before = centre.frameAt(d - kHalfWindow).forward;
        Vector3 after = centre.frameAt(d + kHalfWindow).forward;
        before.y = after.y = 0;
        const float turn = angle(before, after) * mathf::kDeg2Rad;
        if (turn <= 1e-4f) continue;
        const float radius = 2 * kHalfWindow / turn;
        const float halfWidth = centre.widthAt(d) / 2;
        if (radius >= halfWidth) continue;
        const size_t w = waypointBefore(centre.curve(), centre.curveDistance(d));
        failJson(t.file, "/waypoints/" + std::to_string(w),
                 fmt::format("curves no tighter than half the road width ({:.2f}); the curve after this "
                             "waypoint has a radius of {:.2f} at {:.1f} units from the start line",
                             halfWidth, radius, d));
    }
}

void checkGrid(const TrackLayout& t, const TrackCentre& centre) {
    const GridSettings& g = t.grid;
    const int rows = (g.count + g.columns - 1) / g.columns;
    const float depth = g.firstRow + static_cast<float>(rows) * g.rowSpacing;
    if (depth > centre.length() / 2)
        failJson(t.file, "/grid",
                 fmt::format("a start grid shorter than half the track ({:.1f} units), got {:.1f} units",
                             centre.length() / 2, depth));
}

} // namespace

void checkTrackGeometry(const TrackLayout& layout) {
    checkWaypointGaps(layout);
    const TrackCentre centre(layout);
    checkSelfCrossing(layout, centre);
    checkCurves(layout, centre);
    checkGrid(layout, centre);
}

} // namespace vexa
