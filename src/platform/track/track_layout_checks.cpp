#include "platform/track/track_layout_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/track/json_fields.h"
#include "platform/track/track_centre.h"

namespace vexa {

namespace {

constexpr float kMinWaypointGap = 0.05f;  // units between consecutive waypoints
constexpr float kBridgeClearance = 2;     // units a bridge's road must pass above the road it crosses
constexpr float kMaxLength = 10000;       // units of centre line: fifty times today's longest circuit, and
                                          // short enough that building the road stays quick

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

struct Box {
    float minX, minZ, maxX, maxZ;
};

Box boxOf(Flat a, Flat b) { return {std::min(a.x, b.x), std::min(a.z, b.z), std::max(a.x, b.x), std::max(a.z, b.z)}; }

bool overlap(const Box& p, const Box& q) {
    return p.maxX >= q.minX && q.maxX >= p.minX && p.maxZ >= q.minZ && q.maxZ >= p.minZ;
}

// The first pair of segments (in route order) that cross without a bridge, if any. Segments go
// into a grid of cells as large as the longest segment, so each sits in at most four cells and
// only neighbours are compared; a pair is tried only in the cell holding the low corner of the
// overlap of their boxes, so once.
std::optional<std::pair<size_t, size_t>> firstUnbridgedCrossing(const TrackLayout& t, const TrackCentre& centre) {
    const auto& s = centre.curve().samples();
    const size_t segments = s.size() - 1;
    std::vector<Box> boxes(segments);
    float cell = 1e-3f;
    for (size_t i = 0; i < segments; ++i) {
        boxes[i] = boxOf(flat(s[i].position), flat(s[i + 1].position));
        cell = std::max({cell, boxes[i].maxX - boxes[i].minX, boxes[i].maxZ - boxes[i].minZ});
    }
    const auto cellOf = [cell](float v) { return static_cast<std::int64_t>(std::floor(v / cell)); };
    const auto key = [](std::int64_t x, std::int64_t z) { return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint32_t>(z); };
    std::unordered_map<std::uint64_t, std::vector<size_t>> grid;
    for (size_t i = 0; i < segments; ++i)
        for (auto x = cellOf(boxes[i].minX); x <= cellOf(boxes[i].maxX); ++x)
            for (auto z = cellOf(boxes[i].minZ); z <= cellOf(boxes[i].maxZ); ++z) grid[key(x, z)].push_back(i);

    std::optional<std::pair<size_t, size_t>> first;
    for (const auto& [cellKey, members] : grid) {
        for (size_t m = 0; m < members.size(); ++m) {
            for (size_t k = m + 1; k < members.size(); ++k) {
                const size_t i = members[m], j = members[k];  // i < j: cells fill in route order
                if (j < i + 2 || (i == 0 && j == segments - 1)) continue;  // neighbours, also across the closing sample
                if (first && std::pair(i, j) >= *first) continue;
                const Box &p = boxes[i], &q = boxes[j];
                if (!overlap(p, q) || key(cellOf(std::max(p.minX, q.minX)), cellOf(std::max(p.minZ, q.minZ))) != cellKey)
                    continue;
                if (!segmentsCross(flat(s[i].position), flat(s[i + 1].position), flat(s[j].position),
                                   flat(s[j + 1].position)) ||
                    bridged(t, centre, s[i], s[j]))
                    continue;
                first = std::pair(i, j);
            }
        }
    }
    return first;
}

void checkSelfCrossing(const TrackLayout& t, const TrackCentre& centre) {
    const auto crossing = firstUnbridgedCrossing(t, centre);
    if (!crossing) return;
    const SmoothRoute& curve = centre.curve();
    const auto& s = curve.samples();
    const auto [i, j] = *crossing;
    const Flat a = flat(s[i].position);
    const size_t w1 = waypointBefore(curve, s[i].distance);
    const size_t w2 = waypointBefore(curve, s[j].distance);
    failJson(t.file, "/waypoints",
             fmt::format("a centre line that crosses itself only under a bridge {} units or more above the "
                         "other pass; it crosses near ({:.1f}, {:.1f}) "
                         "between waypoints {}-{} and {}-{}",
                         kBridgeClearance, a.x, a.z, w1, (w1 + 1) % t.waypoints.size(), w2,
                         (w2 + 1) % t.waypoints.size()));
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
    if (centre.length() > kMaxLength)
        failJson(layout.file, "/waypoints",
                 fmt::format("a centre line at most {} units long, got {:.0f}", kMaxLength, centre.length()));
    checkSelfCrossing(layout, centre);
    checkCurves(layout, centre);
    checkGrid(layout, centre);
}

} // namespace vexa
