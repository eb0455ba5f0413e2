/*
 * Runs small scenes through an engine with physics and checks which contact messages each side of
 * a pair hears, how often and with what data. The trigger tests log names when colliders start or
 * stop overlapping, by motion, switching off, destruction or a layer change. The collision tests
 * check relative velocity, normals, impulses and rest. Logs are attached before the frames that
 * should fill them, since contacts are recorded only as they happen. With a step of 0.02 seconds,
 * distances and frame counts are chosen together.
 */
#include <gtest/gtest.h>

#include <functional>

#include "physics_scene.h"
#include "platform/physics/layers.h"

using namespace vexa;
using vexa::test::ContactLog;
using vexa::test::PhysicsScene;

namespace {

using Names = std::vector<std::string>;

// Without gravity the body keeps its starting velocity until something touches it, so a test can
// work out where it is after a given number of frames.
Rigidbody& floatingBody(PhysicsScene& s, const std::string& name, Vector3 position, Vector3 velocity,
                        Vector3 size = {0.3f, 0.1f, 0.15f}) {
    Rigidbody& rb = s.body(name, position, size);
    rb.useGravity = false;
    rb.setVelocity(velocity);
    return rb;
}

} // namespace

TEST(Triggers, EnterAndExitOncePerPairOnBothSides) {
    PhysicsScene s;
    auto& zoneLog = s.trigger("Zone", {0, 0, 0}).addComponent<ContactLog>();
    Rigidbody& car = floatingBody(s, "Car", {0, 0, -2}, {0, 0, 5});
    auto& carLog = car.gameObject().addComponent<ContactLog>();
    // At 5 units/s a frame covers 0.1 units, so 20 frames bring the centre from z = -2 to 0. The
    // zone spans -0.5 to 0.5 and the car reaches 0.075 ahead of its centre, so it has entered but
    // not left.
    s.engine.runFrames(20); // halfway through
    EXPECT_EQ(zoneLog.enters, Names{"Car"});
    EXPECT_EQ(carLog.enters, Names{"Zone"});
    EXPECT_TRUE(zoneLog.exits.empty());
    // Another 40 frames take the car to about z = 4, well past the zone. The enter lists must
    // still hold one name, which shows that staying inside sends no repeated enter.
    s.engine.runFrames(40);
    EXPECT_EQ(zoneLog.enters, Names{"Car"});
    EXPECT_EQ(zoneLog.exits, Names{"Car"});
    EXPECT_EQ(carLog.exits, Names{"Zone"});
    EXPECT_TRUE(carLog.collisions.empty());
    EXPECT_NEAR(car.velocity().z, 5, 1e-5f); // a trigger pushes nothing
}

TEST(Triggers, ExitWhenTheOtherColliderGoesAway) {
    struct Case {
        const char* how;
        std::function<void(PhysicsScene&, GameObject& car)> remove;
        // A null restore ends the case after the exit checks. Otherwise the car is expected to
        // enter a second time.
        std::function<void(PhysicsScene&, GameObject& car)> restore; // null: gone for good
    };
    const Case cases[] = {
        {"switched off",
         [](PhysicsScene&, GameObject& car) { car.getComponent<Collider>()->setEnabled(false); },
         [](PhysicsScene&, GameObject& car) { car.getComponent<Collider>()->setEnabled(true); }},
        {"deactivated", [](PhysicsScene&, GameObject& car) { car.setActive(false); },
         [](PhysicsScene&, GameObject& car) { car.setActive(true); }},
        {"body switched off",
         [](PhysicsScene&, GameObject& car) { car.getComponent<Rigidbody>()->setEnabled(false); },
         nullptr}, // its collider turns static: static against static never triggers
        {"destroyed", [](PhysicsScene& s, GameObject& car) { s.engine.destroy(car); }, nullptr},
    };
    // A fresh scene for each case keeps one way of removing the car from affecting the next.
    for (const Case& c : cases) {
        PhysicsScene s;
        auto& zoneLog = s.trigger("Zone", {0, 0, 0}).addComponent<ContactLog>();
        GameObject& car = floatingBody(s, "Car", {0, 0, 0}, {}).gameObject();
        s.engine.runFrames(1);
        // The car must be inside before it is removed, or a missing exit would prove nothing. This
        // is an assertion so that a failed setup stops the test here.
        ASSERT_EQ(zoneLog.enters, Names{"Car"}) << c.how;
        c.remove(s, car);
        // Three frames rather than one, so that an exit sent again on a later frame would show up
        // as a second name.
        s.engine.runFrames(3);
        EXPECT_EQ(zoneLog.exits, Names{"Car"}) << c.how;
        EXPECT_EQ(zoneLog.enters, Names{"Car"}) << c.how;
        if (!c.restore) continue;
        c.restore(s, car);
        s.engine.runFrames(1);
        // The car never moved, so coming back inside the zone counts as a new enter, and the log
        // then holds the name twice.
        EXPECT_EQ(zoneLog.enters, (Names{"Car", "Car"})) << c.how;
    }
}

TEST(Triggers, SwitchingTheTriggerOffTellsTheBodyInside) {
    PhysicsScene s;
    GameObject& zone = s.trigger("Zone", {0, 0, 0});
    auto& carLog = floatingBody(s, "Car", {0, 0, 0}, {}).gameObject().addComponent<ContactLog>();
    s.engine.runFrames(1);
    zone.getComponent<Collider>()->setEnabled(false);
    // The exit is delivered inside setEnabled, before another frame runs. The two frames that
    // follow check that the step does not report the same exit again.
    EXPECT_EQ(carLog.exits, Names{"Zone"}); // at once
    s.engine.runFrames(2);
    EXPECT_EQ(carLog.exits, Names{"Zone"});
    EXPECT_EQ(carLog.enters, Names{"Zone"});
}

TEST(Triggers, ATriggerBelowABodyMovesWithIt) {
    PhysicsScene s;
    GameObject& car = s.engine.createObject("Car");
    Rigidbody& rb = car.addComponent<Rigidbody>();
    // A kinematic body is not pulled down by gravity, so the roof stays at the wall's height until
    // movePosition takes it there.
    rb.setKinematic(true);
    auto& carLog = car.addComponent<ContactLog>();
    GameObject& roof = s.engine.createObject("Roof");
    roof.transform().setParent(&car.transform());
    roof.transform().setLocalPosition({0, 0.1f, 0});
    auto& box = roof.addComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {0.2f, 0.05f, 0.2f};
    auto& roofLog = roof.addComponent<ContactLog>();
    auto& wallLog = s.staticBox("Wall", {0, 0.1f, 3}, {1, 0.1f, 0.1f}).addComponent<ContactLog>();
    // The roof has no body of its own, so its collider belongs to the body on its parent.
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    s.engine.runFrames(2);
    EXPECT_TRUE(roofLog.enters.empty());
    // At z = 3 the roof box spans 2.9 to 3.1 and the wall 2.95 to 3.05, and their heights overlap
    // too. The request is carried out by the next step, hence the frame before the checks.
    rb.movePosition({0, 0, 3});
    s.engine.runFrames(1);
    EXPECT_NEAR(car.transform().position().z, 3, 1e-5f);
    EXPECT_EQ(roofLog.enters, Names{"Wall"});
    EXPECT_EQ(carLog.enters, Names{"Wall"}); // the body's object hears about its colliders
    // The wall is told the object that holds the collider, not the one that holds the body.
    EXPECT_EQ(wallLog.enters, Names{"Roof"});
}

TEST(Triggers, IgnoredLayersNeverMeet) {
    PhysicsScene s;
    const int car = 8;
    auto& zoneLog = s.trigger("Zone", {0, 0, 0}).addComponent<ContactLog>();
    Rigidbody& rb = floatingBody(s, "Car", {0, 0, 0}, {});
    rb.gameObject().setLayer(car);
    // The zone was made without a layer, so it is on layer 0. The pair is given in one order here
    // and in the other below, because the order must not matter.
    s.world.ignoreLayerCollision(car, 0);
    EXPECT_TRUE(s.world.getIgnoreLayerCollision(0, car));
    s.engine.runFrames(2);
    EXPECT_TRUE(zoneLog.enters.empty());
    s.world.ignoreLayerCollision(0, car, false);
    s.engine.runFrames(1);
    EXPECT_EQ(zoneLog.enters, Names{"Car"});
    // A layer change is picked up by the next step.
    rb.gameObject().setLayer(kIgnoreRaycastLayer);
    // The overlap itself does not change. Ignoring the pair is enough to end the contact, and the
    // zone hears an exit.
    s.world.ignoreLayerCollision(kIgnoreRaycastLayer, 0);
    s.engine.runFrames(1);
    EXPECT_EQ(zoneLog.exits, Names{"Car"});
}

TEST(Collisions, HeadOnGivesTheRelativeVelocityAndContactsToBothSides) {
    PhysicsScene s;
    // Body A carries its collider on a child; both objects hear the collision.
    GameObject& a = s.engine.createObject("A");
    a.transform().setPosition({-0.5f, 0, 0});
    Rigidbody& ra = a.addComponent<Rigidbody>();
    ra.useGravity = false;
    auto& aLog = a.addComponent<ContactLog>();
    GameObject& aShape = s.engine.createObject("A_Shape");
    aShape.transform().setParent(&a.transform(), false);
    aShape.addComponent<BoxCollider>().size = {0.3f, 0.1f, 0.15f};
    auto& aShapeLog = aShape.addComponent<ContactLog>();
    ra.setVelocity({2, 0, 0});
    Rigidbody& rb = floatingBody(s, "B", {0.5f, 0, 0}, {-2, 0, 0});
    auto& bLog = rb.gameObject().addComponent<ContactLog>();

    // The facing sides start 0.7 apart and close at 4 units/s, or 0.08 a step, so they meet after
    // about 9 of the 30 steps, near x = 0.
    s.engine.runFrames(30);
    ASSERT_EQ(aLog.collisions.size(), 1u);
    ASSERT_EQ(aShapeLog.collisions.size(), 1u);
    ASSERT_EQ(bLog.collisions.size(), 1u);
    const Collision& ca = aLog.collisions[0];
    EXPECT_EQ(ca.gameObject, &rb.gameObject());
    EXPECT_EQ(ca.rigidbody, &rb);
    EXPECT_EQ(ca.collider, rb.getComponent<Collider>());
    // The value is the other body's velocity minus one's own, taken before the bounce: -2 - 2 = -4
    // for A, and 2 - (-2) = 4 for B.
    EXPECT_NEAR(ca.relativeVelocity.x, -4, 1e-4f);
    EXPECT_NEAR(ca.relativeVelocity.magnitude(), 4, 1e-4f);
    ASSERT_FALSE(ca.contacts.empty());
    for (const ContactPoint& cp : ca.contacts) {
        EXPECT_NEAR(cp.normal.x, -1, 1e-3f); // from B towards A
        EXPECT_NEAR(cp.point.x, 0, 0.1f);
        EXPECT_LE(cp.separation, 0.001f);
        EXPECT_EQ(cp.thisCollider, aShape.getComponent<Collider>());
        EXPECT_EQ(cp.otherCollider, rb.getComponent<Collider>());
    }
    EXPECT_LT(ca.impulse.x, 0); // A is pushed back
    const Collision& cb = bLog.collisions[0];
    // B is given the child that holds the collider as the object, but the parent's body as the
    // rigidbody.
    EXPECT_EQ(cb.gameObject, &aShape);
    EXPECT_EQ(cb.rigidbody, &ra);
    EXPECT_NEAR(cb.relativeVelocity.x, 4, 1e-4f);
    EXPECT_NEAR(cb.contacts.at(0).normal.x, 1, 1e-3f);
    EXPECT_NEAR(cb.impulse.x, -ca.impulse.x, 1e-6f);
    // They bounced off each other.
    EXPECT_LE(ra.velocity().x, 0.01f);
    EXPECT_GE(rb.velocity().x, -0.01f);
}

TEST(Collisions, RestingContactEntersOnce) {
    PhysicsScene s;
    auto& groundLog = s.meshGround(0).addComponent<ContactLog>();
    Rigidbody& car = s.body("Car", {0, 0.2f, 0}, {0.3f, 0.1f, 0.15f});
    auto& carLog = car.gameObject().addComponent<ContactLog>();
    // Three seconds are enough to land and settle, so any contact that was lost and found again
    // while resting would add a second entry.
    s.engine.runFrames(150);
    EXPECT_EQ(carLog.collisions.size(), 1u);
    ASSERT_EQ(groundLog.collisions.size(), 1u);
    EXPECT_EQ(groundLog.collisions[0].rigidbody, &car);
    EXPECT_LT(groundLog.collisions[0].relativeVelocity.y, -1); // the car came down at it
    // The box is 0.1 high, so at rest on ground at height 0 its centre is at 0.05.
    EXPECT_NEAR(car.position().y, 0.05f, 0.005f);
    EXPECT_NEAR(car.velocity().magnitude(), 0, 0.01f);
    // A body lying still stays awake, even after this long.
    EXPECT_FALSE(car.isSleeping());
}

TEST(Collisions, IgnoredLayersPassThrough) {
    PhysicsScene s;
    const int wall = 16, car = 8;
    s.staticBox("Floor", {0, -0.5f, 0}, {4, 1, 4}, wall);
    Rigidbody& a = s.body("A", {0, 0.2f, 0}, {0.3f, 0.1f, 0.15f});
    a.gameObject().setLayer(car);
    Rigidbody& b = s.body("B", {1, 0.2f, 0}, {0.3f, 0.1f, 0.15f});
    b.gameObject().setLayer(car);
    s.world.ignoreLayerCollision(car, wall);
    s.step(50);
    // The floor reaches from y = 0 down to -1, so a centre below -1 has gone right through it
    // rather than sunk into its top.
    EXPECT_LT(a.position().y, -1);
    EXPECT_LT(b.position().y, -1);
}
