// Car-to-car impacts: small and big, the grip given back, and the arming of
// a human car that swerves at top speed.
#include <gtest/gtest.h>

#include <string>

#include "ai/car_ai.h"
#include "car/car_fixture.h"
#include "car/impact.h"
#include "platform/physics/collision.h"

namespace car_test {
namespace {

using vexa_game::CarAI;
using vexa_game::impact;

constexpr int kSecond = 50;  // frames

class ImpactScene : public CarScene {
public:
    CarParts hit;    // the car whose impact is watched
    CarParts other;  // the car it touches
    impact* hitImpact = nullptr;
    impact* otherImpact = nullptr;

    ImpactScene() {
        addGround();
        hit = addCar();
        CarSpec spec;
        spec.name = "Other";
        spec.position = {5, 0.1f, 0};
        spec.playerNumber = 2;
        other = addCar(spec);
        hitImpact = &hit.root->addComponent<impact>();
        otherImpact = &other.root->addComponent<impact>();
        steps(10);
    }

    Collision contactWith(const CarParts& p) const {
        Collision c;
        c.collider = p.car->BodyCollider->getComponent<BoxCollider>();
        c.gameObject = &c.collider->gameObject();
        c.rigidbody = p.rb;
        c.relativeVelocity = {0, 0, -2};
        ContactPoint point;
        point.point = p.root->transform().position();
        c.contacts.push_back(point);
        return c;
    }
};

TEST(Impact, SizeDependsOnWhetherTheOtherCarIsAnArmedHuman) {
    struct Case {
        const char* what;
        bool otherAI;
        bool otherArmed;
        float power;     // units/s
        int gripFrames;  // frames without grip
        float volume;
    };
    const Case cases[] = {
        {"an AI car gives the small one", true, true, 0.5f, 13, 0.05f},
        {"an unarmed human car gives the small one", false, false, 0.5f, 13, 0.05f},
        {"an armed human car gives the big one", false, true, 0.75f, kSecond, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImpactScene s;
        if (c.otherAI) s.other.root->addComponent<CarAI>();
        s.otherImpact->b_CheckBigImpactStep_Two = c.otherArmed;
        CarController& car = *s.hit.car;
        car.Coeff = 0.15f;
        s.hit.rb->setVelocity({0, 0, 2});

        s.hitImpact->onCollisionEnter(s.contactWith(s.other));
        EXPECT_EQ(car.BrakeForce, 0);
        EXPECT_EQ(car.Coeff, 0);
        EXPECT_EQ(car.CoeffZ, 0);
        EXPECT_TRUE(car.b_AccelerationImpact);
        EXPECT_EQ(s.hitImpact->power, c.power);
        EXPECT_NEAR(s.hitImpact->audioSource->volume, c.volume, 1e-6f);
        EXPECT_TRUE(s.hitImpact->audioSource->isPlaying());

        // Speed is taken off along the car's own velocity.
        s.steps(1);
        EXPECT_NEAR(s.hit.rb->velocity().z, 2 - c.power, 0.05f);

        // A second contact during the impact changes nothing.
        s.otherImpact->b_CheckBigImpactStep_Two = true;
        s.hitImpact->onCollisionEnter(s.contactWith(s.other));
        EXPECT_EQ(s.hitImpact->power, c.power);

        int frames = 1;
        while (car.b_AccelerationImpact && frames < 2 * kSecond) {
            EXPECT_EQ(car.BrakeForce, 0);  // no drag and no angular damping meanwhile
            s.steps(1);
            ++frames;
        }
        EXPECT_NEAR(frames, c.gripFrames, 1);
        // The fixed grip values come back, not the car's own.
        EXPECT_EQ(car.BrakeForce, 35);
        EXPECT_FLOAT_EQ(car.Coeff, 0.2f);
        EXPECT_FLOAT_EQ(car.CoeffZ, 1.5f);
    }
}

TEST(Impact, ContactsThatAreNoImpact) {
    struct Case {
        const char* what;
        bool wall;
        bool finished;
    };
    for (const Case c : {Case{"a barrier", true, false}, Case{"after the finish", false, true}}) {
        SCOPED_TRACE(c.what);
        ImpactScene s;
        s.hit.car->raceIsFinished = c.finished;
        Collision contact = s.contactWith(s.other);
        if (c.wall) {
            GameObject& barrier = s.e.createObject("Barrier");
            barrier.tag = "Wall";
            contact.collider = &barrier.addComponent<BoxCollider>();
            contact.gameObject = &barrier;
            contact.rigidbody = nullptr;
        }
        s.hitImpact->onCollisionEnter(contact);
        EXPECT_FALSE(s.hit.car->b_AccelerationImpact);
        EXPECT_EQ(s.hit.car->BrakeForce, 35);
    }
}

TEST(Impact, AnAICarIsHeldByItsImpact) {
    ImpactScene s;
    auto& ai = s.hit.root->addComponent<CarAI>();
    s.steps(1);
    ASSERT_EQ(s.hitImpact->carAI, &ai);
    s.hitImpact->onCollisionEnter(s.contactWith(s.other));
    EXPECT_TRUE(ai.b_Impact);
    s.steps(15);
    EXPECT_FALSE(ai.b_Impact);
}

// Arming, frame by frame, on a car flying freely at a set speed.
TEST(Impact, HumanCarArmsWhenItSwervesAfterHoldingTopSpeed) {
    ImpactScene s;
    CarController& car = *s.hit.car;
    car.b_UseSlidingSystem = true;  // no driving step: the speed stays as set
    car.MaxSpeed = 1.5f;
    s.hit.rb->useGravity = false;
    s.hit.rb->setPosition({0, 5, 0});
    impact& arm = *s.hitImpact;
    auto fly = [&](float speed, int turn, int frames) {
        car.turnDirection = turn;
        for (int i = 0; i < frames; ++i) {
            s.hit.rb->setVelocity({0, 0, speed});
            s.steps(1);
        }
    };

    fly(2, 0, 24);
    EXPECT_FALSE(arm.b_CheckBigImpactStep_One);
    fly(2, 0, 1);  // 0.5 s at top speed
    EXPECT_TRUE(arm.b_CheckBigImpactStep_One);
    EXPECT_FALSE(arm.b_CheckBigImpactStep_Two);

    fly(2, 1, 1);
    EXPECT_TRUE(arm.b_CheckBigImpactStep_Two);  // armed by the swerve
    fly(2, 1, 23);
    EXPECT_TRUE(arm.b_CheckBigImpactStep_Two);
    fly(2, 1, 1);  // steered for the full 0.5 s: disarmed
    EXPECT_FALSE(arm.b_CheckBigImpactStep_Two);
    EXPECT_EQ(arm.BigImpactGauge, 0);

    // The steering time is used up until the car slows down.
    bool armed = false;
    for (int i = 0; i < 40; ++i) {
        fly(2, 0, 1);
        armed = armed || arm.b_CheckBigImpactStep_Two;
    }
    for (int i = 0; i < 40; ++i) {
        fly(2, -1, 1);
        armed = armed || arm.b_CheckBigImpactStep_Two;
    }
    EXPECT_FALSE(armed);

    fly(1, 0, 1);  // slower than MaxSpeed: the gauges start again
    EXPECT_EQ(arm.TurnGauge, 0);
    fly(2, 0, 25);
    fly(2, 1, 5);
    EXPECT_TRUE(arm.b_CheckBigImpactStep_Two);
    fly(2, 0, 1);  // the swerve ends before 0.5 s: disarmed
    EXPECT_FALSE(arm.b_CheckBigImpactStep_Two);

    // Slowing down while armed keeps the car armed.
    fly(1, 0, 1);
    fly(2, 0, 25);
    fly(2, 1, 3);
    ASSERT_TRUE(arm.b_CheckBigImpactStep_Two);
    fly(1, 0, 20);
    EXPECT_TRUE(arm.b_CheckBigImpactStep_Two);
    EXPECT_FALSE(arm.b_CheckBigImpactStep_One);
}

TEST(Impact, SteeringBeforeHoldingTopSpeedDoesNotArm) {
    ImpactScene s;
    CarController& car = *s.hit.car;
    car.b_UseSlidingSystem = true;
    car.MaxSpeed = 1.5f;
    s.hit.rb->useGravity = false;
    s.hit.rb->setPosition({0, 5, 0});
    car.turnDirection = 1;
    for (int i = 0; i < 20; ++i) {
        s.hit.rb->setVelocity({0, 0, 2});
        s.steps(1);
        EXPECT_FALSE(s.hitImpact->b_CheckBigImpactStep_Two);
    }
}

} // namespace
} // namespace car_test
