// The nose probe: something right ahead of a car driving forward takes 10 % of its speed per step.
#include <gtest/gtest.h>

#include <cmath>

#include "car/car_fixture.h"
#include "car/slow_down_car.h"

namespace car_test {
namespace {

using vexa_game::SlowDownCar;

constexpr int kObstacleLayer = 5;

TEST(SlowDownCar, BrakesACarDrivingForwardAtAnObstacle) {
    struct Case {
        const char* what;
        bool obstacle;
        bool forward;
        int mask;
        bool slowed;
    };
    const Case cases[] = {
        {"obstacle ahead", true, true, 1 << kObstacleLayer, true},
        {"obstacle ahead while reversing", true, false, 1 << kObstacleLayer, false},
        {"obstacle on a layer the probe ignores", true, true, 1 << 6, false},
        {"nothing ahead", false, true, 1 << kObstacleLayer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarScene s;
        CarSpec spec;
        spec.position = {0, 5, 0};
        CarParts p = s.addCar(spec);
        p.car->b_UseSlidingSystem = true;  // a free body: only the probe changes its speed
        p.rb->useGravity = false;

        // The probe hangs three levels below the car, at its nose.
        GameObject* parent = p.root;
        for (const char* name : {"Body", "Nose", "Front_Ray_SlowCar"}) {
            GameObject& o = s.e.createObject(name);
            o.transform().setParent(&parent->transform(), false);
            parent = &o;
        }
        parent->transform().setLocalPosition({0, 0, 0.16f});
        auto& probe = parent->addComponent<SlowDownCar>();
        probe.refObj = parent;
        probe.myLayer = c.mask;

        if (c.obstacle) {
            GameObject& wall = s.e.createObject("Obstacle");
            wall.setLayer(kObstacleLayer);
            wall.transform().setPosition({0, 5, 0.4f});  // its face 0.14 ahead of the probe
            wall.addComponent<BoxCollider>().size = {1, 1, 0.2f};
        }
        s.steps(1);
        EXPECT_EQ(probe.carControl, p.car);
        p.car->b_CarMoveForward = c.forward;
        p.rb->setVelocity({0, 0, 1});
        s.steps(3);
        EXPECT_NEAR(p.rb->velocity().z, c.slowed ? std::pow(0.9f, 3.f) : 1.f, 1e-4f);
    }
}

} // namespace
} // namespace car_test
