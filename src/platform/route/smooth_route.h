#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/vector.h"

namespace vexa {

// A point on a route: where it is and which way the route runs there (unit).
struct RoutePoint {
    Vector3 position;
    Vector3 direction;
};

// A closed, smoothed curve through control points: centripetal Catmull-Rom
// (no cusps or loops inside a segment, even with uneven spacing), measured
// by arc length. The curve is sampled once into a table of cumulative
// distances, so a lookup is a binary search and one interpolation.
class SmoothRoute {
public:
    struct Sample {
        Vector3 position;
        Vector3 direction;  // unit tangent
        float distance = 0; // units from the first control point
    };

    SmoothRoute() = default;
    // Each segment gets at least minSamplesPerSegment samples and enough to
    // keep samples at most maxSpacing units apart.
    explicit SmoothRoute(std::vector<Vector3> points, int minSamplesPerSegment = 24, float maxSpacing = 0.25f);

    // 0 with fewer than two control points.
    float length() const { return length_; }
    const std::vector<Vector3>& points() const { return points_; }
    // Samples in route order; the last one closes the loop at distance length().
    const std::vector<Sample>& samples() const { return samples_; }

    // Any distance, wrapped onto [0, length): past the end and negative ones too.
    float wrap(float distance) const;
    RoutePoint pointAt(float distance) const;
    Vector3 positionAt(float distance) const { return pointAt(distance).position; }
    // Distance along the route of control point i.
    float distanceOfPoint(size_t i) const { return pointDistances_.at(i); }
    // Distance of the route point nearest to p (linear in the sample count).
    float closestDistance(Vector3 p) const;

private:
    std::vector<Vector3> points_;
    std::vector<Sample> samples_;
    std::vector<float> pointDistances_;
    float length_ = 0;
};

// Centripetal Catmull-Rom between p1 and p2 (u in 0..1), p0 and p3 the neighbours.
Vector3 catmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u);

} // namespace vexa
