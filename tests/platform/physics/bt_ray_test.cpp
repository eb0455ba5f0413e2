// The engine's ray routine finds exactly what Bullet's own rayTest finds: the same object,
// compound child, hit fraction and normal, bit for bit, for rays that start inside children,
// graze them or pass by, against compounds of boxes, capsules and spheres the size of cars.
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/bt_ray.h"

namespace {

struct Found {
    const btCollisionObject* object = nullptr;
    int child = -2;
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
    int calls = 0;
};

class Closest : public btCollisionWorld::ClosestRayResultCallback {
public:
    using ClosestRayResultCallback::ClosestRayResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ++found.calls;
        found.object = r.m_collisionObject;
        found.child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        found.fraction = r.m_hitFraction;
        found.normal = r.m_hitNormalLocal;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    Found found;
};

bool sameBits(btScalar a, btScalar b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A small world of car-sized compounds turned every way, each a box body with capsule ends
// and a sphere on top, with the margins the engine gives small boxes.
class CompoundWorld {
public:
    CompoundWorld() {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> spread(-0.6f, 0.6f), turn(-3.1f, 3.1f);
        for (int k = 0; k < 6; ++k) {
            auto compound = std::make_unique<btCompoundShape>(false, 0);
            auto box = std::make_unique<btBoxShape>(btVector3(0.065f, 0.03f, 0.14f));
            box->setMargin(0.004f);
            auto front = std::make_unique<btCapsuleShapeX>(0.025f, 0.09f);
            auto rear = std::make_unique<btCapsuleShapeX>(0.025f, 0.09f);
            auto top = std::make_unique<btSphereShape>(0.03f);
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.04f, 0)), box.get());
            compound->addChildShape(btTransform(btQuaternion(0, 0.1f, 0), btVector3(0, 0.03f, 0.11f)), front.get());
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.03f, -0.11f)), rear.get());
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.09f, 0.02f)), top.get());
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(compound.get());
            object->setWorldTransform(btTransform(btQuaternion(turn(rng), 0.3f * turn(rng), 0.2f * turn(rng)),
                                                  btVector3(spread(rng), spread(rng) * 0.2f, spread(rng))));
            world.addCollisionObject(object.get());
            for (auto* s : {static_cast<btCollisionShape*>(box.release()), static_cast<btCollisionShape*>(front.release()),
                            static_cast<btCollisionShape*>(rear.release()), static_cast<btCollisionShape*>(top.release())})
                shapes.emplace_back(s);
            shapes.push_back(std::move(compound));
            objects.push_back(std::move(object));
        }
        world.updateAabbs();
    }
    ~CompoundWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

} // namespace

TEST(BulletRay, FindsWhatBulletsOwnRayTestFinds) {
    CompoundWorld w;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> at(-0.8f, 0.8f), unit(-1, 1), length(0.05f, 2.5f);
    int hits = 0, fromInside = 0;
    for (int i = 0; i < 20000; ++i) {
        // Half the rays start at a point of a compound's own shapes (inside or at their skin).
        btVector3 from(at(rng), 0.25f * at(rng), at(rng));
        if (i % 2 == 0) {
            const btCollisionObject& o = *w.objects[static_cast<size_t>(i / 2) % w.objects.size()];
            from = o.getWorldTransform() * btVector3(0.07f * unit(rng), 0.04f + 0.04f * unit(rng), 0.16f * unit(rng));
            ++fromInside;
        }
        btVector3 dir(unit(rng), unit(rng), unit(rng));
        if (dir.length2() < 1e-4f) continue;
        const btVector3 to = from + dir.normalized() * length(rng);
        SCOPED_TRACE(i);

        Closest bullet(from, to), ours(from, to);
        bullet.m_flags = ours.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
        w.world.rayTest(from, to, bullet);
        vexa::physics_detail::rayTestSkippingChildren(w.world, from, to, ours);

        ASSERT_EQ(ours.found.object, bullet.found.object);
        ASSERT_EQ(ours.found.calls, bullet.found.calls);
        if (!bullet.found.object) continue;
        ++hits;
        EXPECT_EQ(ours.found.child, bullet.found.child);
        EXPECT_TRUE(sameBits(ours.found.fraction, bullet.found.fraction));
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(sameBits(ours.found.normal[k], bullet.found.normal[k]));
    }
    // The sample holds plenty of both kinds of ray.
    EXPECT_GT(hits, 2000);
    EXPECT_GT(fromInside, 5000);
}
