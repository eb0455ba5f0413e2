// The route follower: progress that only follows a car ahead of it, laps by
// distance, and the route target kept 1.45 ahead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "car/car_fixture.h"
#include "car/car_path_follow.h"
#include "platform/route/waypoint_circuit.h"

namespace car_test {
namespace {

using vexa_game::CarPathFollow;

// A circuit whose first leg runs straight along +z from the origin to (0, 0, 20).
class RouteScene : public CarScene {
public:
    WaypointCircuit* circuit = nullptr;
    GameObject* target = nullptr;
    GameObject* car = nullptr;
    CarPathFollow* follow = nullptr;

    explicit RouteScene(bool withRoute = true, bool withTarget = true, int playerNumber = 1) {
        if (withRoute) {
            GameObject& path = e.createObject("Track_Path");
            // The waypoints form a closed loop. The closing leg from (0, 0, -10) back to the
            // origin also runs along +z, so the route stays on the z axis on both sides of the lap
            // line. The expected values near the end of a lap rely on this.
            const std::vector<Vector3> points = {{0, 0, 0},   {0, 0, 10},   {0, 0, 20},
                                                 {10, 0, 20}, {10, 0, -10}, {0, 0, -10}};
            for (size_t i = 0; i < points.size(); ++i) {
                GameObject& w = e.createObject("W" + std::to_string(i));
                w.transform().setParent(&path.transform(), false);
                w.transform().setLocalPosition(points[i]);
            }
            circuit = &path.addComponent<WaypointCircuit>();
        }
        if (withTarget) target = &e.createObject("P" + std::to_string(playerNumber) + "_Target");
        car = &e.createObject("Car");
        auto& controller = car->addComponent<CarController>();
        controller.setEnabled(false);  // only its player number is read here
        controller.playerNumber = playerNumber;
        follow = &car->addComponent<CarPathFollow>();
        // One step lets the follower run its start-up lookup, so a test can check or overwrite its
        // fields straight after construction.
        steps(1);
    }

    float length() const { return circuit->length(); }
    void place(Vector3 p) { car->transform().setPosition(p); }
};

TEST(RouteFollower, StartFindsTheRouteAndThePlayersTarget) {
    RouteScene s(true, true, 2);
    EXPECT_EQ(s.follow->target, s.target);
    EXPECT_EQ(s.follow->Track, s.circuit);
    EXPECT_TRUE(s.follow->pathExist);
    EXPECT_EQ(s.follow->carPathFollow, s.follow);
    EXPECT_EQ(s.follow->iLapCounter, 1);

    // The old target is switched off, so the second lookup by name has to pass over it and take
    // the new active object of the same name.
    GameObject& other = s.e.createObject("P2_Target");
    s.target->setActive(false);
    s.follow->MultiplayerUpdateCarFollowtarget();
    EXPECT_EQ(s.follow->target, &other);
}

TEST(RouteFollower, ProgressPassingTheLengthCountsALapAndKeepsTheRemainder) {
    RouteScene s;
    const float l = s.length();
    // The car stands 1.1 ahead along the route's direction, and progress gains half of that gap: l
    // - 0.1 + 0.55 = l + 0.45. Passing l raises the counter to 2 and leaves 0.45 as the new
    // progress.
    s.follow->progressDistance = l - 0.1f;  // "7.9 of 8"
    const RoutePoint p = s.circuit->getRoutePoint(l - 0.1f);
    s.place(p.position + p.direction * 1.1f);  // 1.1 ahead: +0.55 gives "8.45"
    s.steps(1);
    EXPECT_EQ(s.follow->iLapCounter, 2);
    EXPECT_NEAR(s.follow->progressDistance, 0.45f, 2e-3f);
}

// The lap check is strict: progress equal to the length neither counts a lap nor falls back to 0.
// The car stands on the progress point itself, so there is no gap that could push it over.
TEST(RouteFollower, ExactlyTheLengthIsNoLap) {
    RouteScene s;
    s.follow->progressDistance = s.length();
    s.place(s.circuit->getRoutePoint(s.length()).position);
    s.steps(3);
    EXPECT_EQ(s.follow->iLapCounter, 1);
    EXPECT_EQ(s.follow->progressDistance, s.length());
}

// On the straight first leg: the progress point at 5 sits at (0, 0, 5) facing +z.
TEST(RouteFollower, OnlyACarAheadMovesTheProgress) {
    struct Case {
        const char* what;
        Vector3 car;
        float expected;
    };
    // Progress moves by half the straight 3D distance, not by the distance along the route. For
    // the slope the gap is (0, 0.8, 2), its length is sqrt(4.64) = 2.154, and 5 + 1.077 gives
    // 6.077. A height difference of 0.8 still counts as the same road, while 3 above or 2.5 below
    // leaves the progress alone even with the car 4 ahead.
    const Case cases[] = {
        {"ahead: half the gap", {0, 0, 7}, 6},
        {"abreast", {0.5f, 0, 5}, 5},
        {"on the point", {0, 0, 5}, 5},
        {"behind", {0, 0, 3}, 5},
        {"behind and aside", {-1, 0, 4.5f}, 5},
        {"ahead on a bridge over the route", {0, 3, 9}, 5},
        {"ahead on a road passing under it", {0, -2.5f, 9}, 5},
        {"ahead and up a slope", {0, 0.8f, 7}, 6.0770f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RouteScene s;
        s.follow->progressDistance = 5;
        s.place(c.car);
        s.steps(1);
        EXPECT_NEAR(s.follow->progressDistance, c.expected, 1e-4f);
        EXPECT_EQ(s.follow->iLapCounter, 1);
    }
}

// From progress 0 with the car at 8, the gap shrinks 8, 4, 2, 1, so each step adds 4, 2, 1 and
// then 0.5. Progress nears the car without jumping to it.
TEST(RouteFollower, CarFarAheadIsCaughtUpByHalvingTheGap) {
    RouteScene s;
    s.place({0, 0, 8});
    for (const float expected : {4.f, 6.f, 7.f, 7.5f}) {
        s.steps(1);
        EXPECT_NEAR(s.follow->progressDistance, expected, 1e-4f);
    }
}

TEST(RouteFollower, TargetRidesAheadOfTheProgressAndWrapsPastTheLine) {
    struct Case {
        const char* what;
        float progress;  // from the end of the lap when negative
        Vector3 targetAt;
    };
    // The target sits at progress + 1.45: 5 + 1.45 = 6.45, and 0.5 before the line it wraps to
    // -0.5 + 1.45 = 0.95 on the next lap.
    const Case cases[] = {{"mid-lap", 5, {0, 0, 6.45f}}, {"near the end", -0.5f, {0, 0, 0.95f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RouteScene s;
        // The lap length is known only once the scene is built, so a negative table value is
        // turned into a distance here.
        s.follow->progressDistance = c.progress >= 0 ? c.progress : s.length() + c.progress;
        s.place({-50, 0, -50});  // far behind: the progress stays
        s.steps(1);
        EXPECT_LT(distance(s.target->transform().position(), c.targetAt), 1e-3f);
        const RoutePoint here = s.circuit->getRoutePoint(s.follow->progressDistance);
        EXPECT_LT(distance(s.target->transform().forward(), here.direction), 1e-4f);
        EXPECT_LT(distance(s.follow->progressPoint.position, here.position), 1e-5f);
    }
}

TEST(RouteFollower, WithoutRouteOrTargetTheProgressStays) {
    for (const bool route : {false, true}) {
        SCOPED_TRACE(route ? "no target" : "no route");
        // The two flags are opposites, so each pass lacks exactly one of route and target. The car
        // is 4 ahead of the progress, which would move it to 7 if both were there.
        RouteScene s(route, !route);
        s.follow->progressDistance = 5;
        s.place({0, 0, 9});
        s.steps(5);
        EXPECT_EQ(s.follow->progressDistance, 5);
        EXPECT_EQ(s.follow->iLapCounter, 1);
    }
}

} // namespace
} // namespace car_test
