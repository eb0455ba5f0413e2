#include <gtest/gtest.h>

#include <cmath>

#include "physics_scene.h"

using namespace vexa;
using vexa::test::PhysicsScene;

namespace {

float rolling(float x, float z) {
    return 0.3f * std::sin(x * 0.11f) * std::cos(z * 0.07f);
}

// A rolling grid with triangles much bigger than a car, like a track's road.
std::shared_ptr<Mesh> rollingGround(int cells, float size) {
    auto mesh = test::gridMesh(cells, size);
    for (Vector3& v : mesh->vertices) v.y = rolling(v.x, v.z);
    return mesh;
}

} // namespace

// A car-sized body dropped or sliding fast over big triangles stays on top of them.
TEST(GroundContact, SmallFastBodiesDoNotFallThroughBigTriangles) {
    struct Case {
        int cells;   // over 80 units
        float drop;  // units above resting height
        float speed; // units/s along the ground
    };
    const Case cases[] = {
        {8, 0.02f, 0},  {8, 1, 0},  {8, 3, 0},      {8, 0.02f, 6}, {8, 0.5f, 10},
        {40, 0.02f, 0}, {40, 3, 0}, {40, 0.02f, 6}, {40, 1, 10},   {80, 0.02f, 6},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        GameObject& ground = s.engine.createObject("Ground");
        ground.addComponent<MeshCollider>().setMesh(rollingGround(c.cells, 80));
        // Start on a grid line, where triangles meet.
        const float x = -20, z = -20;
        Rigidbody& car = s.body("Car", {x, rolling(x, z) + 0.05f + c.drop, z}, {0.15f, 0.1f, 0.3f});
        float lowest = 1e9f;
        for (int i = 0; i < 250; ++i) {
            if (c.speed > 0) {
                // Keep it sliding along z, as a car driving.
                const Vector3 v = car.velocity();
                car.setVelocity({0, v.y, c.speed});
            }
            s.step();
            const Vector3 p = car.position();
            lowest = std::min(lowest, p.y - rolling(p.x, p.z));
        }
        const std::string what = std::to_string(c.cells) + " cells, drop " + std::to_string(c.drop) +
                                 ", speed " + std::to_string(c.speed);
        EXPECT_GT(lowest, 0) << what; // the centre never went below the surface
        const Vector3 p = car.position();
        EXPECT_LT(p.y - rolling(p.x, p.z), 1.0f) << what; // and it is not flying off either
    }
}
