#pragma once
// A small world to test against: an engine with the physics module and
// helpers that make boxes, bodies, grounds and contact logs.
#include <memory>
#include <string>
#include <vector>

#include "platform/app/standard_modules.h"
#include "platform/core/engine.h"
#include "platform/core/mesh.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace vexa::test {

inline constexpr float kStep = 0.02f;

// A flat square grid in the xz plane at height 0, front faces up.
inline std::shared_ptr<Mesh> gridMesh(int cells, float size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "grid";
    const float cell = size / static_cast<float>(cells);
    const float half = size / 2;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i)
            mesh->vertices.push_back(
                {static_cast<float>(i) * cell - half, 0, static_cast<float>(j) * cell - half});
    const auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // Clockwise seen from above.
            mesh->triangles.insert(mesh->triangles.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            mesh->triangles.insert(mesh->triangles.end(), {at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)});
        }
    return mesh;
}

// Remembers the contacts its object hears about.
class ContactLog : public Component {
public:
    std::vector<std::string> enters, exits; // names of the other colliders' objects
    std::vector<Collision> collisions;

    void onTriggerEnter(Collider& other) override { enters.push_back(other.gameObject().name); }
    void onTriggerExit(Collider& other) override { exits.push_back(other.gameObject().name); }
    void onCollisionEnter(const Collision& c) override { collisions.push_back(c); }
};

struct PhysicsScene {
    Engine engine;
    PhysicsWorld& world;

    PhysicsScene() : world(*addStandardModules(engine).physics) {
        engine.setFixedFrameTime(kStep);
        engine.time().fixedDeltaTime = kStep;
    }

    GameObject& staticBox(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1},
                          int layer = 0) {
        GameObject& o = engine.createObject(name);
        o.setLayer(layer);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>().size = size;
        world.syncTransforms();
        return o;
    }

    GameObject& trigger(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}) {
        GameObject& o = engine.createObject(name);
        o.transform().setPosition(position);
        auto& box = o.addComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        world.syncTransforms();
        return o;
    }

    // A dynamic box; the collider is set before the body so that its size is known at once.
    Rigidbody& body(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}, float mass = 1) {
        GameObject& o = engine.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>().size = size;
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.mass = mass;
        world.syncTransforms();
        return rb;
    }

    // A static grid whose top is at height y.
    GameObject& meshGround(float y = 0, int cells = 20, float size = 20) {
        GameObject& o = engine.createObject("Ground");
        o.transform().setPosition({0, y, 0});
        o.addComponent<MeshCollider>().setMesh(gridMesh(cells, size));
        world.syncTransforms();
        return o;
    }

    void step(int count = 1) {
        for (int i = 0; i < count; ++i) world.simulate(kStep);
    }
};

} // namespace vexa::test
