// The driving step on flat and sloped ground: suspension, drive, steering,
// reverse, speed clamp, stuck timer, countdown and the small read-outs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "car/car_fixture.h"
#include "car/grip_datas.h"
#include "platform/ui/text.h"

namespace car_test {
namespace {

// Being an int, it divides without a remainder: kSecond / 2 is 25 steps, and kSecond / 4 is 12
// steps, or 0.24 s.
constexpr int kSecond = 50; // fixed steps per second

float groundHeight(const CarParts& p) {
    return p.root->transform().position().y;
}

// Member order matters: s is built first because p's initialiser adds ground and car to it, and
// car then binds to the controller held in p.
struct DrivingCar {
    CarScene s;
    CarParts p;
    CarController& car;
    explicit DrivingCar(CarSpec spec = {}, float slopeDeg = 0, std::string groundTag = "Asphalt")
        : p(make(s, spec, slopeDeg, std::move(groundTag))), car(*p.car) {}
    // Static, because it runs while p is still being initialised and may touch nothing but the
    // scene. The spec is taken by value, so the caller's copy stays as it was.
    static CarParts make(CarScene& s, CarSpec spec, float slopeDeg, std::string tag) {
        s.addGround(slopeDeg, std::move(tag));
        // On a slope the start position is turned about the world origin along with the car, so
        // the car keeps its clearance measured square to the ground. Any euler already in the spec
        // is overwritten.
        if (slopeDeg != 0) {
            spec.euler = {slopeDeg, 0, 0};
            spec.position = Quaternion::euler(slopeDeg, 0, 0) * spec.position;
        }
        return s.addCar(spec);
    }
    Vector3 position() const { return p.root->transform().position(); }
    // Unsigned and taken over all three axes, so vertical bouncing counts too; tests that need a
    // direction use _localVelovity().
    float speed() const { return p.rb->velocity().magnitude(); }
};

// ---- suspension ----

TEST(CarSuspension, RestsLevelWhereTheSpringsCarryItsWeight) {
    DrivingCar t;
    t.s.steps(2 * kSecond);
    // 9.81 / 240 is about 0.041, which puts the resting height near 0.099. The tolerance of 0.004
    // is roughly a tenth of the compression.
    const float compression = 9.81f / (4 * 60.f); // m g / 4 k
    EXPECT_NEAR(groundHeight(t.p), 0.14f - compression, 0.004f);
    // The y of the up vector is the cosine of the tilt, so 0.9995 allows about 1.8 degrees.
    EXPECT_GT(t.p.root->transform().up().y, 0.9995f);
    EXPECT_LT(t.speed(), 0.01f);
    EXPECT_EQ(t.car.NumberOfWheelThatTouchGround, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(t.car.current_Length2[static_cast<size_t>(i)], compression, 0.004f) << i;
}

TEST(CarSuspension, AStandingCarTurnsItsSpringsTowardWorldUp) {
    DrivingCar t;
    t.s.steps(kSecond / 2);
    // Two readings half a second apart measure the rate alone, whatever the blend did while the
    // car was settling: 0.4 per second x 0.5 s = 0.2.
    const float s1 = t.car.Slide_01, s2 = t.car.Slide_02;
    t.s.steps(kSecond / 2);
    // Every touching wheel moves the blend: 4 x 0.1 per second with curve_01 at 1.
    EXPECT_NEAR(s1 - t.car.Slide_01, 0.2f, 1e-3f);
    EXPECT_NEAR(t.car.Slide_02 - s2, 0.2f, 1e-3f);
    // What one weight loses the other gains, so the pair keeps summing to 1.
    EXPECT_NEAR(t.car.Slide_01 + t.car.Slide_02, 1, 1e-4f);
    EXPECT_FLOAT_EQ(t.car.Slide_03, 1);
    // At 0.4 per second a full swing from 1 to 0 takes 2.5 s. By now 150 steps, or 3 s, have run,
    // so both weights sit on their end values and can be compared exactly.
    t.s.steps(2 * kSecond);
    EXPECT_EQ(t.car.Slide_01, 0);
    EXPECT_EQ(t.car.Slide_02, 1);
    EXPECT_GT(t.p.root->transform().up().y, 0.9995f) << "still level";
}

TEST(CarSuspension, ACrawlingCarBlendsBySlope) {
    struct Case {
        float slopeDeg;
        // The targets are 1 - k and k, so they sum to 1 even when they leave the 0 to 1 range: 2 +
        // -1 on the level, 8/9 + 1/9 at 10 degrees.
        float slide01, slide02;
    };
    // Level ground gives slope 0 and k = -1 (targets 2 and -1); 10 degrees gives slope 100 and k = 1/9.
    const Case cases[] = {{0, 2, -1}, {10, 8.f / 9, 1.f / 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slopeDeg);
        DrivingCar t({}, c.slopeDeg);
        t.s.steps(5);
        for (int i = 0; i < 3 * kSecond; ++i) {
            // Set again before each step, since gravity, springs and grip change the velocity
            // during a step. Forward is the car's own axis, so on the slope the crawl runs along
            // the ground.
            t.p.rb->setVelocity(t.p.root->transform().forward());  // 1 unit/s: crawling
            t.s.steps(1);
        }
        EXPECT_NEAR(t.car.Slide_01, c.slide01, 1e-4f);
        EXPECT_NEAR(t.car.Slide_02, c.slide02, 1e-4f);
        // Zero here against 1 for the standing car, which shows that crawling takes a different
        // branch of the blend.
        EXPECT_EQ(t.car.Slide_03, 0);
    }
}

TEST(CarSuspension, AWallUnderAWheelStopsTheDriveAndTheCount) {
    // Both runs share every step and differ just in the ground's tag, so any difference in the
    // result comes from the tag.
    for (const bool wall : {false, true}) {
        DrivingCar t({}, 0, wall ? "Wall" : "Asphalt");
        t.s.steps(5);
        const float z0 = t.position().z;
        t.car.b_btn_Acce = true;
        t.s.steps(kSecond / 2);
        EXPECT_EQ(t.car.StopAcceleration, wall);
        // The wheels still have ground below them in the wall case; the tag alone keeps them out
        // of the count.
        EXPECT_EQ(t.car.NumberOfWheelThatTouchGround, wall ? 0 : 4);
        if (wall) {
            // Not an exact match, because the car may still shift a little as it settles.
            EXPECT_LT(std::fabs(t.position().z - z0), 0.05f);
        } else {
            EXPECT_GT(t.position().z - z0, 0.3f);
        }
    }
}

// ---- drive and steering ----

TEST(CarDrive, FullLockComesAfterAFifthOfASecondRightAndTwentySeventiethsLeft) {
    struct Case {
        bool right;
        // At 0.02 s a step, the right lock gains 2 degrees a step and needs 10. The left gains
        // 1.4, reaching 19.6 after 14 steps, so the 15th is the one that gets to 20.
        int steps; // after the steering reaches full: 20 / 100 s right, 20 / 70 s left
    };
    for (const Case c : {Case{true, 10}, Case{false, 15}}) {
        SCOPED_TRACE(c.right ? "right" : "left");
        CarSpec spec;
        spec.curveRotation = AnimationCurve::constant(0, 1, 10); // full steering in one step
        DrivingCar t(spec);
        t.s.steps(5);
        t.car.b_btn_Acce = true;
        t.s.steps(kSecond);
        // The skid and drift checks below need a car that is really rolling forward, so the test
        // stops here if it is not.
        ASSERT_GT(t.car._localVelovity(), 1.f);
        (c.right ? t.car.b_btn_Right : t.car.b_btn_Left) = true;
        t.s.steps(1);
        ASSERT_EQ(std::fabs(t.car.btn_Rotation), 1);
        // Read after the first steering step, so the comparison below covers just the steps on the
        // way to full lock.
        const float grip = t.car.CoeffZ;
        // One steering step has already run and one is kept back, so this stops exactly one step
        // short of full lock: 1 + 8 = 9 on the right, 1 + 13 = 14 on the left.
        t.s.steps(c.steps - 2);
        EXPECT_FALSE(t.car.Once) << "no skid before full lock";
        EXPECT_EQ(t.car.CoeffZ, grip);
        t.s.steps(1);
        // Exact equality holds because the angle is capped; uncapped, the left lock would be at 21
        // degrees after 15 steps.
        EXPECT_EQ(std::fabs(t.car.tmpAngle[0]), 20);
        EXPECT_TRUE(t.car.Once);
        EXPECT_FALSE(t.p.skidSound->mute);
        EXPECT_LT(t.car.CoeffZ, grip) << "the car starts to drift";
        t.s.steps(5);
        // The body's false rotation goes against the wheels: -5 while they stand at +20, and 5 at
        // -20.
        EXPECT_FLOAT_EQ(t.car.tmpFakeBodyRotation, c.right ? -5.f : 5.f);
        EXPECT_FLOAT_EQ(t.car.tmpAngle[1], c.right ? 20.f : -20.f);
        const float wheelYaw = t.p.wheelX[0]->transform().localEulerAngles().y;
        // Adding 360 before the fmod gives one form for either way of reporting the angle: -20 and
        // 340 both become 340, and 20 stays 20.
        EXPECT_NEAR(std::fmod(wheelYaw + 360.f, 360.f), c.right ? 20.f : 340.f, 0.01f);
    }
}

TEST(CarDrive, ReversingTurnsTheOtherWay) {
    DrivingCar t;
    t.s.steps(5);
    t.car.b_btn_Acce = true;
    t.s.steps(kSecond);
    t.car.b_btn_Right = true;
    float yaw = yawOf(t.p.root->transform());
    t.s.steps(kSecond / 4);
    EXPECT_GT(yawOf(t.p.root->transform()) - yaw, 5) << "forward: right turns right";

    t.car.Btn_AccelerationDeactivate();
    t.car.b_btn_Right = false;
    t.car.Btn_BreakActivate();
    // The brake first has to stop the car before it can push it backward, hence the full two
    // seconds.
    t.s.steps(2 * kSecond);
    // Without real backward motion the turning check below would prove nothing, so the test ends
    // here if the car is not reversing.
    ASSERT_LT(t.car._localVelovity(), -0.4f);
    EXPECT_NEAR(t.car.tmpmulti, 0.25f, 0.01f) << "reverse pushes with a quarter of the force";
    EXPECT_FLOAT_EQ(t.car.DirBackward_, -1);
    t.car.b_btn_Right = true;
    // Read again, because the forward turn has already changed the heading.
    yaw = yawOf(t.p.root->transform());
    t.s.steps(kSecond / 4);
    EXPECT_LT(yawOf(t.p.root->transform()) - yaw, -2) << "reversing: right turns left";
}

TEST(CarDrive, TheTopSpeedIsClampedOnTheGroundAndWhileFalling) {
    struct Case {
        const char* what;
        bool falling;
        float mobileOffset, randomOffset;
    };
    const Case cases[] = {
        {"pushed on the ground", false, 0, 0},
        {"falling", true, 0, 0},
        {"falling with offsets", true, 1, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarScene s;
        if (!c.falling) s.addGround();
        CarSpec spec;
        spec.position = {0, c.falling ? 50.f : 0.1f, 0};
        CarParts p = s.addCar(spec);
        p.car->offsetSpeedForMobile = c.mobileOffset;
        p.car->randomSpeedOffset = c.randomOffset;
        // The cap is the base speed of 3 plus both offsets: 3 in the first two cases and 4.5 in
        // the last.
        const float S = 3 + c.mobileOffset + c.randomOffset;
        s.steps(5);
        // More than three times the cap, so the clamp has to act. The speed is sampled after each
        // step, so the 10 itself is not recorded.
        if (!c.falling) p.rb->setVelocity({0, 0, 10});
        float fastest = 0;
        for (int i = 0; i < 2 * kSecond; ++i) {
            s.steps(1);
            fastest = std::max(fastest, p.rb->velocity().magnitude());
        }
        // One step of gravity adds 9.81 x 0.02, about 0.2, so the limit is near 3.21 without
        // offsets and 4.71 with them.
        EXPECT_LE(fastest, S + 9.81f * kDt + 0.01f) << "at most one step of gravity past S";
        if (c.falling) {
            // Shows that the fall really got up to the cap; otherwise a car that fell too slowly
            // would pass the upper limit without testing it.
            EXPECT_GT(fastest, S);
        }
    }
}

TEST(CarDrive, AnAiCarLeavesTheGridAtFullThrottle) {
    CarSpec spec;
    spec.ai = true;
    spec.playerNumber = 3;
    DrivingCar t(spec);
    t.s.steps(5);
    // Lowered on purpose, so that the return to refCoeffZ_Max below is visible.
    t.car.CoeffZ = 0.7f;
    t.car.b_btn_Acce = true;
    // A single step is all the car gets: a throttle that ramped up gradually would not yet read 1.
    t.s.steps(1);
    EXPECT_FALSE(t.car.b_MaxAccelerationAfterCountdown);
    EXPECT_EQ(t.car.Input_Acceleration, 1);
    EXPECT_EQ(t.car.tmpmulti, 1);
    EXPECT_EQ(t.car.ReachMaxRotationAcc, 1);
    EXPECT_EQ(t.car.CoeffZ, t.car.refCoeffZ_Max);
}

TEST(CarDrive, TheCountdownHoldsTheCarButRevsTheEngine) {
    struct Case {
        bool forward;
        float pitch; // target: 0.5 + 0.9 x 3 / 4 forward, 0.5 in reverse
    };
    for (const Case c : {Case{true, 0.5f + 0.9f * 3 / 4}, Case{false, 0.5f}}) {
        DrivingCar t;
        // Raises the top speed from 3 to 4, which shows up in the pitch: 0.5 + 0.9 x 3 / 4 =
        // 1.175, where no offset would give 1.4.
        t.car.offsetSpeedForMobile = 1;
        t.car.b_CountdownActivate = true;
        // The car settles on its springs first, so that the sinking does not count as movement
        // from start.
        t.s.steps(kSecond / 2);
        const Vector3 start = t.position();
        (c.forward ? t.car.b_btn_Acce : t.car.b_btn_Break) = true;
        t.car.b_btn_Right = true;
        t.s.steps(2 * kSecond);
        EXPECT_LT((t.position() - start).magnitude(), 0.01f) << "no drive, no turn";
        EXPECT_NEAR(t.p.engineSound->pitch, c.pitch, 1e-4f);
        EXPECT_EQ(t.car.timerBeforeRespawn, 0);
    }
}

TEST(CarDrive, TheEnginePitchFollowsTheSpeedWhenRacing) {
    DrivingCar t;
    t.s.steps(5);
    t.car.b_btn_Acce = true;
    t.s.steps(3 * kSecond);
    // At the full speed of 3 this comes to 1.4, and at rest to 0.5.
    EXPECT_NEAR(t.p.engineSound->pitch, t.car.Speed * 0.9f / 3 + 0.5f, 0.05f);
    t.car.b_btn_Acce = false;
    // A second scene without ground, so no wheel can touch. The car gains speed as it falls, yet
    // the pitch stays at 0.5 instead of following it.
    CarScene air;
    CarSpec high;
    high.position = {0, 30, 0};
    CarParts p = air.addCar(high);
    air.steps(kSecond / 2);
    EXPECT_NEAR(p.engineSound->pitch, 0.5f, 1e-4f) << "airborne: toward 0.5";
}

// ---- stuck timer ----

TEST(CarStuckTimer, RespawnsAHumanCarOnItsRoofAndAnyStoppedAiCar) {
    struct Case {
        const char* what;
        bool ai, onRoof, respawns;
    };
    const Case cases[] = {
        {"human on its roof", false, true, true},
        {"human on its wheels", false, false, false},
        {"ai on its wheels", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarSpec spec;
        spec.ai = c.ai;
        spec.playerNumber = c.ai ? 3 : 1;
        if (c.onRoof) {
            spec.euler = {0, 0, 180};
            spec.position = {0, 0.08f, 0};
        }
        DrivingCar t(spec);
        int counting = -1; // first step with the timer running
        // Five seconds leave room for settling plus the three-second count. The loop ends as soon
        // as the respawn flag is set, so the timer is read at the moment it fired.
        for (int i = 0; i < 5 * kSecond && !t.car.b_CarIsRespawning; ++i) {
            t.s.steps(1);
            if (counting < 0 && t.car.timerBeforeRespawn > 0) counting = i;
        }
        EXPECT_EQ(t.car.b_CarIsRespawning, c.respawns);
        if (c.respawns) {
            // The timer must have been seen running, so a respawn that skipped the count would
            // fail here.
            ASSERT_GE(counting, 0);
            EXPECT_EQ(t.car.timerBeforeRespawn, 3);
            EXPECT_TRUE(t.s.e.log().contains("Car Respawn"));
        } else {
            EXPECT_EQ(t.car.timerBeforeRespawn, 0);
        }
    }
}

TEST(CarStuckTimer, CountsThreeSecondsOfStandingStill) {
    CarSpec spec;
    spec.ai = true;
    spec.playerNumber = 3;
    DrivingCar t(spec);
    t.s.steps(kSecond / 2);
    ASSERT_LT(t.speed(), 0.1f);
    // The timer may already have started while the car settled, so the test measures the gain from
    // here rather than the total.
    const float before = t.car.timerBeforeRespawn;
    t.s.steps(kSecond);
    EXPECT_NEAR(t.car.timerBeforeRespawn - before, 1, 1e-3f);
    t.car.raceIsFinished = true; // a finished car keeps its timer still
    t.s.steps(kSecond);
    EXPECT_NEAR(t.car.timerBeforeRespawn - before, 1, 1e-3f);
    EXPECT_FALSE(t.car.b_CarIsRespawning);
}

// ---- pause ----

TEST(CarPause, ResumingGivesBackTheSameVelocity) {
    for (const bool respawning : {false, true}) {
        SCOPED_TRACE(respawning ? "respawning" : "racing");
        DrivingCar t;
        t.s.steps(5);
        t.car.b_btn_Acce = true;
        t.s.steps(kSecond);
        const Vector3 v = t.p.rb->velocity();
        ASSERT_GT(v.magnitude(), 2.f);
        // Pause() is a toggle: this call freezes the body by making it kinematic, and the second
        // call below resumes.
        t.car.Pause();
        EXPECT_TRUE(t.car.b_Pause);
        EXPECT_TRUE(t.p.rb->isKinematic());
        const Vector3 at = t.position();
        const float throttle = t.car.Input_Acceleration;
        // Releasing the throttle during the pause would lower Input_Acceleration if the controls
        // were still being processed.
        t.car.b_btn_Acce = false;
        t.s.steps(kSecond / 2);
        EXPECT_EQ(t.position(), at);
        EXPECT_EQ(t.car.Input_Acceleration, throttle) << "the control stage waits";
        t.car.b_CarIsRespawning = respawning;
        t.car.Pause();
        EXPECT_FALSE(t.car.b_Pause);
        // A car that is respawning when the pause ends stays kinematic, so its velocity is not
        // compared.
        EXPECT_EQ(t.p.rb->isKinematic(), respawning);
        if (!respawning) {
            // No step runs between resuming and this check, so the velocity must come back exactly
            // as it was.
            EXPECT_EQ(t.p.rb->velocity(), v);
        }
    }
}

TEST(CarPause, APausedSlowCarStillRegainsItsSlowGrip) {
    DrivingCar t;
    t.s.steps(kSecond);
    t.car.CoeffZ = 1.5f;
    t.car.Pause();
    t.s.steps(1);
    // The grip climbs by 40 a second, or 0.8 a step, so 1.5 becomes 2.3.
    EXPECT_NEAR(t.car.CoeffZ, 1.5f + 40 * kDt, 1e-5f);
    t.s.steps(kSecond);
    // Exact, because the climb stops at the slow grip value instead of passing it.
    EXPECT_EQ(t.car.CoeffZ, t.car.CoeffZWhenCarIsSlow);
    EXPECT_EQ(t.car.timerBeforeRespawn, 0);
}

// ---- read-outs ----

TEST(CarReadouts, KmhShowsFiveUnitsPerSecondAs220) {
    // The factor is 44 and the result a whole number: 0.05 gives 2.2 and shows 2, 0.01 gives 0.44
    // and shows 0. Direction is ignored, so sideways and upward motion count as well.
    const std::pair<Vector3, float> cases[] = {
        {{0, 0, 5}, 220},   {{-5, 0, 0}, 220},   {{0, 0, 0.01f}, 0},
        {{0, 0, 0.05f}, 2}, {{0, 2.5f, 0}, 110}, {{0, 0, 0}, 0},
    };
    CarScene s;
    CarParts p = s.addCar();
    s.physics.gravity = {};
    s.steps(1);
    for (const auto& [v, kmh] : cases) {
        p.rb->setVelocity(v);
        EXPECT_EQ(p.car->Vexa_KMH(), kmh) << v.x << " " << v.y << " " << v.z;
    }
}

TEST(CarReadouts, LocalVelocityIsTheForwardSpeed) {
    CarScene s;
    CarSpec spec;
    // Turned away from the world z axis, so that a read-out using world z instead of the car's
    // forward would fail: {0, 0, 4} is purely sideways here and must read 0.
    spec.euler = {0, 90, 0}; // facing +x
    CarParts p = s.addCar(spec);
    s.steps(1);
    p.rb->setVelocity({3, 0, 0});
    EXPECT_NEAR(p.car->_localVelovity(), 3, 1e-5f);
    p.rb->setVelocity({-2, 0, 0});
    EXPECT_NEAR(p.car->_localVelovity(), -2, 1e-5f);
    p.rb->setVelocity({0, 0, 4});
    EXPECT_NEAR(p.car->_localVelovity(), 0, 1e-5f);
}

TEST(CarReadouts, AngleDirTellsTheSide) {
    CarScene s;
    CarController& car = *s.addCar().car;
    const Vector3 fwd{0, 0, 1}, up{0, 1, 0};
    EXPECT_EQ(car.AngleDir(fwd, {1, 0, 1}, up), 1);
    EXPECT_EQ(car.AngleDir(fwd, {-1, 0, 1}, up), -1);
    // The target need not have unit length, and straight ahead gives exactly 0.
    EXPECT_EQ(car.AngleDir(fwd, {0, 0, 3}, up), 0);
}

// ---- nitro check ----

TEST(CarNitro, APickupBoostEndsWhenTheClockReachesItsEnd) {
    struct Case {
        const char* what;
        std::string clock;
        bool purchased;
        bool ended;
        int gameTimer;
    };
    const Case cases[] = {
        {"before the end", "14:500", false, false, 14},
        {"at the end", "15:000", false, true, 15},
        {"past the end", "16:020", false, true, 16},
        {"purchased boosts are left alone", "20:000", true, false, 20},
        {"no number keeps the last value", "--:--", false, false, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarScene s;
        GameObject& label = s.e.createObject("Timer");
        // The test hands the car no pointer to this label, so the tag is what links the two; both
        // are in place before the first step.
        label.tag = "Timer_Text";
        auto& text = label.addComponent<Text>();
        CarParts p = s.addCar();
        CarController& car = *p.car;
        // The first step reads 12 from this text, and that is the value the "--:--" case has to
        // keep.
        text.text = "12:000";
        s.steps(1);
        // The boost is set up after that first step, so the step below is the first to judge it
        // against the clock.
        car.MaxSpeed = 6;
        car.nitroPickupIncrease = 0.5f; // a boost started at 5.5 and capped at 6
        car.Nitro = true;
        car.Nitro_UiOrPrefab = c.purchased;
        car.Game_Timer_Last = 15;
        text.text = c.clock;
        s.steps(1);
        EXPECT_EQ(car.Game_Timer, c.gameTimer);
        EXPECT_EQ(car.Nitro, !c.ended);
        // Ending the boost takes its increase back off: 6 - 0.5 = 5.5.
        EXPECT_FLOAT_EQ(car.MaxSpeed, c.ended ? 5.5f : 6.f);
        EXPECT_EQ(car.Game_Timer_Last, c.ended ? 0 : 15);
    }
}

// ---- surface lookup ----

TEST(CarSurface, CopiesTheGripOfTheGroundTagWhenItChanges) {
    auto grip = std::make_shared<vexa_game::grip_Datas>();
    vexa_game::_Surface asphalt; // defaults: "Asphalt", 1.5, 1, 20, 0.12, 10
    vexa_game::_Surface grass{"Grass", 1, 0.7f, 45, 0.25f, 16};
    // The order sets the indices checked below: Asphalt is record 0, which also serves as the
    // fallback for unknown tags, and Grass is record 1.
    grip->listOfSurface = {asphalt, grass};

    CarScene s;
    GameObject& ground = s.addGround(0, "Grass");
    CarParts p = s.addCar();
    CarController& car = *p.car;
    car.gripSurface = grip;
    s.steps(1);
    car.CheckSurface();
    EXPECT_EQ(car.LastSuface, 1);
    EXPECT_EQ(car.BrakeForce, 45);
    EXPECT_EQ(car.CoeffZWhenCarIsSlow, 1);
    EXPECT_FLOAT_EQ(car.GripForward, 0.7f);
    EXPECT_FLOAT_EQ(car.SlideCoeff, 0.25f);
    EXPECT_EQ(car.SlideEulerAngleY, 16);

    ground.tag = "Asphalt";
    car.CheckSurface();
    EXPECT_EQ(car.LastSuface, 0);
    EXPECT_EQ(car.BrakeForce, 20);

    // 35 appears in neither record, so any copy would replace it with 20 or 45 and be noticed.
    car.BrakeForce = 35;
    ground.tag = "Sand"; // no record, already on record 0: nothing
    car.CheckSurface();
    EXPECT_EQ(car.BrakeForce, 35);
    ground.tag = "Asphalt"; // the same record again: nothing copied
    car.CheckSurface();
    EXPECT_EQ(car.BrakeForce, 35);

    // Moves to record 1 first, so that the unknown tag now means a change of record and the
    // fallback is copied.
    ground.tag = "Grass";
    car.CheckSurface();
    ground.tag = "Sand"; // unknown after another record: back to record 0
    car.CheckSurface();
    EXPECT_EQ(car.LastSuface, 0);
    EXPECT_EQ(car.BrakeForce, 20);

    car.gripSurface.reset();
    car.BrakeForce = 35;
    // With the table in place this tag would bring in a brake force of 45.
    ground.tag = "Grass";
    car.CheckSurface();
    EXPECT_EQ(car.BrakeForce, 35) << "no grip table: nothing";
}

} // namespace
} // namespace car_test
