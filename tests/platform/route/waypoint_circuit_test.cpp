/*
 * Checks a smoothed closed route that runs through the child objects of one game object. Each test
 * builds a shape with a known answer in a fresh Engine (circles from makeCircle, an uneven loop
 * with height, or an object with too few children) and compares length, positions, directions and
 * samples with plain geometry. The component reads the children present when it is added; after
 * later additions the tests call rebuild before reading the route again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/route/waypoint_circuit.h"

using namespace vexa;

namespace {

constexpr float kPi = 3.14159265358979f;

// A "Track_Path" object whose children lie on a circle, counter-clockwise seen from above.
WaypointCircuit& makeCircle(Engine& e, int count, float radius, Vector3 centre = {}) {
    GameObject& path = e.createObject("Track_Path");
    for (int i = 0; i < count; ++i) {
        // The angle stays below a full turn, so the first waypoint is not repeated at the end.
        // With count 8, i = 2 gives a quarter turn and a child at centre + (0, 0, radius).
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
        GameObject& w = e.createObject("W" + std::to_string(i));
        w.transform().setPosition(centre + Vector3{radius * std::cos(a), 0, radius * std::sin(a)});
        w.transform().setParent(&path.transform());
    }
    // Added last, when the children are in place, so callers need no rebuild.
    return path.addComponent<WaypointCircuit>();
}

void expectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST(WaypointCircuit, LengthOfACircleOfWaypointsIsCloseToTheCircumference) {
    struct Case {
        int count;
        float radius;
        float relTol;
    };
    // The tolerance is tight enough to tell a curve from straight legs: for 8 waypoints at radius
    // 10 the circumference is 62.83 and the allowance 0.63, while an octagon measures only 61.23.
    for (Case c : {Case{8, 10, 0.01f}, Case{16, 30, 0.002f}, Case{64, 5, 0.001f}}) {
        Engine e;
        WaypointCircuit& route = makeCircle(e, c.count, c.radius);
        const float circumference = 2 * kPi * c.radius;
        EXPECT_NEAR(route.length(), circumference, circumference * c.relTol) << c.count << " waypoints";
        EXPECT_EQ(route.waypoints().size(), static_cast<size_t>(c.count));
        // Every point on the smoothed route stays near the circle.
        for (float d = 0; d < route.length(); d += 0.37f)
            EXPECT_NEAR(route.getRoutePosition(d).magnitude(), c.radius, c.radius * 0.01f);
    }
}

TEST(WaypointCircuit, DistancesWrapPastTheEndAndBelowZero) {
    Engine e;
    WaypointCircuit& route = makeCircle(e, 12, 20, {5, 1, -3});
    const float len = route.length();
    const RoutePoint start = route.getRoutePoint(0);
    // Distance 0 is the first waypoint.
    expectNear(start.position, route.waypoints().front()->position(), 1e-4f);

    struct Case {
        float asked;
        float same;
    };
    // -len - 4 needs two whole lengths added to reach len - 4, so a single correction would not
    // pass. Exactly len and exactly -len must both land on the start.
    for (Case c : {Case{len, 0}, Case{len + 7.5f, 7.5f}, Case{3 * len + 1, 1}, Case{-2, len - 2},
                   Case{-len - 4, len - 4}, Case{-len, 0}}) {
        const RoutePoint a = route.getRoutePoint(c.asked);
        const RoutePoint b = route.getRoutePoint(c.same);
        expectNear(a.position, b.position, 2e-3f);
        expectNear(a.direction, b.direction, 2e-3f);
    }
}

TEST(WaypointCircuit, DirectionIsAUnitTangentAndDistanceIsArcLength) {
    Engine e;
    WaypointCircuit& route = makeCircle(e, 10, 15);
    const float len = route.length();
    // 97 steps do not divide evenly among 10 waypoints, so the checks fall at varying places
    // between them.
    for (float d = 0; d < len; d += len / 97) {
        const RoutePoint p = route.getRoutePoint(d);
        EXPECT_NEAR(p.direction.magnitude(), 1, 1e-4f);
        // A central difference over 0.1 units. At d = 0 the point behind lies at -0.05 and relies
        // on distances wrapping below zero.
        const Vector3 ahead = route.getRoutePosition(d + 0.05f);
        const Vector3 behind = route.getRoutePosition(d - 0.05f);
        EXPECT_GT(dot((ahead - behind).normalized(), p.direction), 0.999f) << "at " << d;
        // Moving 0.1 along the route moves 0.1 in space (measured on the curve).
        EXPECT_NEAR((ahead - behind).magnitude(), 0.1f, 2e-3f) << "at " << d;
        // On a counter-clockwise circle the tangent is perpendicular to the radius.
        EXPECT_NEAR(dot(p.direction, p.position.normalized()), 0, 0.02f);
    }
}

TEST(WaypointCircuit, SampleTableIsMonotonicAndClosesTheLoop) {
    Engine e;
    // Uneven spacing with elevation.
    GameObject& path = e.createObject("Track_Path");
    // The first leg is 30 units long and the second only 3, so even sampling by waypoint would not
    // be even by distance.
    const Vector3 points[] = {{0, 0, 0}, {30, 0, 0}, {32, 1, 2}, {32, 2, 20}, {10, 1, 25}, {-5, 0, 12}};
    for (Vector3 p : points) {
        GameObject& w = e.createObject("W");
        w.transform().setPosition(p);
        w.transform().setParent(&path.transform());
    }
    WaypointCircuit& route = path.addComponent<WaypointCircuit>();
    const auto& samples = route.route().samples();
    // At least 20 samples for each of the 6 legs and one that closes the loop. An ASSERT, as front
    // and back are read next.
    ASSERT_GT(samples.size(), 6u * 20u);
    EXPECT_EQ(samples.front().distance, 0.0f);
    EXPECT_FLOAT_EQ(samples.back().distance, route.length());
    expectNear(samples.back().position, samples.front().position, 1e-5f);
    for (size_t k = 1; k < samples.size(); ++k) ASSERT_GT(samples[k].distance, samples[k - 1].distance) << k;
    // The route passes through every waypoint, in order.
    for (size_t i = 0; i < std::size(points); ++i) {
        expectNear(route.getRoutePosition(route.route().distanceOfPoint(i)), points[i], 1e-4f);
        if (i > 0) {
            EXPECT_GT(route.route().distanceOfPoint(i), route.route().distanceOfPoint(i - 1));
        }
    }
    // The nearest route distance of a route point is its own distance.
    for (float d : {0.5f, 17.0f, 40.0f, route.length() - 0.5f})
        EXPECT_NEAR(route.closestDistance(route.getRoutePosition(d)), d, 1e-2f);
}

TEST(WaypointCircuit, FewerThanTwoWaypointsGiveAnEmptyRouteAtTheObject) {
    Engine e;
    GameObject& path = e.createObject("Track_Path");
    path.transform().setPosition({3, 4, 5});
    WaypointCircuit& route = path.addComponent<WaypointCircuit>();
    EXPECT_EQ(route.length(), 0.0f);
    EXPECT_TRUE(route.waypoints().empty());
    // The object stands away from the origin, so a zero vector would fail; tolerance 0 asks for
    // the exact position.
    expectNear(route.getRoutePosition(12), {3, 4, 5}, 0);
    EXPECT_NEAR(route.getRoutePoint(-3).direction.magnitude(), 1, 1e-6f);

    GameObject& only = e.createObject("W0");
    only.transform().setPosition({1, 0, 1});
    // Parenting must keep the world position: the waypoint is expected at (1, 0, 1) although its
    // parent stands at (3, 4, 5).
    only.transform().setParent(&path.transform());
    route.rebuild();
    EXPECT_EQ(route.length(), 0.0f);
    EXPECT_EQ(route.waypoints().size(), 1u);
    expectNear(route.getRoutePosition(2), {1, 0, 1}, 0);

    // More children and a rebuild make it a real route.
    for (Vector3 p : {Vector3{9, 0, 1}, Vector3{5, 0, 8}}) {
        GameObject& w = e.createObject("W");
        w.transform().setPosition(p);
        w.transform().setParent(&path.transform());
    }
    route.rebuild();
    EXPECT_EQ(route.waypoints().size(), 3u);
    // The straight legs 8, 8.06 and 8.06 add up to about 24, and a curve through the same points
    // cannot be shorter.
    EXPECT_GT(route.length(), 20.0f);
}
