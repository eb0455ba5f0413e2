// The roof trigger: 2 s of contact respawn the car; every leaving contact stops all counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "car/car_fixture.h"
#include "car/check_car_on_his_back.h"

namespace car_test {
namespace {

using vexa_game::CheckCarOnHisBack;

constexpr int kSecond = 50;  // frames

class RoofScene : public CarScene {
public:
    CarParts car;
    CheckCarOnHisBack* roof = nullptr;

    explicit RoofScene(Vector3 at = {0, 0.1f, 0}, Vector3 euler = {}) {
        addGround();
        CarSpec spec;
        spec.position = at;
        spec.euler = euler;
        car = addCar(spec);
        // The stuck timer stays out of these tests.
        car.car->b_CountdownActivate = true;
        roof = &car.roof->gameObject().addComponent<CheckCarOnHisBack>();
        roof->carController = car.car;
    }

    // Something for the roof to touch, out of the way of the physics.
    Collider& thing(const std::string& tag) {
        GameObject& o = e.createObject("Thing_" + tag);
        o.tag = tag;
        o.transform().setPosition({50, 0, 50});
        return o.addComponent<BoxCollider>();
    }

    long requests() {
        const auto& lines = e.log().captured();
        return std::count(lines.begin(), lines.end(), "Car Respawn");
    }
};

TEST(RoofDetector, TwoSecondsOfContactRespawnTheCar) {
    RoofScene s;
    s.steps(5);
    s.roof->onTriggerEnter(s.thing("Untagged"));
    s.steps(2 * kSecond - 2);
    EXPECT_EQ(s.requests(), 0);
    s.steps(3);
    EXPECT_EQ(s.requests(), 1);
    EXPECT_TRUE(s.car.car->b_CarIsRespawning);
}

TEST(RoofDetector, StartLineAndAIZonesAndASwitchedOffTriggerStartNoCount) {
    struct Case {
        const char* tag;
        bool triggerOn;
        int expected;
    };
    for (const Case c : {Case{"TriggerStart", true, 0}, Case{"TriggerAI", true, 0}, Case{"Wall", false, 0},
                         Case{"Wall", true, 1}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.triggerOn ? "" : ", trigger off"));
        RoofScene s;
        s.steps(5);
        s.car.roof->setEnabled(c.triggerOn);
        s.roof->onTriggerEnter(s.thing(c.tag));
        s.steps(3 * kSecond);
        EXPECT_EQ(s.requests(), c.expected);
    }
}

TEST(RoofDetector, AnyLeavingContactStopsEveryCount) {
    RoofScene s;
    s.steps(5);
    Collider& track = s.thing("Asphalt");
    Collider& barrier = s.thing("Wall");
    s.roof->onTriggerEnter(track);
    s.steps(kSecond / 2);
    s.roof->onTriggerEnter(barrier);
    s.steps(kSecond / 2);
    // Leaving the barrier stops the track's count too, though the roof still touches it.
    s.roof->onTriggerExit(barrier);
    s.steps(3 * kSecond);
    EXPECT_EQ(s.requests(), 0);

    // A new contact starts a new full count.
    s.roof->onTriggerEnter(barrier);
    s.steps(2 * kSecond - 2);
    EXPECT_EQ(s.requests(), 0);
    s.steps(3);
    EXPECT_EQ(s.requests(), 1);
}

TEST(RoofDetector, PauseHoldsTheCount) {
    RoofScene s;
    s.steps(5);
    s.roof->onTriggerEnter(s.thing("Untagged"));
    s.steps(kSecond);
    s.roof->Pause();
    EXPECT_TRUE(s.roof->b_Pause);
    s.steps(3 * kSecond);
    EXPECT_EQ(s.requests(), 0);
    s.roof->b_Pause = false;
    s.steps(kSecond + 2);
    EXPECT_EQ(s.requests(), 1);
}

// The whole path: a car dropped on its roof lies there and is sent back after 2 s.
TEST(RoofDetector, CarLyingOnItsRoofIsRespawned) {
    RoofScene s({0, 0.2f, 0}, {0, 0, 180});
    int frame = 0;
    for (; frame < 4 * kSecond && s.requests() == 0; ++frame) s.steps(1);
    EXPECT_GE(frame, 2 * kSecond);
    EXPECT_LE(frame, 2 * kSecond + 15);  // the drop onto the roof takes a few frames
    EXPECT_TRUE(s.car.car->b_CarIsRespawning);
}

} // namespace
} // namespace car_test
