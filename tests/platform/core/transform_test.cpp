/*
 * Checks how a Transform combines its local values with its parent's, using small hierarchies made
 * in an Engine. World positions are compared with a tolerance, since they pass through rotations.
 * The last test covers the serials, numbers that let a reader notice a change without comparing
 * poses: one for the world pose and one for the local values.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"

using namespace vexa;

namespace {
void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Transform, WorldPoseComposesThroughParents) {
    Engine e;
    Transform& p = e.createObject("P").transform();
    Transform& c = e.createObject("C").transform();
    c.setParent(&p, false);
    p.setPosition({10, 0, 0});
    p.setRotation(Quaternion::euler(0, 90, 0));
    c.setLocalPosition({0, 0, 1});
    // A yaw of 90 degrees turns local +z into world +x, so the child's offset of 1 gives 10 + 1 =
    // 11.
    expectNear(c.position(), {11, 0, 0});
    expectNear(c.forward(), {1, 0, 0});
    expectNear(p.inverseTransformPoint(c.position()), {0, 0, 1});
    p.setLocalScale({2, 2, 2});
    // The parent's scale stretches the child's offset: 10 + 2 * 1 = 12.
    expectNear(c.position(), {12, 0, 0});
}

TEST(Transform, ReparentingKeepsWorldPoseWhenAsked) {
    Engine e;
    Transform& p = e.createObject("P").transform();
    Transform& c = e.createObject("C").transform();
    p.setPosition({5, 1, 2});
    p.setRotation(Quaternion::euler(0, 45, 0));
    c.setPosition({1, 2, 3});
    c.setParent(&p, true);
    expectNear(c.position(), {1, 2, 3});
    c.setParent(nullptr, true);
    expectNear(c.position(), {1, 2, 3});
    // With false the local values stay and the world pose may move. The child had no parent, so
    // its local position was still (1, 2, 3).
    c.setParent(&p, false);
    expectNear(c.localPosition(), {1, 2, 3});
}

TEST(Transform, FindsDescendantsByPath) {
    Engine e;
    GameObject& car = e.createObject("Car");
    GameObject& body = e.createObject("Body");
    GameObject& skid = e.createObject("a_Skid");
    body.transform().setParent(&car.transform());
    skid.transform().setParent(&body.transform());
    EXPECT_EQ(car.transform().find("Body/a_Skid"), &skid.transform());
    // A path starts at the direct children; a grandchild is not found by its bare name.
    EXPECT_EQ(car.transform().find("a_Skid"), nullptr);
    EXPECT_EQ(car.transform().find("Body/x"), nullptr);
}

TEST(Transform, SerialsChangeWithWhatTheyStandFor) {
    Engine e;
    Transform& p = e.createObject("P").transform();
    Transform& c = e.createObject("C").transform();
    c.setParent(&p, false);
    (void)c.position();
    // Taken right after a read, so the child is up to date and not dirty.
    const uint64_t pose = c.poseSerial(), local = c.localSerial();
    (void)c.position();
    EXPECT_EQ(c.poseSerial(), pose) << "reading changes nothing";
    p.setPosition({1, 0, 0});
    EXPECT_NE(c.poseSerial(), pose) << "a parent's move moves the child";
    EXPECT_EQ(c.localSerial(), local) << "but leaves its local values";
    const uint64_t moved = c.poseSerial();
    p.setPosition({2, 0, 0}); // not read in between: the child was dirty already
    (void)c.position();
    EXPECT_NE(c.poseSerial(), pose);
    // At least, not greater: moving the parent again while the child is dirty need not raise the
    // serial a second time.
    EXPECT_GE(c.poseSerial(), moved);
    // The unary plus turns each lambda into a plain function pointer; without it the list would
    // have no common element type.
    for (auto change : {+[](Transform& t) { t.setLocalScale({2, 2, 2}); },
                        +[](Transform& t) { t.setLocalRotation(Quaternion::euler(0, 10, 0)); },
                        +[](Transform& t) { t.setParent(nullptr, true); }}) {
        const uint64_t before = c.localSerial(), beforePose = c.poseSerial();
        (void)c.position();
        change(c);
        EXPECT_GT(c.localSerial(), before);
        // Holds for the detaching too, although that keeps the world pose: a new serial does not
        // prove a different pose.
        EXPECT_GT(c.poseSerial(), beforePose);
    }
}
