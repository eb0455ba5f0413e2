/*
 * Turns control points into a closed curve that can be asked for a place by distance travelled.
 * The constructor does the costly work once: it samples each segment, sums the chords between
 * samples into running distances and then derives a direction for each sample. Look-ups by
 * distance wrap their input first and interpolate between two neighbouring samples, while the
 * search for the nearest point walks the whole table. With fewer than two points the table stays
 * empty and the look-ups fall back to fixed answers.
 */
#include "platform/route/smooth_route.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vexa {

namespace {

// Knot step of the centripetal parameterisation; never zero so that
// repeated points do not divide by zero.
float knotStep(Vector3 a, Vector3 b) {
    return std::max(std::sqrt((b - a).magnitude()), 1e-4f);
}

// The line through a at ta and b at tb, read at t; outside that range it extrapolates, which
// catmullRom relies on for its outer pairs.
Vector3 blend(Vector3 a, Vector3 b, float ta, float tb, float t) {
    return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
}

} // namespace

Vector3 catmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
    const float t0 = 0;
    const float t1 = t0 + knotStep(p0, p1);
    const float t2 = t1 + knotStep(p1, p2);
    const float t3 = t2 + knotStep(p2, p3);
    // Maps u onto the knots of the middle pair, so u = 0 gives p1 and u = 1 gives p2.
    const float t = t1 + (t2 - t1) * u;
    const Vector3 a1 = blend(p0, p1, t0, t1, t);
    const Vector3 a2 = blend(p1, p2, t1, t2, t);
    const Vector3 a3 = blend(p2, p3, t2, t3, t);
    const Vector3 b1 = blend(a1, a2, t0, t2, t);
    const Vector3 b2 = blend(a2, a3, t1, t3, t);
    return blend(b1, b2, t1, t2, t);
}

SmoothRoute::SmoothRoute(std::vector<Vector3> points, int minSamplesPerSegment, float maxSpacing)
    : points_(std::move(points)) {
    const size_t n = points_.size();
    if (n < 2) return;
    minSamplesPerSegment = std::max(minSamplesPerSegment, 1);
    auto at = [&](size_t i) { return points_[i % n]; };

    std::vector<Vector3> positions;
    std::vector<size_t> firstSample(n);
    for (size_t i = 0; i < n; ++i) {
        // Adding n - 1 steps back by one without taking an unsigned index below zero. With two
        // points, p0 equals p2 and p3 equals p1, so the route runs there and back.
        const Vector3 p0 = at(i + n - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        const float chord = (p2 - p1).magnitude();
        // With the defaults, a chord of 10 units gives 40 samples, while one of 2 units would give
        // 8 and is raised to 24.
        const int count = std::clamp(static_cast<int>(std::ceil(chord / std::max(maxSpacing, 1e-3f))),
                                     minSamplesPerSegment, 4096);
        firstSample[i] = positions.size();
        // Stops short of u = 1, because that place is the next segment's first sample.
        for (int s = 0; s < count; ++s)
            positions.push_back(catmullRom(p0, p1, p2, p3, static_cast<float>(s) / static_cast<float>(count)));
    }
    positions.push_back(positions.front());  // closes the loop

    const size_t m = positions.size();
    samples_.resize(m);
    // Summed in double so that many small steps do not pile up rounding errors.
    double run = 0;
    for (size_t k = 0; k < m; ++k) {
        if (k > 0) run += (positions[k] - positions[k - 1]).magnitude();
        samples_[k].position = positions[k];
        samples_[k].distance = static_cast<float>(run);
    }
    length_ = static_cast<float>(run);

    // Tangents by central differences; the first and last sample are the same place.
    for (size_t k = 0; k + 1 < m; ++k) {
        // The last sample repeats the first, so the one before the start is m - 2.
        const Vector3 prev = positions[k == 0 ? m - 2 : k - 1];
        const Vector3 next = positions[k + 1];
        Vector3 d = (next - prev).normalized();
        // Where the route doubles back, both neighbours can coincide and give no direction; the
        // step ahead is used instead.
        if (d == Vector3::zero()) d = (next - positions[k]).normalized();
        samples_[k].direction = d;
    }
    samples_[m - 1].direction = samples_[0].direction;

    pointDistances_.reserve(n);
    for (size_t i = 0; i < n; ++i) pointDistances_.push_back(samples_[firstSample[i]].distance);
}

float SmoothRoute::wrap(float distance) const {
    if (length_ <= 0) return 0;
    // fmod keeps the sign of its input: on a length of 100, 260 becomes 60, and -30 stays -30
    // until the length is added to make 70.
    float d = std::fmod(distance, length_);
    if (d < 0) d += length_;
    if (d >= length_) d = 0;  // float rounding of a tiny negative remainder
    return d;
}

RoutePoint SmoothRoute::pointAt(float distance) const {
    if (samples_.empty()) {
        const Vector3 p = points_.empty() ? Vector3::zero() : points_.front();
        return {p, Vector3::forward()};
    }
    const float d = wrap(distance);
    // Finds the first sample beyond d, so d lies between the one before it and this one. The two
    // corrections below keep that pair inside the table, for instance when the length is zero.
    auto upper = std::upper_bound(samples_.begin(), samples_.end(), d,
                                  [](float v, const Sample& s) { return v < s.distance; });
    if (upper == samples_.end()) upper = samples_.end() - 1;
    if (upper == samples_.begin()) upper = samples_.begin() + 1;
    const Sample& a = *(upper - 1);
    const Sample& b = *upper;
    const float span = b.distance - a.distance;
    const float f = span > 0 ? (d - a.distance) / span : 0;
    Vector3 dir = lerpUnclamped(a.direction, b.direction, f).normalized();
    // Opposite directions cancel out halfway, so the chord between the samples decides.
    if (dir == Vector3::zero()) dir = (b.position - a.position).normalized();
    return {lerpUnclamped(a.position, b.position, f), dir};
}

float SmoothRoute::closestDistance(Vector3 p) const {
    float best = std::numeric_limits<float>::max();
    float bestDistance = 0;
    for (size_t k = 0; k + 1 < samples_.size(); ++k) {
        const Vector3 a = samples_[k].position, b = samples_[k + 1].position;
        const Vector3 ab = b - a;
        const float len2 = ab.sqrMagnitude();
        // Projects p onto the chord and clamps to its ends; a chord of no length counts as its
        // start.
        const float f = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
        const float d2 = (a + ab * f - p).sqrMagnitude();
        if (d2 < best) {
            best = d2;
            bestDistance = samples_[k].distance + (samples_[k + 1].distance - samples_[k].distance) * f;
        }
    }
    // A hit on the closing sample lies at length(), which wraps to 0.
    return wrap(bestDistance);
}

} // namespace vexa
