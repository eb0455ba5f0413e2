// The car's own contacts: nitro pickups (boost, cap, end) and the impact sound.
#include <gtest/gtest.h>

#include <string>

#include "car/car_fixture.h"
#include "platform/physics/collision.h"
#include "platform/ui/text.h"

namespace car_test {
namespace {

// Checks how a car reacts to what it touches: nitro pickups and hard impacts. The scene holds a
// standing car and a clock text showing 2 seconds, from which the expected end of a boost is
// counted. Triggers go through the physics, so they need steps after dropPickup, while solid hits
// are built by hand and passed straight to onCollisionEnter. A boost ends through the clock's
// text, which clockAt changes, and not through the number of steps run.
class ContactScene : public CarScene {
public:
    Text* clock = nullptr;
    CarParts car;

    ContactScene() {
        addGround();
        GameObject& c = e.createObject("Clock");
        c.tag = "Timer_Text";
        clock = &c.addComponent<Text>();
        clock->text = "02:000";
        car = addCar();
        steps(10);
    }

    // A pickup as the track builds it: a trigger box where the car is.
    GameObject& dropPickup(const std::string& tag) {
        GameObject& o = e.createObject("Pickup");
        o.tag = tag;
        // Placed right on the car, so the overlap is found in the steps that follow.
        o.transform().setPosition(car.root->transform().position());
        auto& box = o.addComponent<BoxCollider>();
        box.size = {0.3f, 0.3f, 0.3f};
        box.isTrigger = true;
        return o;
    }
    void clockAt(int seconds) {
        // Pads to two digits, so 5 becomes "05:000", and then steps once so that the car reads the
        // new text.
        clock->text = (seconds < 10 ? "0" : "") + std::to_string(seconds) + ":000";
        steps(1);
    }
};

TEST(NitroPickup, BoostsTheTopSpeedUntilTheClockHasAdvanced) {
    struct Case {
        const char* tag;
        float maxSpeed;
        float boosted;
        int seconds;
    };
    // A pickup adds 1.2: 3 becomes 4.2 and 4 becomes 5.2, but 5.5 stops at 6 instead of reaching
    // 6.7. The two tags differ in how long the boost lasts, 3 or 5 seconds.
    const Case cases[] = {
        {"Nitro1", 3, 4.2f, 3},
        {"Nitro2", 4, 5.2f, 5},
        {"Nitro1", 5.5f, 6, 3},  // capped at 6
        {"Nitro2", 6.5f, 6.5f, 5},  // the cap never slows a faster car
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.maxSpeed));
        ContactScene s;
        s.car.car->MaxSpeed = c.maxSpeed;
        s.dropPickup(c.tag);
        s.steps(2);
        EXPECT_TRUE(s.car.car->Nitro);
        EXPECT_FLOAT_EQ(s.car.car->MaxSpeed, c.boosted);
        // The clock second at which the boost ends: 2 + 3 = 5 or 2 + 5 = 7.
        EXPECT_EQ(s.car.car->Game_Timer_Last, 2 + c.seconds);
        EXPECT_EQ(s.e.find("Pickup"), nullptr);  // picked up

        // One second early the boost still holds; on the exact second it ends and the speed from
        // before the pickup returns.
        s.clockAt(2 + c.seconds - 1);
        EXPECT_FLOAT_EQ(s.car.car->MaxSpeed, c.boosted);
        s.clockAt(2 + c.seconds);
        EXPECT_FALSE(s.car.car->Nitro);
        EXPECT_FLOAT_EQ(s.car.car->MaxSpeed, c.maxSpeed);
    }
}

TEST(NitroPickup, SecondPickupDuringABoostIsRemovedWithoutEffect) {
    ContactScene s;
    s.dropPickup("Nitro1");
    s.steps(2);
    ASSERT_FLOAT_EQ(s.car.car->MaxSpeed, 4.2f);
    // The first boost runs until 5, so this is in the middle of it. If the second pickup counted,
    // the end would move to 4 + 5 = 9.
    s.clockAt(4);
    s.dropPickup("Nitro2");
    s.steps(2);
    EXPECT_EQ(s.e.find("Pickup"), nullptr);
    EXPECT_FLOAT_EQ(s.car.car->MaxSpeed, 4.2f);
    EXPECT_EQ(s.car.car->Game_Timer_Last, 5);
    s.clockAt(5);
    // Back to the speed from before the first pickup, not to a boosted one.
    EXPECT_FLOAT_EQ(s.car.car->MaxSpeed, 3);
}

TEST(NitroPickup, SolidPickupHitByTheBodyCountsToo) {
    ContactScene s;
    GameObject& pickup = s.e.createObject("Pickup");
    pickup.tag = "Nitro2";
    auto& box = pickup.addComponent<BoxCollider>();
    Collision hit;
    hit.collider = &box;
    hit.gameObject = &pickup;
    s.car.car->onCollisionEnter(hit);
    EXPECT_FLOAT_EQ(s.car.car->MaxSpeed, 4.2f);
    EXPECT_EQ(s.car.car->Game_Timer_Last, 7);
    // The pickup is looked for after a step, which gives its removal time to take effect.
    s.steps(1);
    EXPECT_EQ(s.e.find("Pickup"), nullptr);
}

TEST(ImpactSound, LoudnessFollowsTheContactSpeed) {
    struct Case {
        const char* what;
        bool car;
        float speed;  // units/s, relative
        bool plays;
        float volume;  // times impactVolumeMax
    };
    // A car is louder than a barrier at the same speed: 2 against a car gives the same 0.4 as 4
    // against the barrier. The factor stops at 1 for a car at 10.
    const Case cases[] = {
        {"barrier at 4", false, 4, true, 0.4f},
        {"barrier at 6: no sound", false, 6, false, 0},
        {"car at 2", true, 2, true, 0.4f},
        {"car at 10: the loudest", true, 10, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContactScene s;
        CarSpec otherSpec;
        otherSpec.name = "Other";
        otherSpec.position = {3, 0.1f, 0};
        CarParts other = s.addCar(otherSpec);
        GameObject& barrier = s.e.createObject("Barrier");
        barrier.tag = "Wall";
        // The barrier and the other car stand away from the tested car, so the hit built below is
        // the one that counts.
        barrier.transform().setPosition({0, 0, 20});
        auto& box = barrier.addComponent<BoxCollider>();
        s.steps(1);

        Collision hit;
        // A car is hit through one of its colliders, below its body.
        hit.collider = c.car ? other.car->BodyCollider->getComponent<BoxCollider>() : &box;
        hit.gameObject = &hit.collider->gameObject();
        hit.rigidbody = c.car ? other.rb : nullptr;
        hit.relativeVelocity = {0, 0, -c.speed};
        AudioSource& sound = *s.car.impactSound;
        // An arbitrary marker: where no sound is due, the volume must still read 0.77 afterwards.
        sound.volume = 0.77f;
        s.car.car->onCollisionEnter(hit);
        EXPECT_EQ(sound.isPlaying(), c.plays);
        EXPECT_NEAR(sound.volume, c.plays ? s.car.car->impactVolumeMax * c.volume : 0.77f, 1e-6f);
    }
}

} // namespace
} // namespace car_test
