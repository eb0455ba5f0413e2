/*
 * Fills a plain Bullet world and keeps alive what Bullet only points at. Adding something builds
 * the shape and its object, registers the object with the world and then moves ownership into the
 * member vectors, whose growth moves the pointers but not the objects. The destructor takes
 * everything out of the world again before the vectors are freed.
 */
#include "bare_bullet_world.h"

#include "platform/core/transform.h"

namespace {

btVector3 bt(vexa::Vector3 v) {
    return {v.x, v.y, v.z};
}
btTransform bt(vexa::Vector3 p, vexa::Quaternion q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), bt(p));
}

} // namespace

BareBulletWorld::BareBulletWorld() {
    world_.setGravity(btVector3(0, -9.81f, 0));
}

BareBulletWorld::~BareBulletWorld() {
    // The vectors are declared after world_ and so are destroyed before it; without these removals
    // the world's own destructor would visit freed objects.
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
    for (auto& o : statics_) world_.removeCollisionObject(o.get());
}

void BareBulletWorld::addStaticMesh(const vexa::Mesh& mesh, const vexa::Transform* place) {
    auto triangles = std::make_unique<btTriangleMesh>();
    auto at = [&](uint32_t index) {
        const vexa::Vector3 v = mesh.vertices[index];
        return bt(place ? place->transformPoint(v) : v);
    };
    // An incomplete triangle at the end is dropped: with 7 indices the loop runs for 0 and 3, and
    // index 6 is ignored.
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3)
        triangles->addTriangle(at(mesh.triangles[i]), at(mesh.triangles[i + 1]), at(mesh.triangles[i + 2]));
    // The vertices are already in world space, hence the identity pose. The shape reads the
    // triangles in place, so they go to meshes_, which outlives shapes_.
    addStatic(std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true), btTransform::getIdentity());
    meshes_.push_back(std::move(triangles));
}

void BareBulletWorld::addStaticBox(vexa::Vector3 halfExtents, vexa::Vector3 position,
                                   vexa::Quaternion rotation) {
    addStatic(std::make_unique<btBoxShape>(bt(halfExtents)), bt(position, rotation));
}

btRigidBody& BareBulletWorld::addBody(std::unique_ptr<btCollisionShape> shape, float mass,
                                      vexa::Vector3 position, vexa::Quaternion rotation) {
    btVector3 inertia(0, 0, 0);
    // Bullet does not work this out itself: with the zeros left in, no torque could turn the body.
    shape->calculateLocalInertia(mass, inertia);
    auto motion = std::make_unique<btDefaultMotionState>(bt(position, rotation));
    auto body = std::make_unique<btRigidBody>(mass, motion.get(), shape.get(), inertia);
    body->setActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(body.get());
    shapes_.push_back(std::move(shape));
    motions_.push_back(std::move(motion));
    bodies_.push_back(std::move(body));
    return *bodies_.back();
}

btCollisionShape* BareBulletWorld::keep(std::unique_ptr<btCollisionShape> shape) {
    shapes_.push_back(std::move(shape));
    return shapes_.back().get();
}

void BareBulletWorld::addStatic(std::unique_ptr<btCollisionShape> shape, const btTransform& at) {
    // As Bullet places a static body: asleep, and never paired with another static one.
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape.get());
    o->setWorldTransform(at);
    o->setActivationState(ISLAND_SLEEPING);
    world_.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    statics_.push_back(std::move(o));
    shapes_.push_back(std::move(shape));
}
