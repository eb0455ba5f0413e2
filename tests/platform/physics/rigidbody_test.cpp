/*
 * Steps a small physics scene and compares each body's velocity, position and rotation with values
 * worked out by hand. The tests build their own scene, place bodies through it or through
 * spaceBody, change them through the Rigidbody interface and call step before reading the result.
 * Most expectations are written in terms of kStep, so they follow the length of a step. Loose
 * bounds stand where contacts or the integration order decide the exact number, and exact equality
 * where a value must pass through untouched.
 */
#include <gtest/gtest.h>

#include "physics_scene.h"

using namespace vexa;
using vexa::test::kStep;
using vexa::test::PhysicsScene;

namespace {

using Mode = Rigidbody::ForceMode;

// Gives a unit box without gravity or angular drag, so that only what a test applies changes its
// motion. The default mass of 2 makes modes that divide by mass give other results than modes that
// ignore it.
Rigidbody& spaceBody(PhysicsScene& s, Vector3 position = {}, float mass = 2) {
    Rigidbody& rb = s.body("Body", position, {1, 1, 1}, mass);
    rb.useGravity = false;
    rb.angularDrag = 0;
    return rb;
}

// The tolerance holds for each axis separately, not for the distance between the two points.
void expectNear(Vector3 a, Vector3 b, float tolerance, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

} // namespace

TEST(Rigidbody, GravityAndUseGravity) {
    PhysicsScene s;
    Rigidbody& falling = s.body("Falling", {0, 10, 0});
    Rigidbody& floating = s.body("Floating", {5, 10, 0});
    floating.useGravity = false;
    s.step(10);
    // With a step of 0.02 s this is -1.962 units/s. The matching drop is about 0.18 or 0.22,
    // depending on whether position is integrated before or after velocity, and the 0.09 bound
    // below accepts both.
    EXPECT_NEAR(falling.velocity().y, -9.81f * 10 * kStep, 1e-4f);
    EXPECT_LT(falling.position().y, 10 - 0.09f);
    EXPECT_NEAR(falling.transform().position().y, falling.position().y, 1e-6f); // written back
    EXPECT_EQ(floating.velocity(), Vector3{});
    EXPECT_EQ(floating.position().y, 10);
    // World gravity is read at step time, so a body that already exists feels the change on the
    // next step.
    s.world.gravity = {0, 0, 1};
    s.step(1);
    EXPECT_NEAR(falling.velocity().z, kStep, 1e-6f);
}

TEST(Rigidbody, DragSlowsByItsRateEachStep) {
    PhysicsScene s;
    struct Case {
        float drag, expected;
    };
    // Velocity is scaled by 1 - drag * kStep and stops at zero. With a 0.02 s step, drag 1 turns 4
    // into 3.92 and drag 10 into 3.2; drag 100 would give a factor of -1, and the clamp keeps the
    // body from reversing.
    const Case cases[] = {{0, 4}, {1, 4 * (1 - kStep)}, {10, 4 * (1 - 10 * kStep)}, {100, 0}};
    float x = 0;
    for (const Case& c : cases) {
        Rigidbody& rb = spaceBody(s, {x, 0, 0});
        // All cases share one scene, so the unit boxes stand 3 apart and cannot touch.
        x += 3;
        rb.drag = c.drag;
        rb.angularDrag = c.drag;
        rb.setVelocity({0, 0, 4});
        rb.setAngularVelocity({0, 4, 0});
        s.step();
        EXPECT_NEAR(rb.velocity().z, c.expected, 1e-5f) << c.drag;
        EXPECT_NEAR(rb.angularVelocity().y, c.expected, 1e-5f) << c.drag;
        rb.gameObject().setActive(false);
    }
}

TEST(Rigidbody, ForceModesActAtTheNextStepAndAreCleared) {
    PhysicsScene s;
    struct Case {
        Mode mode;
        float expected; // speed after one step from 6 units, mass 2
    };
    // For a 0.02 s step the speeds are 0.06, 0.12, 3 and 6: Force divides by mass and scales by
    // time, Acceleration only scales by time, Impulse only divides by mass, and VelocityChange
    // does neither.
    const Case cases[] = {
        {Mode::Force, 6 / 2.0f * kStep},
        {Mode::Acceleration, 6 * kStep},
        {Mode::Impulse, 6 / 2.0f},
        {Mode::VelocityChange, 6},
    };
    float x = 0;
    for (const Case& c : cases) {
        Rigidbody& rb = spaceBody(s, {x, 0, 0});
        x += 3;
        rb.addForce({0, 3, 0}, c.mode);
        rb.addForce({0, 3, 0}, c.mode); // accumulates
        EXPECT_EQ(rb.velocity(), Vector3{});
        s.step();
        EXPECT_NEAR(rb.velocity().y, c.expected, 1e-5f) << static_cast<int>(c.mode);
        s.step();
        EXPECT_NEAR(rb.velocity().y, c.expected, 1e-5f) << "cleared after the step";
        // The body has not turned, so its own z axis is still the world's. A single push of 6 must
        // match the two pushes of 3 above.
        rb.addRelativeForce({0, 0, 6}, c.mode);
        s.step();
        EXPECT_NEAR(rb.velocity().z, c.expected, 1e-5f);
        rb.gameObject().setActive(false);
    }
}

TEST(Rigidbody, ForceOffCentreTurnsTheBody) {
    PhysicsScene s;
    Rigidbody& centred = spaceBody(s, {0, 0, 0});
    Rigidbody& offCentre = spaceBody(s, {5, 0, 0});
    centred.addForceAtPosition({0, 0, 10}, {0, 0, 0});
    offCentre.addForceAtPosition({0, 0, 10}, {5.5f, 0, 0}); // at the right edge, pushing forward
    s.step();
    EXPECT_NEAR(centred.velocity().z, 10 / 2.0f * kStep, 1e-5f);
    EXPECT_NEAR(offCentre.velocity().z, 10 / 2.0f * kStep, 1e-5f);
    EXPECT_EQ(centred.angularVelocity(), Vector3{});
    // Torque r × F = (0, -5, 0) over I = m (1 + 1) / 12: the body turns left about y.
    EXPECT_NEAR(offCentre.angularVelocity().y, -5 * kStep / (2 * 2 / 12.0f), 1e-4f);
    // The spin is about -0.3 rad/s, so after eleven steps in all the body has turned by nearly -4
    // degrees. Euler angles read back as positive, which makes that about 356 and explains the
    // bounds of 300 and 360.
    s.step(10);
    EXPECT_LT(offCentre.rotation().eulerAngles().y, 360);
    EXPECT_GT(offCentre.rotation().eulerAngles().y, 300);
    // The same through a torque, and in the body's frame.
    Rigidbody& twisted = spaceBody(s, {10, 0, 0});
    twisted.setRotation(Quaternion::euler(0, 0, 90));
    twisted.addRelativeTorque({0, 1, 0}, Mode::VelocityChange);
    s.step();
    expectNear(twisted.angularVelocity(), {-1, 0, 0}, 1e-5f, "body y turned to world -x");
    // The offset is given in body space, so the expected value turns it with the current rotation
    // before crossing it with the world angular velocity. The result is close to (0, 1, 0).
    expectNear(twisted.getRelativePointVelocity({0, 0, 1}),
               cross(Vector3{-1, 0, 0}, twisted.rotation() * Vector3{0, 0, 1}), 1e-5f);
}

TEST(Rigidbody, CentreOfMassIsThePivot) {
    PhysicsScene s;
    Rigidbody& rb = spaceBody(s);
    rb.maxAngularVelocity = 100;
    EXPECT_EQ(rb.centerOfMass(), Vector3{});
    rb.setCenterOfMass({0.5f, 0, 0});
    EXPECT_EQ(rb.centerOfMass(), Vector3(0.5f, 0, 0));
    expectNear(rb.worldCenterOfMass(), {0.5f, 0, 0}, 1e-6f);
    EXPECT_EQ(rb.position(), Vector3{}); // the object stays put
    // A rate of pi / 2 rad/s over 50 steps of 0.02 s makes 90 degrees. The origin starts at (-0.5,
    // 0, 0) from the centre of mass and ends at (0, 0, 0.5) from it, hence (0.5, 0, 0.5) in the
    // world.
    rb.setAngularVelocity({0, mathf::kPi / 2, 0});
    s.step(50); // a quarter turn about the centre of mass
    expectNear(rb.worldCenterOfMass(), {0.5f, 0, 0}, 1e-3f, "pivot");
    expectNear(rb.position(), {0.5f, 0, 0.5f}, 2e-3f, "origin went round it");
    expectNear(rb.transform().position(), rb.position(), 1e-6f);

    // Without a custom centre it is the middle of the colliders' volume.
    GameObject& o = s.engine.createObject("Offset");
    o.transform().setPosition({0, 5, 0});
    o.addComponent<BoxCollider>().center = {0, 0, 1};
    Rigidbody& offset = o.addComponent<Rigidbody>();
    expectNear(offset.centerOfMass(), {0, 0, 1}, 1e-6f);
    // Zero differs from the collider's centre at z = 1, so the check after the reset can only pass
    // if the custom value is dropped and the centre is derived again.
    offset.setCenterOfMass({0, 0, 0});
    offset.resetCenterOfMass();
    expectNear(offset.centerOfMass(), {0, 0, 1}, 1e-6f);
}

TEST(Rigidbody, KinematicRoundTripKeepsThePoseAndTheVelocitySet) {
    PhysicsScene s;
    Rigidbody& rb = s.body("Car", {0, 2, 0}, {0.3f, 0.1f, 0.15f});
    rb.setVelocity({1, 0, 0});
    s.step(5);
    const Vector3 pose = rb.position();
    const Quaternion turn = rb.rotation();
    const Vector3 saved = rb.velocity();
    rb.setKinematic(true);
    EXPECT_TRUE(rb.isKinematic());
    s.step(20);
    EXPECT_EQ(rb.position(), pose);
    EXPECT_EQ(rb.transform().position(), pose);
    rb.addForce({0, 100, 0}); // ignored while kinematic
    // A velocity set while kinematic must be held and come into effect when the body turns dynamic
    // again. The next step then adds gravity alone, which also shows that the force above was
    // dropped and not stored.
    rb.setVelocity(saved);
    rb.setKinematic(false);
    EXPECT_EQ(rb.position(), pose);
    EXPECT_TRUE(rb.rotation() == turn);
    EXPECT_EQ(rb.velocity(), saved);
    s.step();
    EXPECT_NEAR(rb.velocity().y, saved.y - 9.81f * kStep, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, saved.x, 1e-5f);
}

TEST(Rigidbody, KinematicMovesPushAndTeleportsDoNot) {
    PhysicsScene s;
    Rigidbody& pusher = spaceBody(s, {0, 0, 0});
    pusher.setKinematic(true);
    Rigidbody& box = spaceBody(s, {1.2f, 0, 0});
    // The faces start 0.2 apart and the pusher covers 0.05 per step, so contact comes after about
    // four moves and the rest push. The speed of 2.5 is 0.05 / 0.02, derived from the move
    // targets.
    for (int i = 1; i <= 10; ++i) {
        pusher.movePosition({0.05f * static_cast<float>(i), 0, 0});
        s.step();
    }
    EXPECT_NEAR(pusher.position().x, 0.5f, 1e-6f);
    EXPECT_GT(box.velocity().x, 1); // hit at 2.5 units/s
    // A teleport of the transform moves the body without pushing.
    Rigidbody& other = spaceBody(s, {0, 5, 0});
    // A write to the transform reaches the body at the next step, whereas setPosition below
    // updates body and transform at once.
    other.transform().setPosition({0, 6, 0});
    s.step();
    EXPECT_NEAR(other.position().y, 6, 1e-6f);
    EXPECT_EQ(other.velocity(), Vector3{});
    other.setPosition({0, 7, 0});
    EXPECT_EQ(other.transform().position().y, 7);
    other.setRotation(Quaternion::euler(0, 90, 0));
    EXPECT_TRUE(other.transform().rotation() == Quaternion::euler(0, 90, 0));
    other.moveRotation(Quaternion::euler(0, 45, 0)); // dynamic: at once
    EXPECT_TRUE(other.rotation() == Quaternion::euler(0, 45, 0));
}

TEST(Rigidbody, SleepsOnlyWhenAsked) {
    PhysicsScene s;
    s.meshGround(0);
    Rigidbody& car = s.body("Car", {0, 0.06f, 0}, {0.3f, 0.1f, 0.15f});
    // Six simulated seconds at rest on the ground would be ample for an automatic sleep, which
    // must not happen.
    s.step(300);
    EXPECT_FALSE(car.isSleeping());
    car.sleep();
    EXPECT_TRUE(car.isSleeping());
    s.step(5);
    EXPECT_TRUE(car.isSleeping());
    car.addForce({0, 0, 10});
    s.step();
    EXPECT_FALSE(car.isSleeping());
    EXPECT_GT(car.velocity().z, 0);
}

TEST(Rigidbody, AngularVelocityIsCapped) {
    PhysicsScene s;
    Rigidbody& rb = spaceBody(s);
    rb.setAngularVelocity({0, 50, 0});
    s.step();
    EXPECT_NEAR(rb.angularVelocity().y, 7, 1e-4f);
    // With a spin of (0, 7, 0) and an offset of (1, 0, 0), the cross product gives (0, 0, -7).
    expectNear(rb.getPointVelocity(rb.worldCenterOfMass() + Vector3{1, 0, 0}), {0, 0, -7}, 1e-4f);
}

TEST(Rigidbody, ChildCollidersFormOneBody) {
    PhysicsScene s;
    s.meshGround(0);
    GameObject& car = s.engine.createObject("Car");
    car.transform().setPosition({0, 0.3f, 0});
    Rigidbody& rb = car.addComponent<Rigidbody>();
    // The parts join after the Rigidbody exists, so its mass properties must follow colliders
    // added later. Equal boxes at z = -0.1 and 0.1 balance around the origin.
    for (float z : {-0.1f, 0.1f}) {
        GameObject& part = s.engine.createObject("Part");
        part.transform().setParent(&car.transform(), false);
        part.transform().setLocalPosition({0, 0, z});
        part.addComponent<BoxCollider>().size = {0.15f, 0.1f, 0.1f};
    }
    expectNear(rb.centerOfMass(), {0, 0, 0}, 1e-6f);
    s.step(100);
    // The boxes are 0.1 high, so the body rests with its origin half of that above the ground.
    EXPECT_NEAR(rb.position().y, 0.05f, 0.005f);
    EXPECT_LT(angle(rb.rotation() * Vector3::up(), Vector3::up()), 0.5f); // level
    RaycastHit hit;
    ASSERT_TRUE(s.world.raycast({0, 1, 0.1f}, Vector3::down(), hit));
    // A hit on a child reports the parent's body, while the game object is the child that owns the
    // collider.
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_EQ(hit.gameObject()->name, "Part");
    EXPECT_EQ(s.world.bodyCount(), 1);
    // Two parts and the ground mesh make three colliders; the ground does not count as a body.
    EXPECT_EQ(s.world.colliderCount(), 3);
}
