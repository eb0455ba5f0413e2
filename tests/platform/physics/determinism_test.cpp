/*
 * Runs one scripted pile-up twice in separate engines and requires equal state hashes after every
 * step, so the first differing entry tells where two runs part. Further checks make sure that the
 * script really causes collisions and motion, because two idle worlds would match as well.
 */
#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/physics/sphere_collider.h"

using namespace vexa;
using vexa::test::ContactLog;
using vexa::test::PhysicsScene;

namespace {

// Boxes and balls dropped in a heap onto a ground mesh, some pushed sideways
// at set steps, in a fresh engine; returns the state hash after every step.
std::vector<uint64_t> runScript(int steps, int* collisions) {
    PhysicsScene s;
    s.meshGround(0, 8, 8);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        const float x = 0.07f * static_cast<float>(i % 4) - 0.1f;
        // Each body starts 0.12 above the one before, from 0.1 up to 1.42, so they land one after
        // another and pile up.
        const float y = 0.1f + 0.12f * static_cast<float>(i);
        const float z = 0.05f * static_cast<float>(i % 3);
        GameObject& o = s.engine.createObject("Body" + std::to_string(i));
        o.transform().setPosition({x, y, z});
        o.transform().setRotation(
            Quaternion::euler(10.0f * static_cast<float>(i), 7.0f * static_cast<float>(i), 0));
        if (i % 3 == 2)
            o.addComponent<SphereCollider>().radius = 0.05f;
        else
            o.addComponent<BoxCollider>().size = {0.3f, 0.1f, 0.15f};
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.mass = 1 + 0.1f * static_cast<float>(i);
        rb.drag = 0.1f;
        bodies.push_back(&rb);
    }
    // Only the first body's collisions are counted, as a second result to compare besides the
    // hashes.
    auto& log = bodies[0]->gameObject().addComponent<ContactLog>();
    std::vector<uint64_t> hashes;
    for (int step = 0; step < steps; ++step) {
        // Pushes come at steps 10, 35, 60 and so on, to bodies 0, 4 and 8. The force acts off the
        // centre, so it turns them as well as moving them.
        if (step % 25 == 10)
            for (size_t i = 0; i < bodies.size(); i += 4)
                bodies[i]->addForceAtPosition({3, 0, 1}, bodies[i]->position() + Vector3{0, 0.05f, 0.1f});
        // Moving the centre of mass in mid-run brings that change under the comparison too.
        if (step == 60) bodies[5]->setCenterOfMass({0.05f, 0, 0});
        s.engine.runFrames(1);
        hashes.push_back(s.world.stateHash());
    }
    *collisions = static_cast<int>(log.collisions.size());
    return hashes;
}

} // namespace

TEST(Determinism, TheSameScriptGivesTheSameStateBitForBit) {
    int collisionsA = 0, collisionsB = 0;
    const std::vector<uint64_t> a = runScript(150, &collisionsA);
    const std::vector<uint64_t> b = runScript(150, &collisionsB);
    EXPECT_EQ(a, b);
    EXPECT_EQ(collisionsA, collisionsB);
    EXPECT_GT(collisionsA, 0); // the heap did collide
    EXPECT_NE(a.front(), a.back());
    EXPECT_NE(a[100], a[101]); // still moving, not a frozen world
}
