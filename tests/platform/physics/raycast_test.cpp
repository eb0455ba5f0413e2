/*
 * Casts rays into small scenes and checks what they hit, at what distance and under which mask.
 * The later tests cover when the physics world notices changed colliders: syncTransforms, a step,
 * and the first query of a new pass each pick up moves, while a collider already placed may be
 * seen at its old position in between. A counter of static placements shows that colliders at rest
 * are not placed again.
 */
#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/sphere_collider.h"

using namespace vexa;
using vexa::test::PhysicsScene;

namespace {

// Returns the name of the nearest object hit, or an empty string for a miss, so that a whole ray
// test fits in one comparison.
const char* hitName(PhysicsWorld& world, Vector3 origin, Vector3 dir, int mask = kDefaultRaycastLayers,
                    float maxDistance = mathf::kInfinity) {
    RaycastHit hit;
    if (!world.raycast(origin, dir, hit, maxDistance, mask)) return "";
    // The pointer leads into the object's own name, so it is good only while that object lives and
    // keeps its name.
    return hit.gameObject()->name.c_str();
}

} // namespace

TEST(Raycast, ReportsDistancePointNormalAndCollider) {
    PhysicsScene s;
    GameObject& wall = s.staticBox("Wall", {0, 0, 5});
    wall.tag = "Wall";
    RaycastHit hit;
    ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 2}, hit)); // direction need not be unit length
    // The near face is at 5 - 0.5 = 4.5. The distance is in world units, not in multiples of the
    // direction's length, which would give 2.25 here.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-5f);
    EXPECT_EQ(hit.collider, wall.getComponent<Collider>());
    EXPECT_EQ(hit.transform(), &wall.transform());
    EXPECT_TRUE(hit.gameObject()->compareTag("Wall"));
    // A collider without a body is still a hit, so callers must expect a null rigidbody.
    EXPECT_EQ(hit.rigidbody, nullptr);

    Rigidbody& rb = s.body("Car", {0, 0, 2}, {0.3f, 0.1f, 0.15f});
    ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, &rb);
    // The car is 0.15 deep, so its near face is half of that before its centre, at 1.925. It also
    // hides the wall behind it.
    EXPECT_NEAR(hit.distance, 2 - 0.075f, 1e-4f);
    ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, hit, 1e7f)); // a huge reach keeps its precision
    EXPECT_NEAR(hit.distance, 2 - 0.075f, 1e-4f);

    EXPECT_FALSE(s.world.raycast({0, 0, 0}, {0, 0, 1}, hit, 1.5f)); // too short
    EXPECT_FALSE(s.world.raycast({0, 0, 0}, {0, 0, 0}, hit));       // no direction
    EXPECT_FALSE(s.world.raycast({0, 0, 0}, {0, 0, -1}, hit));      // nothing behind
}

TEST(Raycast, LayerMasksChooseWhatIsHit) {
    PhysicsScene s;
    // Layers a game names for itself.
    const int car = 8, wall = 16;
    Layers::setName(car, "Mover");
    Layers::setName(wall, "Block");
    s.staticBox("Car", {0, 0, 2}, {1, 1, 1}, car);
    s.staticBox("Wall", {0, 0, 4}, {1, 1, 1}, wall);
    // This is the nearest box, at z = 0.9 to 1.1, so it shows whether a mask really leaves its
    // layer out: the default mask goes on to the car, the mask of all layers stops here.
    s.staticBox("Hidden", {0, 0, 1}, {1, 1, 0.2f}, kIgnoreRaycastLayer);
    struct Case {
        int mask;
        const char* expected;
    };
    const Case cases[] = {
        {kDefaultRaycastLayers, "Car"},
        {kAllLayers, "Hidden"},
        {~Layers::getMask({"Mover"}) & kDefaultRaycastLayers, "Wall"},
        {Layers::getMask({"Block"}), "Wall"},
        {Layers::getMask({"Water", "UI"}), ""},
        {0, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(hitName(s.world, {0, 0, 0}, {0, 0, 1}, c.mask), c.expected) << c.mask;
}

TEST(Raycast, PassesThroughTriggersSwitchedOffCollidersAndInactiveObjects) {
    PhysicsScene s;
    s.trigger("Trigger", {0, 0, 1});
    GameObject& off = s.staticBox("Off", {0, 0, 2});
    GameObject& inactive = s.staticBox("Inactive", {0, 0, 3});
    s.staticBox("Back", {0, 0, 4});
    EXPECT_STREQ(hitName(s.world, {0, 0, 0}, {0, 0, 1}), "Off");
    // Switching a collider or its object on or off counts for the very next ray, without a sync or
    // a step.
    off.getComponent<Collider>()->setEnabled(false);
    EXPECT_STREQ(hitName(s.world, {0, 0, 0}, {0, 0, 1}), "Inactive");
    inactive.setActive(false);
    EXPECT_STREQ(hitName(s.world, {0, 0, 0}, {0, 0, 1}), "Back");
    // Back on: hit again.
    inactive.setActive(true);
    off.getComponent<Collider>()->setEnabled(true);
    EXPECT_STREQ(hitName(s.world, {0, 0, 0}, {0, 0, 1}), "Off");
}

TEST(Raycast, ConvexColliderAroundTheOriginIsNotHit) {
    PhysicsScene s;
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
    };
    const Case shapes[] = {
        {"box",
         [](GameObject& o) {
             o.addComponent<BoxCollider>().size = {0.3f, 0.1f, 0.15f};
         }},
        {"sphere", [](GameObject& o) { o.addComponent<SphereCollider>().radius = 0.1f; }},
        {"capsule", [](GameObject& o) { o.addComponent<CapsuleCollider>().height = 2; }},
    };
    // The ground's top is at y = -0.9, below the ray's start, so it is what a ray finds once it
    // has left the shape around the origin.
    s.staticBox("Ground", {0, -1, 0}, {4, 0.2f, 4});
    for (const Case& c : shapes) {
        GameObject& o = s.engine.createObject(c.name);
        c.add(o);
        s.world.syncTransforms();
        EXPECT_STREQ(hitName(s.world, {0, 0, 0}, {0, -1, 0}), "Ground") << c.name;
        // From outside the same shape is hit, which proves that the miss above came from the
        // starting point and not from a missing collider.
        EXPECT_STREQ(hitName(s.world, {0, 3, 0}, {0, -1, 0}), c.name) << c.name;
        // The shapes share one place, so each is put away before the next one is tried.
        o.setActive(false);
    }
}

TEST(Raycast, MeshIsHitFromTheFrontOnly) {
    PhysicsScene s;
    s.meshGround(0.5f);
    RaycastHit hit;
    // The ray starts 0.1 above the mesh. A reach of 0.2 gets there, and the reach of 0.05 below
    // does not.
    ASSERT_TRUE(s.world.raycast({1.3f, 0.6f, -2.7f}, Vector3::down(), hit, 0.2f));
    EXPECT_NEAR(hit.distance, 0.1f, 1e-5f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
    EXPECT_FALSE(s.world.raycast({1.3f, 0.6f, -2.7f}, Vector3::down(), hit, 0.05f));
    EXPECT_FALSE(s.world.raycast({1.3f, 0.4f, -2.7f}, Vector3::up(), hit)); // from below
}

TEST(Raycast, AllReturnsEachColliderOnceNearestFirst) {
    PhysicsScene s;
    s.meshGround(0);
    s.staticBox("Box", {0, 1, 0});
    s.trigger("Trigger", {0, 3, 0});
    const std::vector<RaycastHit> hits = s.world.raycastAll({0, 5, 0}, Vector3::down());
    // The trigger lies on the ray too but is left out, as in a single raycast. The ground counts
    // once however many triangles it has.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject()->name, "Box");
    // The box's top is at y = 1.5, which is 3.5 below the start.
    EXPECT_NEAR(hits[0].distance, 3.5f, 1e-4f);
    EXPECT_EQ(hits[1].gameObject()->name, "Ground");
    EXPECT_NEAR(hits[1].distance, 5, 1e-4f);
    EXPECT_TRUE(s.world.raycastAll({0, 5, 0}, Vector3::down(), 1).empty());
}

TEST(Raycast, MovedAndChangedCollidersArePickedUp) {
    PhysicsScene s;
    GameObject& box = s.staticBox("Box", {0, 0, 2});
    box.transform().setPosition({5, 0, 2});
    // The move alone does not reach the physics world at once, so the test asks for it before its
    // rays.
    s.world.syncTransforms();
    EXPECT_STREQ(hitName(s.world, {0, 0, 0}, {0, 0, 1}), "");
    EXPECT_STREQ(hitName(s.world, {5, 0, 0}, {0, 0, 1}), "Box");

    // Before the next step, without asking.
    box.transform().setPosition({0, 0, 2});
    s.step();
    EXPECT_STREQ(hitName(s.world, {0, 0, 0}, {0, 0, 1}), "Box");
    box.transform().setPosition({0, 0, 9});
    s.engine.runFrames(1); // a new pass syncs before its first query
    RaycastHit hit;
    ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);

    // A collider made in this pass and placed right after is seen where it was put.
    GameObject& fresh = s.engine.createObject("Fresh");
    fresh.addComponent<BoxCollider>();
    fresh.transform().setPosition({0, 0, 3});
    // No sync is needed for a new collider: the query places it first, with the position it has by
    // then.
    EXPECT_STREQ(hitName(s.world, {0, 0, 0}, {0, 0, 1}), "Fresh");

    // Size, scale and layer changes too.
    box.getComponent<BoxCollider>()->size = {1, 1, 4};
    box.transform().setLocalScale({1, 1, 2});
    fresh.setLayer(kIgnoreRaycastLayer);
    s.world.syncTransforms();
    ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &box);
    // The depth is 4 scaled by 2, so 8, and the near face is 4 before the centre at z = 9. The ray
    // gets that far because the other box is now on a layer that default rays skip.
    EXPECT_NEAR(hit.distance, 9 - 4, 1e-4f);
}

TEST(Raycast, StaticCollidersReachBulletAgainOnlyWhenMoved) {
    PhysicsScene s;
    GameObject& box = s.staticBox("Box", {0, 0, 2});
    s.staticBox("Still", {3, 0, 2});
    // The setup has placed both boxes already, so the test compares against this count rather than
    // zero.
    const uint64_t placed = s.world.staticPlacementCount();
    RaycastHit hit;
    for (int i = 0; i < 5; ++i) {
        s.step();
        s.world.raycast({0, 0, 0}, {0, 0, 1}, hit);
    }
    EXPECT_EQ(s.world.staticPlacementCount(), placed);
    box.transform().setPosition({0, 0, 4});
    s.step();
    s.step();
    // The second step finds nothing new, so two steps after one move add one placement, and the
    // box that stayed put adds none.
    EXPECT_EQ(s.world.staticPlacementCount(), placed + 1);
}

namespace {

// In its fixed pass: a ray first when asked, then the box moved.
class MoverAfterRay : public Component {
public:
    // Both pointers must be set before the first fixed pass, since fixedUpdate uses them without a
    // check.
    PhysicsWorld* world = nullptr;
    Transform* box = nullptr;
    bool rayFirst = true;
    float z = 4;
    void fixedUpdate() override {
        RaycastHit hit;
        // The result is not used. The ray is cast so that the pass looks at the static colliders
        // before the box moves.
        if (rayFirst) world->raycast({0, 0, 0}, {0, 0, 1}, hit);
        // Each pass moves the box one further, to 4, 5 and then 6, so its place tells which move
        // has been picked up.
        box->setPosition({0, 0, z});
        z += 1;
    }
};

} // namespace

// A fixed pass looks at the static colliders once: a box moved after the pass's first ray takes
// part from the next pass on; in a pass without rays the step sees it at once.
TEST(Raycast, StaticCollidersAreLookedAtOncePerFixedPass) {
    PhysicsScene s;
    GameObject& box = s.staticBox("Box", {0, 0, 2});
    auto& mover = s.engine.createObject("Mover").addComponent<MoverAfterRay>();
    mover.world = &s.world;
    mover.box = &box.transform();
    s.step(); // the box is settled: no longer new
    const uint64_t placed = s.world.staticPlacementCount();
    s.engine.runFrames(1);
    // The ray saw the box still at 2, and the step did not look again after the move to 4.
    EXPECT_EQ(s.world.staticPlacementCount(), placed);
    s.engine.runFrames(1); // its ray places the box where the first pass left it
    EXPECT_EQ(s.world.staticPlacementCount(), placed + 1);
    mover.rayFirst = false;
    s.engine.runFrames(1); // the last move, and this pass's, placed once, by the step
    // The box was waiting at 5 when this pass moved it to 6. With no ray in between, the step goes
    // straight to 6 and counts one placement for both moves.
    EXPECT_EQ(s.world.staticPlacementCount(), placed + 2);
    RaycastHit hit;
    ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6 - 0.5f, 1e-4f);
}

TEST(Raycast, BadMeshIsLeftOutWithAMessage) {
    PhysicsScene s;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "broken";
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Index 7 points past the three vertices, so the mesh cannot be used as it stands.
    mesh->triangles = {0, 2, 7};
    s.engine.log().setEcho(false);
    // Capturing has to start before setMesh, because the message is logged during that call.
    s.engine.log().startCapture();
    GameObject& o = s.engine.createObject("Track");
    o.addComponent<MeshCollider>().setMesh(mesh);
    EXPECT_TRUE(s.engine.log().contains("MeshCollider on 'Track': mesh 'broken' has a triangle list that is "
                                        "not whole triangles of its 3 vertices; "
                                        "the collider is left out"));
    RaycastHit hit;
    EXPECT_FALSE(s.world.raycast({0.2f, 1, 0.2f}, Vector3::down(), hit));
    // An empty mesh is simply nothing to hit.
    o.getComponent<MeshCollider>()->setMesh(std::make_shared<Mesh>());
    // Replacing the mesh on the same collider also works after one was refused, and a mesh without
    // triangles gives a plain miss.
    EXPECT_FALSE(s.world.raycast({0.2f, 1, 0.2f}, Vector3::down(), hit));
}
