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
    expectNear(c.position(), {11, 0, 0});
    expectNear(c.forward(), {1, 0, 0});
    expectNear(p.inverseTransformPoint(c.position()), {0, 0, 1});
    p.setLocalScale({2, 2, 2});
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
    EXPECT_EQ(car.transform().find("a_Skid"), nullptr);
    EXPECT_EQ(car.transform().find("Body/x"), nullptr);
}
