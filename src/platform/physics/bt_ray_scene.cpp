#include "platform/physics/bt_ray_scene.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <unordered_map>

#include "platform/physics/bt_mesh_grid.h"
#include "platform/physics/bt_ray.h"

namespace vexa::physics_detail {

namespace {

// A ray whose bounds cover more cells than this tries every static object instead; an object
// covering more is tried by every ray.
constexpr int kMaxCells = 16;

// The bounds Bullet's broadphase tests a ray against for this object: its tree leaf's.
void leafBounds(const btCollisionObject& object, btVector3 out[2]) {
    const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
    out[0] = proxy->leaf->volume.Mins();
    out[1] = proxy->leaf->volume.Maxs();
}

// The objects of the broadphase's dynamic tree, as its own ray walk takes them.
class DynamicLeaves : public btDbvt::ICollide {
public:
    DynamicLeaves(ObjectRay& ray, int groups) : ray_(ray), groups_(groups) {}
    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object->hasContactResponse() && (proxy->m_collisionFilterGroup & groups_)) ray_.test(*object, nullptr);
    }

private:
    ObjectRay& ray_;
    int groups_;
};

} // namespace

RayScene::RayScene() = default;
RayScene::~RayScene() = default;

void RayScene::build(btCollisionWorld& world) {
    statics_.clear();
    wide_.clear();
    moving_.clear();
    grids_.clear();
    built_ = true;
    ++builds_;
    dbvt_ = dynamic_cast<btDbvtBroadphase*>(world.getBroadphase()) != nullptr;
    if (!dbvt_) return;
    std::vector<Item> statics;
    const btCollisionObjectArray& all = world.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        btCollisionObject* o = all[i];
        const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        if (!proxy || !o->hasContactResponse()) continue;
        Item item;
        item.object = o;
        item.groups = proxy->m_collisionFilterGroup;
        if (!o->isStaticObject()) {
            moving_.push_back(item);
            continue;
        }
        btVector3 leaf[2];
        leafBounds(*o, leaf);
        item.lo = leaf[0];
        item.hi = leaf[1];
        item.lo.setMin(proxy->m_aabbMin); // the leaf Bullet gives it later holds these bounds
        item.hi.setMax(proxy->m_aabbMax);
        if (o->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
            if (auto grid = MeshRayGrid::make(*static_cast<const btBvhTriangleMeshShape*>(o->getCollisionShape()))) {
                item.grid = grid.get();
                grids_.push_back(std::move(grid));
            }
        statics.push_back(item);
    }
    // Sized by all of them, filed without the wide ones.
    std::vector<BoxGrid::Box> boxes;
    for (const Item& item : statics) boxes.push_back({item.lo, item.hi});
    grid_.file(boxes);
    for (const Item& item : statics)
        (grid_.cellsCovered(item.lo, item.hi) > kMaxCells ? wide_ : statics_).push_back(item);
    boxes.clear();
    for (const Item& item : statics_) boxes.push_back({item.lo, item.hi});
    grid_.file(boxes);
    byProxy_.clear();
    for (auto* list : {&statics_, &wide_, &moving_})
        for (Item& item : *list) byProxy_[item.object->getBroadphaseHandle()] = &item;
    rankedRoot_ = nullptr;
    rankedLeaves_ = -1;
}

void RayScene::test(ObjectRay& ray, const Item& item, int groups) const {
    if (!(item.groups & groups)) return;
    btVector3 bounds[2];
    leafBounds(*item.object, bounds);
    if (ray.crosses(bounds)) ray.test(*item.object, item.grid);
}

// Each object's place in the order Bullet's ray walk takes the fixed tree's leaves.
void RayScene::rank(const btDbvt& fixed) {
    rankedPath_ = fixed.m_opath;
    rankedLeaves_ = fixed.m_leaves;
    rankedRoot_ = fixed.m_root;
    if (!fixed.m_root) return;
    int next = 0;
    std::vector<const btDbvtNode*> stack{fixed.m_root};
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
            continue;
        }
        auto it = byProxy_.find(static_cast<const btBroadphaseProxy*>(node->data));
        if (it == byProxy_.end()) continue;
        it->second->rank = next++;
        it->second->rankedLeaf = node;
    }
}

bool RayScene::inFixedTree(const Item& item) {
    return static_cast<const btDbvtProxy*>(item.object->getBroadphaseHandle())->stage == btDbvtBroadphase::STAGECOUNT;
}

// The candidates in the fixed tree, in Bullet's order: when two report the very same fraction (flat
// meshes lying one on the other), the one kept is the one Bullet keeps.
void RayScene::testInOrder(ObjectRay& ray, const btDbvt& fixed, int groups) {
    if (fixed.m_opath != rankedPath_ || fixed.m_leaves != rankedLeaves_ || fixed.m_root != rankedRoot_) rank(fixed);
    for (const Item* item : order_)
        if (item->rankedLeaf != static_cast<const btDbvtProxy*>(item->object->getBroadphaseHandle())->leaf) {
            rank(fixed); // a leaf came into the tree since
            break;
        }
    std::sort(order_.begin(), order_.end(), [](const Item* a, const Item* b) { return a->rank < b->rank; });
    for (const Item* item : order_) {
        if (ray.finished()) return;
        test(ray, *item, groups);
    }
}

void RayScene::rayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                       btCollisionWorld::RayResultCallback& callback, int groups) {
    if (!built_) build(world);
    if (!dbvt_) {
        rayTestSkippingChildren(world, from, to, callback);
        return;
    }
    ObjectRay ray(from, to, callback);
    // First the broadphase's dynamic tree, walked as Bullet walks it, then what rests in its
    // fixed tree: the objects the grid gives and the others, in the order Bullet takes them.
    auto& broadphase = *static_cast<btDbvtBroadphase*>(world.getBroadphase());
    btDbvt& dynamic = broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET];
    DynamicLeaves leaves(ray, groups);
    const btVector3 none(0, 0, 0);
    dynamic.rayTestInternal(dynamic.m_root, from, to, ray.m_rayDirectionInverse, ray.m_signs, ray.m_lambda_max, none,
                            none, stack_, leaves);
    order_.clear();
    auto consider = [&](const Item& item) {
        if ((item.groups & groups) && inFixedTree(item)) order_.push_back(&item);
    };
    for (const Item& item : moving_) consider(item);
    for (const Item& item : wide_) consider(item);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const int* first = nullptr;
    const int* last = nullptr;
    if (grid_.find(lo, hi, kMaxCells, first, last)) {
        for (const int* i = first; i != last; ++i) consider(statics_[static_cast<size_t>(*i)]);
    } else {
        for (const Item& item : statics_) consider(item);
    }
    testInOrder(ray, broadphase.m_sets[btDbvtBroadphase::FIXED_SET], groups);
}

} // namespace vexa::physics_detail
