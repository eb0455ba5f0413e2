// What a frame draws, gathered from the scene.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitives.h"
#include "platform/render/scene_lighting.h"
#include "platform/render/trail.h"

using namespace vexa;

namespace {

// Checks what a gather puts into a DrawList and in which order, along with the frustum and
// bounding-sphere arithmetic. Each scene test builds a small scene in an Engine of its own,
// gathers it at a detail level and compares the lists by object name or address. addMesh supplies
// objects that carry a box mesh, and meshNames reduces a gather to names. The lists point back at
// objects and components of the scene, so the Engine has to stay alive while they are read.
MeshRenderer& addMesh(Engine& e, const char* name, int minQuality = 1) {
    GameObject& o = e.createObject(name);
    o.addComponent<MeshFilter>().mesh = std::make_shared<const Mesh>(makeBox({1, 1, 1}));
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.minQuality = minQuality;
    return r;
}

// Keeps the order of the gather, so comparing the result checks the sequence of the draws as well
// as which objects are in it.
std::vector<std::string> meshNames(const Engine& e, int detail) {
    DrawList list;
    list.gather(e, detail);
    std::vector<std::string> out;
    for (const MeshDraw& d : list.meshes) out.push_back(d.object->name);
    return out;
}

} // namespace

TEST(DrawList, MeshesNeedAnActiveEnabledRendererWithAMeshWithinTheDetailLevel) {
    Engine e;
    addMesh(e, "Plain");
    // The bound is inclusive: with minQuality 3 this one is drawn at detail 3 and dropped at
    // detail 1, while "Plain" with the default of 1 passes both.
    addMesh(e, "Detail", 3);
    addMesh(e, "Off").setEnabled(false);
    addMesh(e, "Hidden").gameObject().setActive(false);
    e.createObject("NoFilter").addComponent<MeshRenderer>();
    GameObject& empty = e.createObject("NoMesh");
    empty.addComponent<MeshFilter>();
    // Unlike "NoFilter", this object has a filter, but its mesh pointer is null; both cases have
    // to be skipped without a draw.
    empty.addComponent<MeshRenderer>();

    EXPECT_EQ(meshNames(e, 3), (std::vector<std::string>{"Plain", "Detail"}));
    EXPECT_EQ(meshNames(e, 1), (std::vector<std::string>{"Plain"}));
}

TEST(DrawList, ModelMatricesFollowTheHierarchy) {
    Engine e;
    MeshRenderer& r = addMesh(e, "Wheel");
    GameObject& car = e.createObject("Car");
    car.transform().setPosition({10, 0, 0});
    r.transform().setParent(&car.transform(), false);
    // Set after parenting, so it counts from the car: (10, 0, 0) + (0, 1, 0) gives the expected
    // (10, 1, 0).
    r.transform().setLocalPosition({0, 1, 0});
    DrawList list;
    list.gather(e, 3);
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_EQ(list.meshes[0].model.translation(), (Vector3{10, 1, 0}));
}

TEST(DrawList, CamerasDrawInAscendingDepthKeepingSceneOrderOnTies) {
    Engine e;
    auto add = [&](const char* name, float depth) -> Camera& {
        Camera& c = e.createObject(name).addComponent<Camera>();
        c.depth = depth;
        return c;
    };
    // Created out of depth order, so plain scene order would fail. The two cameras at depth 0 need
    // a sort that keeps equal elements in sequence.
    add("Overlay", 5);
    add("P1", 0);
    add("P2", 0);
    add("Back", -1);
    // Its depth is the lowest of all, so it would head the list if disabled cameras were let in.
    add("Off", -2).setEnabled(false);
    DrawList list;
    list.gather(e, 3);
    std::vector<std::string> order;
    for (const Camera* c : list.cameras) order.push_back(c->gameObject().name);
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "P1", "P2", "Overlay"}));
}

TEST(DrawList, TheFirstEnabledLightingWins) {
    Engine e;
    DrawList list;
    list.gather(e, 3);
    EXPECT_EQ(list.lighting, nullptr);
    // Stands before the enabled one in the scene, so taking the first component regardless of its
    // state would fail; "Second" shows that a later enabled one does not replace the winner.
    e.createObject("Off").addComponent<SceneLighting>().setEnabled(false);
    SceneLighting& on = e.createObject("On").addComponent<SceneLighting>();
    e.createObject("Second").addComponent<SceneLighting>();
    list.gather(e, 3);
    EXPECT_EQ(list.lighting, &on);
}

TEST(DrawList, FrustumKeepsWhatTheCameraSees) {
    // Camera at the origin looking along +z.
    const Matrix4x4 vp = Matrix4x4::perspective(60, 16.0f / 9, 0.1f, 100) *
                         Matrix4x4::cameraView({0, 0, 0}, Quaternion::identity());
    const Frustum f = Frustum::fromViewProjection(vp);
    struct Case {
        Vector3 centre;
        float radius;
        bool seen;
    };
    // Each sphere is tested against the planes with its radius. The third reaches z = -0.5 + 1 =
    // 0.5, past the near plane at 0.1. With 60 degrees as the vertical angle, the last centre lies
    // 30 * cos 30 - 10 * sin 30 = 21 outside the top plane, less than its radius of 25.
    for (const Case c : {Case{{0, 0, 10}, 1, true},
                         {{0, 0, -10}, 1, false},    // behind
                         {{0, 0, -0.5f}, 1, true},   // behind, but reaching into view
                         {{50, 0, 10}, 1, false},    // far to the right
                         {{0, 0, 150}, 1, false},    // beyond the far plane
                         {{0, 30, 10}, 25, true}}) { // above, but big
        EXPECT_EQ(f.intersectsSphere(c.centre, c.radius), c.seen)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z;
    }
    Vector3 centre;
    float radius = 0;
    // The centre goes through the whole matrix: y is 1 * 4 + 2 = 6. The radius takes the largest
    // scale, 0.5 * 4 = 2, so the sphere still encloses a mesh stretched unevenly.
    transformSphere(Matrix4x4::trs({1, 2, 3}, Quaternion::identity(), {1, 4, 2}), {0, 1, 0}, 0.5f, centre,
                    radius);
    EXPECT_EQ(centre, (Vector3{1, 6, 3}));
    EXPECT_FLOAT_EQ(radius, 2);
}

// One walk over the scene fills every list the cameras and passes read.
TEST(DrawList, OneGatherHoldsTheMeshesCamerasAndEffectsOfTheFrame) {
    Engine e;
    GameObject& car = e.createObject("Car");
    car.addComponent<MeshRenderer>(); // its filter comes after it
    car.addComponent<MeshFilter>().mesh = std::make_shared<const Mesh>(makeBox({1, 1, 1}));
    car.addComponent<BlobShadow>();
    car.addComponent<Trail>();
    e.createObject("OldTrail").addComponent<Trail>().setEnabled(false);
    // Has particles before any frame has run, while "Idle" has emitted none and must stay out of
    // the list.
    e.createObject("Smoke").addComponent<ParticleSystem>().emit(3);
    e.createObject("Idle").addComponent<ParticleSystem>();
    for (const char* name : {"P1", "P2"}) e.createObject(name).addComponent<Camera>();

    DrawList list;
    list.gather(e, 3);
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_EQ(list.meshes[0].object, &car);
    EXPECT_EQ(list.cameras.size(), 2u);
    ASSERT_EQ(list.shadows.size(), 1u);
    EXPECT_EQ(&list.shadows[0]->gameObject(), &car);
    ASSERT_EQ(list.trails.size(), 1u);
    EXPECT_EQ(&list.trails[0]->gameObject(), &car);
    ASSERT_EQ(list.particles.size(), 1u);
    EXPECT_EQ(list.particles[0]->gameObject().name, "Smoke");

    // Gathering again starts afresh; clearing lets go of the meshes.
    car.getComponent<Trail>()->setEnabled(false);
    list.gather(e, 3);
    EXPECT_TRUE(list.trails.empty());
    // Watches the mesh without owning it. The filter's reference is dropped first, so the mesh can
    // only expire once clear() has released the list's own.
    std::weak_ptr<const Mesh> mesh = list.meshes[0].mesh;
    car.getComponent<MeshFilter>()->mesh.reset();
    list.clear();
    EXPECT_TRUE(mesh.expired());
}
