// The ray scene and the mesh grids find what Bullet's own rayTest finds: the same object,
// triangle or compound child, hit fraction and normal, bit for bit, over a hilly triangle mesh
// placed off the origin, walls, a car-sized compound and a trigger, for short and long rays in
// every direction, with and without a filter on groups; and again after a wall moved.
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/bt_ray_scene.h"

namespace {

// The result of one ray. The -2 defaults differ from the -1 stored for a shape without parts, so a
// miss cannot pass for a hit on a plain box.
struct Found {
    const btCollisionObject* object = nullptr;
    int part = -2, index = -2;
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
};

// Closest hit on objects of the groups, never on one that pushes nothing.
class Closest : public btCollisionWorld::ClosestRayResultCallback {
public:
    // Both queries get the same flag, so triangles seen from behind are left out on either side of
    // the comparison.
    Closest(const btVector3& from, const btVector3& to, int groups) : ClosestRayResultCallback(from, to), groups_(groups) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    // Replaces Bullet's own group and mask check: the object's group must be among the wanted
    // ones, and objects without contact response, such as the trigger, are passed over.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o->hasContactResponse() && (proxy->m_collisionFilterGroup & groups_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Must run before the base call, which lowers m_closestHitFraction to this hit and would
        // make the comparison false. For a compound, Bullet passes the child's index in
        // m_triangleIndex.
        if (r.m_hitFraction < m_closestHitFraction) {
            found.object = r.m_collisionObject;
            found.part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
            found.index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            found.fraction = r.m_hitFraction;
            found.normal = r.m_hitNormalLocal;
        }
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    Found found;

private:
    int groups_;
};

// Stricter than ==, which takes 0 and -0 as equal.
bool sameBits(btScalar a, btScalar b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// One bit each, so groups can be joined into a mask.
constexpr int kGround = 1, kWalls = 2, kCars = 4;

// Owns a Bullet world and all that its objects point to. The order of the add calls fixes the
// indexes other code relies on: objects[0] is the ground, 1 to 60 are the walls, 61 is the car and
// 62 the trigger.
class TrackWorld {
public:
    TrackWorld() {
        // Hills of 40 x 40 quads, 0.5 units each, turned a little and lifted off the origin.
        for (int z = 0; z <= 40; ++z)
            for (int x = 0; x <= 40; ++x)
                vertices.push_back(btVector3(0.5f * x, 0.3f * std::sin(0.7f * x) * std::cos(0.5f * z), 0.5f * z));
        auto mesh = std::make_unique<btTriangleMesh>();
        // 41 vertices make a row of 40 quads, so v(3, 2) is vertices[2 * 41 + 3] = vertices[85].
        auto v = [&](int x, int z) { return vertices[static_cast<size_t>(z * 41 + x)]; };
        for (int z = 0; z < 40; ++z)
            for (int x = 0; x < 40; ++x) {
                // Both triangles of a quad are wound so that their normals point up; with back
                // faces filtered, rays from above hit them and rays from below do not.
                mesh->addTriangle(v(x, z), v(x, z + 1), v(x + 1, z));
                mesh->addTriangle(v(x + 1, z), v(x, z + 1), v(x + 1, z + 1));
            }
        add(std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true),
            btTransform(btQuaternion(btVector3(0, 1, 0), 0.2f), btVector3(-10, -0.5f, -9)), kGround,
            btCollisionObject::CF_STATIC_OBJECT);
        // The shape only points to the mesh, so the mesh has to be kept alive here.
        meshes.push_back(std::move(mesh));
        // A fixed seed, so that a failing ray can be met again in the next run.
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> at(-9, 9), turn(-3.1f, 3.1f), len(0.3f, 3);
        for (int k = 0; k < 60; ++k) {
            auto box = std::make_unique<btBoxShape>(btVector3(len(rng), 0.2f, 0.1f));
            box->setMargin(0.004f);
            add(std::move(box), btTransform(btQuaternion(btVector3(0, 1, 0), turn(rng)), btVector3(at(rng), 0.1f, at(rng))),
                kWalls, btCollisionObject::CF_STATIC_OBJECT);
        }
        // Built without Bullet's tree over the children.
        auto car = std::make_unique<btCompoundShape>(false, 0);
        auto body = std::make_unique<btBoxShape>(btVector3(0.065f, 0.03f, 0.14f));
        auto nose = std::make_unique<btCapsuleShapeX>(0.025f, 0.09f);
        car->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.04f, 0)), body.get());
        car->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.03f, 0.11f)), nose.get());
        // The compound does not own its children either, so they are stored beside it.
        children.push_back(std::move(body));
        children.push_back(std::move(nose));
        add(std::move(car), btTransform(btQuaternion(0.4f, 0, 0), btVector3(0.5f, 0.2f, 0.5f)), kCars, 0);
        // A trigger the size of the whole track, which rays never hit.
        add(std::make_unique<btBoxShape>(btVector3(12, 1, 12)), btTransform::getIdentity(), kGround,
            btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.updateAabbs();
    }
    ~TrackWorld() {
        // The world is declared before the objects and so outlives them; its destructor would
        // otherwise reach for objects already gone.
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    void add(std::unique_ptr<btCollisionShape> shape, const btTransform& at, int group, int flags) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape.get());
        o->setWorldTransform(at);
        o->setCollisionFlags(flags);
        // The group is what needsCollision tests. The mask of -1 has all bits set.
        world.addCollisionObject(o.get(), group, -1);
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(o));
    }

    // The order of these members matters: the world uses the three above it, and objects come last
    // so that they are destroyed before their shapes and meshes.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<btVector3> vertices;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    std::vector<std::unique_ptr<btCollisionShape>> children, shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

// Rays of every kind over the world: straight down onto the hills, short tilted ones like a
// wheel's, long ones across the track, some from inside the car.
int compareRays(TrackWorld& w, vexa::physics_detail::RayScene& scene, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> at(-11, 11), unit(-1, 1), up(-0.3f, 1.2f);
    int hits = 0;
    for (int i = 0; i < 6000; ++i) {
        btVector3 from(at(rng), up(rng), at(rng));
        btVector3 dir;
        float length = 0;
        switch (i % 4) {
        case 0: dir = btVector3(0, -1, 0); length = 10; break;
        case 1: dir = btVector3(0.1f * unit(rng), -1, 0.1f * unit(rng)); length = 0.2f + 0.3f * unit(rng) * unit(rng); break;
        case 2: dir = btVector3(unit(rng), 0.2f * unit(rng), unit(rng)); length = 2 + 8 * std::fabs(unit(rng)); break;
        default:
            // Starts in the car's own frame at the height of the body's centre. The z range of
            // 0.15 reaches a little past the body's half length of 0.14, so a few rays start just
            // outside.
            from = w.objects[61]->getWorldTransform() * btVector3(0.05f * unit(rng), 0.04f, 0.15f * unit(rng));
            dir = btVector3(unit(rng), unit(rng), unit(rng));
            length = 2;
        }
        if (dir.length2() < 1e-4f) continue;
        const btVector3 to = from + dir.normalized() * length;
        // The groups change in threes and the kinds of ray in fours, so any 12 rays in a row pair
        // each kind with each choice of groups.
        const int groups = i % 3 == 0 ? kGround | kWalls | kCars : i % 3 == 1 ? kGround | kWalls : kWalls | kCars;
        SCOPED_TRACE(i);
        // Each query needs its own callback, since a callback keeps the closest hit found so far.
        Closest bullet(from, to, groups), ours(from, to, groups);
        w.world.rayTest(from, to, bullet);
        scene.rayTest(w.world, from, to, ours, groups);
        EXPECT_EQ(ours.found.object, bullet.found.object);
        // Details are compared only when both found the same object; two misses agree but do not
        // count as a hit.
        if (!bullet.found.object || ours.found.object != bullet.found.object) continue;
        ++hits;
        EXPECT_EQ(ours.found.part, bullet.found.part);
        EXPECT_EQ(ours.found.index, bullet.found.index);
        EXPECT_TRUE(sameBits(ours.found.fraction, bullet.found.fraction));
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(sameBits(ours.found.normal[k], bullet.found.normal[k]));
    }
    return hits;
}

} // namespace

TEST(RayScene, FindsWhatBulletsOwnRayTestFinds) {
    TrackWorld w;
    vexa::physics_detail::RayScene scene;
    // The lower bound on hits keeps the test from passing on rays that merely miss in both.
    EXPECT_GT(compareRays(w, scene, 7), 1500);
    // The scene is built once, during the first run of rays, and then serves all of them.
    EXPECT_EQ(scene.builds(), 1);
}

TEST(RayScene, SeesAWallMovedOnceToldSo) {
    TrackWorld w;
    vexa::physics_detail::RayScene scene;
    // Makes the scene build itself with the walls in their old places, so that there is something
    // out of date to replace.
    compareRays(w, scene, 8);
    // Every wall jumps to the far side of the track.
    for (int k = 1; k <= 60; ++k) {
        btCollisionObject& wall = *w.objects[static_cast<size_t>(k)];
        btTransform t = wall.getWorldTransform();
        // Turns the position half round the vertical axis through the origin and keeps height and
        // rotation: (3, 0.1, -5) becomes (-3, 0.1, 5).
        t.setOrigin(btVector3(-t.getOrigin().x(), t.getOrigin().y(), -t.getOrigin().z()));
        wall.setWorldTransform(t);
        // Bullet's own rayTest searches by these bounds, so without the update the reference
        // result would be wrong.
        w.world.updateSingleAabb(&wall);
    }
    // The scene is told just once, after all walls have moved, and so builds only one more time.
    scene.invalidate();
    EXPECT_GT(compareRays(w, scene, 9), 1500);
    EXPECT_EQ(scene.builds(), 2);
}
