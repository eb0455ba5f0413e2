#pragma once
// Rays over a Bullet world without walking its broadphase. The static objects that push
// something are filed in a grid of their own (the few that span much of it kept aside), made
// when a ray first needs it after objects came, went or a static one moved (invalidate()); the
// other objects that push are tried as Bullet's broadphase walk would take them, and every
// object in the order that walk takes it (which matters where two objects report the very same
// fraction, as flat meshes lying one on another do);
// objects that push nothing (triggers) are never hit. Every object still meets the very bounds
// test Bullet's broadphase gives it, against its own broadphase leaf, and then ObjectRay's
// work, a static triangle mesh through its grid (bt_mesh_grid.h). A ray names the filter groups
// it may hit, so objects of other groups are passed by. The hits are those of Bullet's rayTest.
// Plain Bullet, for the physics world and the race benchmark's bare Bullet side.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/bt_box_grid.h"

namespace vexa::physics_detail {

class MeshRayGrid;
class ObjectRay;

class RayScene {
public:
    RayScene();
    ~RayScene();
    RayScene(const RayScene&) = delete;
    RayScene& operator=(const RayScene&) = delete;

    void invalidate() { built_ = false; }
    // The callback's needsCollision must refuse every object whose broadphase filter group
    // shares no bit with `groups`, and every object without contact response.
    void rayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& callback, int groups);
    // Times the grid was made, for tests and benchmarks.
    int builds() const { return builds_; }

private:
    struct Item {
        btCollisionObject* object = nullptr;
        const MeshRayGrid* grid = nullptr;
        int groups = 0;
        btVector3 lo, hi;
        int rank = 0; // in Bullet's ray walk of its fixed tree
        const btDbvtNode* rankedLeaf = nullptr;
    };
    void build(btCollisionWorld& world);
    void test(ObjectRay& ray, const Item& item, int groups) const;
    void rank(const btDbvt& fixed);
    static bool inFixedTree(const Item& item);
    void testInOrder(ObjectRay& ray, const btDbvt& fixed, int groups);

    std::vector<Item> statics_; // filed in the grid
    std::vector<Item> wide_;    // static, covering many of its cells
    std::vector<Item> moving_;
    btAlignedObjectArray<const btDbvtNode*> stack_; // for walking the broadphase's dynamic tree
    std::unordered_map<const btBroadphaseProxy*, Item*> byProxy_;
    std::vector<const Item*> order_; // one ray's candidates in the fixed tree
    unsigned rankedPath_ = 0;        // the fixed tree when the items were ranked
    int rankedLeaves_ = -1;
    const btDbvtNode* rankedRoot_ = nullptr;
    BoxGrid grid_;
    std::vector<std::unique_ptr<MeshRayGrid>> grids_;
    bool built_ = false;
    bool dbvt_ = false; // the world's broadphase is a btDbvtBroadphase: its leaves can be read
    int builds_ = 0;
};

} // namespace vexa::physics_detail
