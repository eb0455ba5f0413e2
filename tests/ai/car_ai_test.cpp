// The AI driver: random deviations, obstacle rays, steering, stuck recovery and contacts.
#include <gtest/gtest.h>

#include "ai/ai_rig.h"
#include "car/car_path_follow.h"
#include "platform/route/waypoint_circuit.h"
#include "platform/physics/collision.h"
#include "state/pref_keys.h"

namespace vexa_game::test {
namespace {

// One difficulty whose every list holds `value`-like entries for player numbers 2 to 4.
_difficulties uniformTable(int rate, float speedOffset, float targetRange) {
    // Element k of every list serves player number k + 2, so three elements cover players 2 to 4.
    _difficulties d;
    // These values differ per element, while the other lists repeat one value, so a car that reads
    // the wrong element shows up: player 3 must get 0.2, not 0.1 or 0.3.
    d.addGlobalSpeedOffset = {0.1f, 0.2f, 0.3f};
    d.waypointSuccesRate = {rate, rate, rate};
    d.waypointMinTarget = {-targetRange, -targetRange, -targetRange};
    d.waypointMaxTarget = {targetRange, targetRange, targetRange};
    d.speedSuccesRate = {rate, rate, rate};
    d.speedOffset = {speedOffset, speedOffset, speedOffset};
    d.rotationSuccesRate = {rate, rate, rate};
    // With the upper end at 0, a drawn rotation lies between -20 and 0.
    d.rotationOffset = {-20, -20, -20};
    return d;
}

TEST(CarAIRandomValues, RatesOfOneHundredKeepTheIdealLine) {
    AiRig rig;
    rig.tables({uniformTable(100, -0.5f, 0.3f)});
    std::vector<AiCar> cars;
    for (int n = 2; n <= 4; ++n) cars.push_back(rig.car(n, {static_cast<float>(n), 0, 0}));
    // The first frame lets the drivers start and take their values from the table; before it the
    // fields checked below are not set up.
    rig.e.runFrames(1);
    for (size_t k = 0; k < cars.size(); ++k) {
        const AiCar& c = cars[k];
        EXPECT_EQ(c.target->transform().localPosition(), Vector3(0, 0, 0)) << "player " << k + 2;
        EXPECT_EQ(c.car->randomSpeedOffset, 0);
        EXPECT_EQ(c.ai->offsetRandomEulerAngle, 0);
        EXPECT_FLOAT_EQ(c.car->offsetSpeedDifficultyManager, 0.1f * static_cast<float>(k + 1)) << "element k = n - 2";
        EXPECT_FLOAT_EQ(c.ai->offsetSpeedMin, -0.5f);
        EXPECT_EQ(c.ai->offsetSpeedMax, 0) << "the upper end is the driver's own";
    }
}

TEST(CarAIRandomValues, LowRatesDrawInsideTheTableRanges) {
    AiRig rig;
    // A rate is compared with a random draw: 100 keeps the ideal value, -1 makes a deviation
    // certain.
    rig.tables({uniformTable(-1, -0.5f, 0.3f)});  // below every draw: always deviate
    AiCar c = rig.car(2);
    rig.e.runFrames(1);
    // Each pass checks the current values and only then draws new ones, so the first pass sees
    // what the first frame left behind.
    for (int draw = 0; draw < 50; ++draw) {
        const float x = c.target->transform().localPosition().x;
        EXPECT_GE(x, -0.3f);
        EXPECT_LE(x, 0.3f);
        EXPECT_GE(c.car->randomSpeedOffset, -0.5f);
        EXPECT_LE(c.car->randomSpeedOffset, 0.f);
        EXPECT_GE(c.ai->offsetRandomEulerAngle, -20.f);
        EXPECT_LE(c.ai->offsetRandomEulerAngle, 0.f);
        c.ai->F_RandomCarValues();
    }
    c.ai->allowRandomValues = false;
    // 0.05 is a value no earlier step sets, so finding exactly that afterwards shows that the
    // target was left alone, although the rate of -1 would otherwise force a new draw.
    c.target->transform().setLocalPosition({0.05f, 0, 0});
    c.ai->F_RandomCarValues();
    EXPECT_EQ(c.target->transform().localPosition().x, 0.05f) << "no draws while random values are off";
}

TEST(CarAIRandomValues, TheDifficultyChoiceSelectsTheTableAndPlayerOneIgnoresThem) {
    AiRig rig;
    rig.tables({uniformTable(100, -0.5f, 0.3f), uniformTable(100, -0.1f, 0.1f)});
    // The stored choice is a zero-based index, so 1 selects the second table, with -0.1 instead of
    // -0.5. It is stored before the first frame because that is when the drivers take their table.
    rig.prefs.setInt(std::string(kDifficultyChoise), 1);
    AiCar p1 = rig.car(1, {-3, 0, 0});
    AiCar p2 = rig.car(2);
    rig.e.runFrames(1);
    EXPECT_FLOAT_EQ(p2.ai->offsetSpeedMin, -0.1f);
    EXPECT_FLOAT_EQ(p2.ai->TargetPosMax, 0.1f);
    EXPECT_FLOAT_EQ(p1.ai->offsetSpeedMin, -0.15f) << "player 1 keeps the designer values";
    EXPECT_EQ(p1.car->offsetSpeedDifficultyManager, 0);
}

TEST(CarAIRandomValues, AMissingDifficultyEntryIsReportedAndTheDesignerValuesStay) {
    AiRig rig;
    rig.tables({uniformTable(100, -0.5f, 0.3f), uniformTable(100, -0.1f, 0.1f)});
    // Two tables give the valid choices 0 and 1, so 2 is the first index past the end.
    rig.prefs.setInt(std::string(kDifficultyChoise), 2);
    AiCar c = rig.car(2);
    rig.e.runFrames(1);
    EXPECT_FLOAT_EQ(c.ai->offsetSpeedMin, -0.15f);
    // The text must appear exactly once, so the report is not repeated while the car sets itself
    // up.
    EXPECT_EQ(rig.countLine("No difficulty table for DifficultyChoise 2 on Game_Manager (2 entries): the AI keeps "
                            "its own values"),
              1);
}

TEST(CarAIObstacles, TheLeftDiagonalRayWinsOverEveryOtherRay) {
    // Nose at z 0.16; wheel points at x +-0.06, z 0.1; a box 0.3 wide.
    const Vector3 size{0.3f, 0.3f, 0.3f};
    const Vector3 ahead{0, 0, 3};
    // The diagonal rays move 0.4 sideways for each unit ahead. Two units from the wheel point at x
    // -0.06, z 0.1 that gives x -0.86, z 2.1, which puts the box centre on the ray.
    const Vector3 leftDiagonal{-0.06f - 0.4f * 2, 0, 2.1f};
    const Vector3 rightDiagonal{0.06f + 0.4f * 2, 0, 2.1f};
    struct Case {
        const char* what;
        std::vector<Vector3> boxes;
        const char* side;
        float distanceMin, distanceMax;
    };
    // The distances run to the near face of a box. Ahead, the face is at z 2.85, and 2.85 - 0.16 =
    // 2.69 from the nose. On a diagonal, the face at z 1.95 is 1.85 ahead of the wheel point, and
    // 1.85 times the square root of 1.16 is about 1.99. The box at z 7 starts 6.69 from the nose,
    // out of the centre ray's reach.
    const Case cases[] = {
        {"nothing in sight", {}, "Null", 0, 0},
        {"all three: the left diagonal", {ahead, rightDiagonal, leftDiagonal}, "Left", 1.7f, 2.2f},
        {"ahead and right: the right diagonal", {ahead, rightDiagonal}, "Right", 1.7f, 2.2f},
        {"ahead only", {ahead}, "Right", 2.6f, 2.75f},
        {"beyond the centre ray", {{0, 0, 7}}, "Null", 0, 0},
    };
    for (const Case& c : cases) {
        // A new rig for each case keeps the boxes of one case out of the sight of the next.
        AiRig rig;
        AiCar car = rig.car(2);
        for (size_t i = 0; i < c.boxes.size(); ++i) rig.box("Box" + std::to_string(i), c.boxes[i], size);
        rig.e.runFrames(1);
        car.ai->CheckObstacles();
        EXPECT_EQ(car.ai->Obstacles, c.side) << c.what;
        // Without an obstacle the distance has no meaning, so it is compared only when a side is
        // reported.
        if (std::string(c.side) != "Null") {
            EXPECT_GE(car.ai->ObstacleDistance, c.distanceMin) << c.what;
            EXPECT_LE(car.ai->ObstacleDistance, c.distanceMax) << c.what;
        }
    }
}

TEST(CarAIObstacles, AWallAheadIsAvoidedTowardsItsOpenSide) {
    // A short wall across the road, turned: its nearer end is the obstacle's side; steer the other way.
    for (float yaw : {-25.f, 25.f}) {
        AiRig rig;
        AiCar car = rig.car(2);
        // At z 2 the diagonals are about 0.82 from the middle, outside the wall's half width of
        // 0.5, so the centre ray alone meets it. With yaw 25 the +x end comes forward to about z
        // 1.79 and the -x end goes back to about 2.21.
        rig.box("Wall", {0, 0, 2}, {1, 0.3f, 0.1f}, yaw);  // narrow enough for the diagonal rays to pass
        rig.e.runFrames(1);
        car.ai->CheckObstacles();
        const bool nearEndRight = yaw > 0;  // turning about +y brings the +x end towards the car
        EXPECT_EQ(car.ai->Obstacles, nearEndRight ? "Right" : "Left") << yaw;
        // Steering uses the side that CheckObstacles has just stored, so the two calls must stay
        // in this order.
        car.ai->TurnLeftAndRight();
        EXPECT_EQ(car.car->b_btn_Left, nearEndRight) << yaw;
        EXPECT_EQ(car.car->b_btn_Right, !nearEndRight) << yaw;
    }
}

TEST(CarAISteering, TurnsTowardsTheTargetAndHoldsStraightWithinTwoDegrees) {
    struct Case {
        const char* what;
        Vector3 targetLocal;  // relative to the route target 1.45 ahead
        bool left, right;
    };
    // The angle follows from the sideways offset over 1.45: 0.022 gives about 0.9 degrees, inside
    // the 2 degree dead zone, and 0.5 gives about 19 degrees, well outside it.
    const Case cases[] = {
        {"straight ahead", {0, 0, 0}, false, false},
        {"1 degree right", {0.022f, 0, 0}, false, false},
        {"to the right", {0.5f, 0, 0}, false, true},
        {"to the left", {-0.5f, 0, 0}, true, false},
    };
    for (const Case& c : cases) {
        AiRig rig;
        AiCar car = rig.car(2);
        rig.e.runFrames(1);
        // Random values go off before the target is placed, so that no draw can move it away from
        // the case's position.
        car.ai->allowRandomValues = false;
        car.target->transform().setLocalPosition(c.targetLocal);
        car.ai->smoothAvoid = 1;
        car.ai->TurnLeftAndRight();
        EXPECT_EQ(car.car->b_btn_Left, c.left) << c.what;
        EXPECT_EQ(car.car->b_btn_Right, c.right) << c.what;
        // An empty turn rate must end the test here, because the next line dereferences it.
        ASSERT_TRUE(car.ai->turnRate()) << c.what;
        // The rate grows in proportion to the angle: 15 degrees ask for 70, and 3 degrees for 14.
        EXPECT_NEAR(*car.ai->turnRate(), car.ai->angle / 15 * 70, 1e-4f) << c.what;
        EXPECT_EQ(car.car->eulerAngleVelocity, Vector3::zero()) << c.what << ": the car's tuning stays the designer's";
    }
}

TEST(CarAISteering, NeverPressesThePedalsWhileTheCountdownHoldsTheCar) {
    AiRig rig;
    AiCar c = rig.car(2);
    c.car->b_CountdownActivate = true;
    // The pedal starts pressed, so the test shows that the driver releases it during the countdown
    // and does not merely leave it alone.
    c.car->b_btn_Acce = true;
    // 30 frames of 0.02 s are 0.6 s, too short for the 2 s stuck wait to play a part.
    rig.e.runFrames(30);
    EXPECT_FALSE(c.car->b_btn_Acce);
    EXPECT_FALSE(c.car->b_btn_Break);
    c.car->b_CountdownActivate = false;
    // One frame after the countdown is enough for the driver to accelerate again.
    rig.e.runFrames(1);
    EXPECT_TRUE(c.car->b_btn_Acce);
}

TEST(CarAIStuck, ThreeReversesThenARespawn) {
    AiRig rig;
    AiCar c = rig.car(2);  // kinematic: its forward speed stays 0
    rig.e.runFrames(125);   // 2.5 s: waited 2 s, now reversing
    EXPECT_EQ(rig.countLine("Car need to go Backward"), 1);
    EXPECT_FALSE(c.ai->CarMoveForward);
    EXPECT_TRUE(c.car->b_btn_Break);
    EXPECT_FALSE(c.car->b_btn_Acce);
    rig.e.runFrames(30);    // 3.1 s: forward again
    EXPECT_TRUE(c.car->b_btn_Acce);

    // The first round of waiting and reversing is over by 3.1 s. At that pace three rounds end by
    // 9.3 s and a fourth wait of 2 s by 11.3 s, so the respawn falls within 11.5 s.
    rig.e.runFrames(420);   // 11.5 s
    // The comparison covers order as well as number: three reverses come first, and the fourth
    // time the car is stuck it is respawned instead.
    EXPECT_EQ(rig.lines({"Car need to go Backward", "Car need to be respawn", "Car Respawn"}),
              (std::vector<std::string>{"Car need to go Backward", "Car need to go Backward", "Car need to go Backward",
                                        "Car need to be respawn", "Car Respawn"}));
    EXPECT_TRUE(c.car->b_CarIsRespawning);
    // The count starts again from zero, so a car that gets stuck after its respawn has its three
    // reverses back.
    EXPECT_EQ(c.ai->HowManyTimeCarCantMove, 0);
}

TEST(CarAIStuck, RegainingSpeedCancelsAPendingReverseWhenAsked) {
    AiRig rig;
    AiCar c = rig.car(2);
    c.ai->CheckCarVelocity = true;
    rig.e.runFrames(1);
    // The wait is started by hand under the name that isRoutineRunning looks up, so the test need
    // not first stand still until the driver starts it.
    c.ai->startRoutine("WaitBeforeGoBackward", c.ai->WaitBeforeGoBackward());
    // A kinematic body keeps a forward speed of 0, so the body must become dynamic before it is
    // given a velocity. Gravity is off because nothing here holds the car up.
    c.rb->setKinematic(false);
    rig.world.gravity = {0, 0, 0};
    c.rb->setVelocity({0, 0, 1});
    rig.e.runFrames(1);
    // Both the routine and its flags must be back to normal; a flag left behind would keep the car
    // in reverse although the wait is gone.
    EXPECT_FALSE(c.ai->isRoutineRunning("WaitBeforeGoBackward"));
    EXPECT_TRUE(c.ai->CarMoveForward);
    EXPECT_FALSE(c.ai->b_endBackward);
}

// A car that keeps driving but no longer gains ground along the route goes back to the road: one
// that faces the wrong way soon, one on another pass of the route (over it, where its progress
// stays) after kLostTime. One that follows the route never does.
TEST(CarAIStuck, DrivingWithoutGainingGroundAlongTheRouteEndsInARespawn) {
    struct Case {
        const char* what;
        float yaw;        // degrees, the way the car faces and drives
        float height;     // units above the route
        float respawnAt;  // s; 0 = not within 12 s
    };
    // Twice kOtherLevel puts the third car clearly on another level while it still drives in the
    // right direction, so it gets the long limit and not the wrong-way one.
    const Case cases[] = {{"along the route", 0, 0, 0},
                          {"the wrong way", 180, 0, CarAI::kWrongWayLimit},
                          {"along it on another pass above", 0, 2 * CarPathFollow::kOtherLevel, CarAI::kLostTime}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        AiRig rig;
        GameObject& path = rig.e.createObject("Track_Path");
        // The first leg is 60 units long. At 2 units/s the car covers 24 units in 12 s, so the car
        // that follows the route never reaches a corner it would have to steer through.
        for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{0, 0, 60}, Vector3{20, 0, 60}, Vector3{20, 0, -20}}) {
            GameObject& w = rig.child(path, "W", {});
            w.transform().setLocalPosition(p);
        }
        path.addComponent<vexa::WaypointCircuit>();
        AiCar c = rig.car(2, {0, k.height, 0});
        c.object->addComponent<CarPathFollow>();
        c.object->transform().setRotation(Quaternion::euler(0, k.yaw, 0));
        c.rb->setKinematic(false);
        rig.world.gravity = {0, 0, 0};
        // 0 means that no respawn was seen, which matches the respawnAt of 0 in the first case, so
        // one comparison serves all three.
        int respawnedAt = 0;
        // 600 frames are 12 s, and the loop ends at the first respawn so that its frame is kept.
        for (int frame = 1; frame <= 600 && !respawnedAt; ++frame) {
            // The velocity is set again before each frame, so the car keeps 2 units/s along its
            // own nose whatever the driver's forces do. Once it is respawning, the test no longer
            // pushes it.
            if (!c.car->b_CarIsRespawning) c.rb->setVelocity(c.object->transform().forward() * 2);
            rig.e.runFrames(1);
            if (c.car->b_CarIsRespawning) respawnedAt = frame;
        }
        // At 50 frames per second a limit in seconds times 50 is a frame number; the 2 frames of
        // slack allow for when within a frame the limit is noticed.
        EXPECT_NEAR(respawnedAt, k.respawnAt * 50, 2);
        EXPECT_EQ(rig.countLine("Car need to go Backward"), 0) << "it never stood still";
    }
}

TEST(CarAIContacts, OnlyHardHitsFromHumanCarsHoldTheAI) {
    struct Case {
        const char* what;
        const char* other;  // "human", "human part" (a child collider), "ai" or "wall"
        float speed;        // units/s
        float hold;         // s, 0 when ignored
    };
    // For human cars 1.4 is ignored, 3 holds for half a second and 6 for a whole one. The AI car
    // and the wall use 6 as well, so it is what they are, not their speed, that makes the driver
    // ignore them.
    const Case cases[] = {
        {"a nudge from an AI car", "ai", 6, 0},
        {"a soft touch from a human", "human", 1.4f, 0},
        {"a human hit", "human", 3, 0.5f},
        {"a hard human hit", "human", 6, 1},
        {"a human hit on one of its child colliders", "human part", 3, 0.5f},
        {"a wall", "wall", 6, 0},
    };
    for (const Case& c : cases) {
        AiRig rig;
        AiCar me = rig.car(2);
        me.ai->CheckCarVelocity = true;  // no stuck recovery in the way
        AiCar human = rig.car(1, {3, 0, 0}, false);
        AiCar rival = rig.car(3, {-3, 0, 0});
        GameObject& wall = rig.box("Wall", {0, 0, -5}, {1, 1, 1});
        wall.tag = "Wall";
        rig.e.runFrames(2);
        // The pedal must be down before the hit, or finding it released later would prove nothing.
        ASSERT_TRUE(me.car->b_btn_Acce);

        vexa::Collision hit;
        const std::string other = c.other;
        hit.gameObject = other == "human" ? human.object : other == "ai" ? rival.object : &wall;
        if (other == "human part") {
            // The part carries no Car tag, so the human car can be recognised only through the
            // rigidbody the collision names.
            hit.gameObject = human.car->frontCapsuleCollider;  // untagged
            hit.rigidbody = human.rb;
        }
        hit.relativeVelocity = {c.speed, 0, 0};
        // The handler is called directly, which gives the exact relative speed of the case without
        // a simulated crash.
        me.ai->onCollisionEnter(hit);
        EXPECT_EQ(me.ai->b_contactWithOtherCar, c.hold > 0) << c.what;
        if (c.hold == 0) continue;
        EXPECT_FALSE(me.car->b_btn_Acce) << c.what;
        // This stops about 0.1 s before the hold ends: some 20 frames for 0.5 s and 45 for 1 s.
        // The 10 frames further down add 0.2 s and so pass the end.
        rig.e.runFrames(static_cast<int>((c.hold - 0.1f) / 0.02f));
        EXPECT_TRUE(me.ai->b_contactWithOtherCar) << c.what;
        EXPECT_FALSE(me.car->b_btn_Acce) << c.what << ": the pedals stay released";
        rig.e.runFrames(10);
        EXPECT_FALSE(me.ai->b_contactWithOtherCar) << c.what;
        EXPECT_TRUE(me.car->b_btn_Acce) << c.what;
    }
}

TEST(CarAIPause, APausedDriverStopsCounting) {
    AiRig rig;
    AiCar c = rig.car(2);
    rig.e.runFrames(50);  // 1 s into the 2 s wait
    c.ai->Pause();
    rig.e.runFrames(200);
    EXPECT_EQ(rig.countLine("Car need to go Backward"), 0);
    // Pause is a toggle, so the second call resumes the driver.
    c.ai->Pause();
    // 1.2 s more makes 2.2 s of counted time, just past the 2 s wait. A count that began again at
    // the resume would stand at 1.2 s and log nothing.
    rig.e.runFrames(60);
    EXPECT_EQ(rig.countLine("Car need to go Backward"), 1);
}

} // namespace
} // namespace vexa_game::test
