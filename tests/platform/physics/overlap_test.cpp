#include <gtest/gtest.h>

#include <algorithm>

#include "physics_scene.h"
#include "platform/physics/layers.h"

using namespace vexa;
using vexa::test::PhysicsScene;

namespace {

std::vector<std::string> names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (Collider* c : colliders) out.push_back(c->gameObject().name);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(Overlap, BoxFindsExactlyTheCarsInside) {
    PhysicsScene s;
    s.meshGround(0);
    // A row of car-sized bodies 0.5 apart along z, resting just above the ground.
    for (int i = 0; i < 6; ++i) {
        Rigidbody& car =
            s.body("Car" + std::to_string(i), {0, 0.06f, 0.5f * static_cast<float>(i)}, {0.15f, 0.1f, 0.3f});
        car.gameObject().tag = "Car";
    }
    s.step();
    struct Case {
        Vector3 center, half;
        Quaternion turn;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Up 0.5, forward 0.5, sideways 0.1, like the respawn check: the car at the centre and its
        // neighbours' ends.
        {{0, 0.05f, 1}, {0.1f, 0.5f, 0.5f}, {}, {"Car1", "Car2", "Car3", "Ground"}},
        {{0, 0.06f, 1}, {0.1f, 0.02f, 0.3f}, {}, {"Car2"}},
        {{0, 0.06f, 1}, {0.1f, 0.02f, 0.1f}, {}, {"Car2"}},
        {{0, 2, 1}, {1, 1, 1}, {}, {}},
        {{1, 0.06f, 1}, {0.1f, 0.02f, 5}, {}, {}},
        // A long box along the row finds all of them, and so does one lying across, turned along it.
        {{0, 0.06f, 1.25f}, {0.1f, 0.02f, 1.5f}, {}, {"Car0", "Car1", "Car2", "Car3", "Car4", "Car5"}},
        {{0, 0.06f, 1.25f},
         {1.5f, 0.02f, 0.1f},
         Quaternion::euler(0, 90, 0),
         {"Car0", "Car1", "Car2", "Car3", "Car4", "Car5"}},
        {{0, 0.06f, 1}, {1.5f, 0.02f, 0.1f}, {}, {"Car2"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names(s.world.overlapBox(c.center, c.half, c.turn)), expected)
            << c.center.x << "," << c.center.y << "," << c.center.z;
    }
}

TEST(Overlap, MaskAndTriggersFilterTheResult) {
    PhysicsScene s;
    const int car = 8, wall = 16;
    s.staticBox("Wall", {0, 0, 0}, {1, 1, 1}, wall);
    s.staticBox("CarBox", {0.8f, 0, 0}, {1, 1, 1}, car);
    s.trigger("Zone", {-0.8f, 0, 0});
    EXPECT_EQ(names(s.world.overlapBox({0, 0, 0}, {1, 1, 1})),
              (std::vector<std::string>{"CarBox", "Wall", "Zone"}));
    EXPECT_EQ(names(s.world.overlapBox({0, 0, 0}, {1, 1, 1}, {}, kAllLayers, false)),
              (std::vector<std::string>{"CarBox", "Wall"}));
    EXPECT_EQ(names(s.world.overlapBox({0, 0, 0}, {1, 1, 1}, {}, 1 << car)),
              (std::vector<std::string>{"CarBox"}));
    EXPECT_EQ(names(s.world.overlapSphere({1.5f, 0, 0}, 0.25f)), (std::vector<std::string>{"CarBox"}));
    EXPECT_EQ(names(s.world.overlapSphere({1.5f, 0, 0}, 0.15f)), std::vector<std::string>{});
}

TEST(Overlap, SeesABodyMovedByItsTransformInAnEarlierPass) {
    PhysicsScene s;
    Rigidbody& car = s.body("Car", {0, 0, 0}, {0.15f, 0.1f, 0.3f});
    car.setKinematic(true);
    s.engine.runFrames(1);
    // A respawn moves the kinematic car in a routine; the check runs in a later pass.
    car.transform().setPosition({3, 0, 0});
    s.engine.runFrames(1);
    EXPECT_EQ(names(s.world.overlapBox({3, 0, 0}, {0.1f, 0.5f, 0.5f})), (std::vector<std::string>{"Car"}));
    EXPECT_TRUE(s.world.overlapBox({0, 0, 0}, {0.1f, 0.5f, 0.5f}).empty());
}
