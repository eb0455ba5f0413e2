// Bodies and colliders from scene files: their fields are read, copied by
// instantiate and acted on by the physics world; the engine's registration also
// names the render components, which headless runs load with car templates.
#include "platform/assets/asset_test_fixture.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/instantiate.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

using namespace vexa;
using namespace vexa::test;

namespace {

// Rigidbodies and colliders are described in JSON, loaded through the asset store and then driven
// by a real physics world. The fixture registers the component types and adds the world before a
// test loads anything. One shared scene serves two tests, the first comparing fields on the loaded
// crate and on a copy, the second letting the simulation run and looking at where things end up.
// The others feed in broken components and check the list of registered names.
class PhysicsFromFiles : public AssetsTest {
protected:
    PhysicsFromFiles() {
        // Must come before the first load, which looks components up by type name. The fixture is
        // built anew for each test, so registering has to stand being repeated in one run.
        registerPlatformComponents();
        // Frames last 0.02 s whatever the real clock says, so results do not depend on the
        // machine's speed.
        engine.setFixedFrameTime(0.02);
    }
    // The engine takes ownership of the world, and this reference is kept for ray casts.
    PhysicsWorld& world = engine.addModule(std::make_unique<PhysicsWorld>());

    // The numbers are chosen to meet at y 0. The floor is 1 high around -0.5, so its top is at 0,
    // and the crate's box is 0.2 high around 0.1, so its bottom is level with the crate's origin.
    // The sensor reaches 0.5 below that origin and would hold the crate up if it were solid.
    static constexpr const char* kScene = R"({"objects": [
      {"name": "Floor", "components": [{"type": "BoxCollider", "size": [20, 1, 20], "center": [0, -0.5, 0]}]},
      {"name": "Crate", "position": [0, 2, 0], "components": [
        {"type": "Rigidbody", "mass": 10, "drag": 0.1, "angularDrag": 2.5, "maxAngularVelocity": 3,
         "neverSleep": false}],
       "children": [
        {"name": "Box", "components": [{"type": "BoxCollider", "size": [0.4, 0.2, 0.6], "center": [0, 0.1, 0]}]},
        {"name": "Ball", "position": [0, 0.3, 0], "components": [{"type": "SphereCollider", "radius": 0.05}]},
        {"name": "Bar", "position": [0, 0.1, 0], "components": [{"type": "CapsuleCollider", "radius": 0.03, "height": 0.5, "direction": 0}]},
        {"name": "Sensor", "components": [{"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": true}]}]},
      {"name": "Held", "position": [3, 2, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "SphereCollider", "radius": 0.2}]}]})";
};

TEST_F(PhysicsFromFiles, FieldsAreReadAndCopied) {
    loadText(kScene);
    GameObject& crate = object("Crate");
    GameObject& copy = instantiate(crate);
    // The same checks run on the loaded crate and its copy, so a field that is read but not copied
    // fails only under the copy's name.
    for (GameObject* o : {&crate, &copy}) {
        SCOPED_TRACE(o->name);
        const auto* rb = o->getComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_FLOAT_EQ(rb->mass, 10);
        EXPECT_FLOAT_EQ(rb->drag, 0.1f);
        EXPECT_FLOAT_EQ(rb->angularDrag, 2.5f);
        EXPECT_FLOAT_EQ(rb->maxAngularVelocity, 3);
        EXPECT_FALSE(rb->neverSleep);
        // The text leaves isKinematic out for the crate, so this is the default. Held below sets
        // it.
        EXPECT_FALSE(rb->isKinematic());
        // The colliders sit on child objects, so each is reached by the child's name.
        const auto* box = o->transform().find("Box")->gameObject().getComponent<BoxCollider>();
        EXPECT_EQ(box->size, Vector3(0.4f, 0.2f, 0.6f));
        EXPECT_EQ(box->center, Vector3(0, 0.1f, 0));
        EXPECT_FALSE(box->isTrigger);
        EXPECT_FLOAT_EQ(o->transform().find("Ball")->gameObject().getComponent<SphereCollider>()->radius, 0.05f);
        const auto* bar = o->transform().find("Bar")->gameObject().getComponent<CapsuleCollider>();
        EXPECT_FLOAT_EQ(bar->radius, 0.03f);
        EXPECT_FLOAT_EQ(bar->height, 0.5f);
        EXPECT_EQ(bar->direction, 0);
        EXPECT_TRUE(o->transform().find("Sensor")->gameObject().getComponent<BoxCollider>()->isTrigger);
    }
    const auto* held = object("Held").getComponent<Rigidbody>();
    EXPECT_TRUE(held->isKinematic());
    EXPECT_FALSE(held->useGravity);
}

TEST_F(PhysicsFromFiles, TheWorldActsOnWhatWasRead) {
    loadText(kScene);
    engine.runFrames(100);  // 2 s
    // The crate fell and rests on the floor on its box (bottom 0 below its origin)...
    EXPECT_NEAR(object("Crate").transform().position().y, 0, 0.02f);
    // Being at the right height is not enough, as the crate could be passing through, so it must
    // also have almost stopped.
    EXPECT_LT(object("Crate").getComponent<Rigidbody>()->velocity().magnitude(), 0.05f);
    // ...the kinematic one stayed where the file put it...
    EXPECT_EQ(object("Held").transform().position(), Vector3(3, 2, 0));
    // ...and the trigger pushes nothing but is no ray target either.
    RaycastHit hit;
    // The ray starts at y 3 and meets the ball's top at about 0.35. The sensor's top at 0.5 lies
    // higher and would be the hit if triggers counted.
    ASSERT_TRUE(world.raycast({0, 3, 0}, Vector3::down(), hit, 5));
    EXPECT_EQ(hit.gameObject()->name, "Ball");
}

TEST_F(PhysicsFromFiles, BadValuesNameTheFileAndPlace) {
    struct Case {
        const char* component;
        const char* place;
    };
    // In turn: text for a number, a fraction for a whole number, two elements for three, text for
    // a flag, and a field the type does not have. The place is the path to the field through the
    // first object and its first component.
    const Case cases[] = {
        {R"({"type": "Rigidbody", "mass": "heavy"})", "/objects/0/components/0/mass"},
        {R"({"type": "CapsuleCollider", "direction": 1.5})", "/objects/0/components/0/direction"},
        {R"({"type": "BoxCollider", "size": [1, 2]})", "/objects/0/components/0/size"},
        {R"({"type": "SphereCollider", "radius": 1, "isTrigger": "yes"})", "/objects/0/components/0/isTrigger"},
        {R"({"type": "Rigidbody", "weight": 3})", "/objects/0/components/0/weight"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.component);
        // errorFrom runs the load and hands back the error it threw, so its parts can be checked.
        const DataFileError e = errorFrom([&] {
            loadText(std::string(R"({"objects": [{"name": "Bad", "components": [)") + k.component + "]}]}",
                     "bad_body.json");
        });
        EXPECT_EQ(e.file(), "bad_body.json");
        EXPECT_EQ(e.place(), k.place);
    }
    // Nothing is cleaned up between the cases, so this one check after a frame covers the
    // leftovers of all five failed loads.
    engine.runFrames(1);
    EXPECT_TRUE(scene().rootObjects().empty()) << "a broken file leaves nothing behind";
}

TEST(PlatformComponents, IncludeBodiesCollidersAndTheRenderComponents) {
    registerPlatformComponents();
    // byName gives null for an unknown name, and the message prints which one is absent.
    for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "BlobShadow", "Trail",
                             "ParticleSystem", "SceneLighting", "MeshFilter", "MeshRenderer", "AudioSource"})
        EXPECT_NE(ComponentRegistry::global().byName(name), nullptr) << name;
}

} // namespace
