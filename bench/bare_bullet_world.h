#pragma once
// A plain Bullet world that a benchmark sets beside the engine's: static track shapes and
// dynamic bodies, stepped and ray-tested straight through Bullet's own interface.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/mesh.h"
#include "platform/core/quaternion.h"
#include "platform/core/vector.h"

namespace vexa {
class Transform;
} // namespace vexa

class BareBulletWorld {
public:
    BareBulletWorld(); // gravity 9.81 units/s² down
    ~BareBulletWorld();
    BareBulletWorld(const BareBulletWorld&) = delete;
    BareBulletWorld& operator=(const BareBulletWorld&) = delete;

    // Static shapes sleep and meet only dynamic bodies, as Bullet's own static bodies do.
    // The mesh's triangles as one static shape; `place` puts them in the world (none: they are).
    void addStaticMesh(const vexa::Mesh& mesh, const vexa::Transform* place = nullptr);
    void addStaticBox(vexa::Vector3 halfExtents, vexa::Vector3 position, vexa::Quaternion rotation);
    // A body that never sleeps, with the inertia of its shape.
    btRigidBody& addBody(std::unique_ptr<btCollisionShape> shape, float mass, vexa::Vector3 position,
                         vexa::Quaternion rotation = vexa::Quaternion::identity());
    // Keeps a shape that another one (a compound) is made of.
    btCollisionShape* keep(std::unique_ptr<btCollisionShape> shape);

    btDiscreteDynamicsWorld& world() { return world_; }
    // The dynamic bodies, as added.
    const std::vector<std::unique_ptr<btRigidBody>>& bodies() const { return bodies_; }

private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    // Each declared after what it uses, so it is destroyed first.
    std::vector<std::unique_ptr<btTriangleMesh>> meshes_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;

    void addStatic(std::unique_ptr<btCollisionShape> shape, const btTransform& at);
};
