// Meshes given in scene files as primitives, and their copies.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/data_file_error.h"
#include "platform/assets/instantiate.h"
#include "platform/assets/scene_file.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"

using namespace vexa;

namespace {

// Loads MeshFilter components from JSON scenes built in memory and checks the meshes they end up
// with: the bounds of each primitive, the error for a bad shape, and the sharing of one Mesh
// between copies and equal requests. Every test starts with a fresh engine, and SetUp registers
// the component types and adds the asset store before load reads a scene. Each load adds one more
// object to the active scene and leaves its name in last_, by which the tests find it again.
class MeshFilterFile : public ::testing::Test {
protected:
    void SetUp() override {
        registerPlatformComponents();
        // The engine owns the store; assets_ only borrows it and is valid as long as engine_ is.
        assets_ = &engine_.addModule(std::make_unique<AssetStore>(VEXA_TEST_DATA));
    }
    // Each load makes a new object, "Thing1", "Thing2", ...
    const Mesh* load(const nlohmann::json& mesh) {
        // The count rises before the scene is read, so even a load that throws uses up its name
        // and find cannot return an object of an earlier call.
        last_ = "Thing" + std::to_string(++count_);
        const nlohmann::json scene = {
            {"objects", {{{"name", last_}, {"components", {{{"type", "MeshFilter"}, {"mesh", mesh}}}}}}}};
        // The last argument is only a label for this in-memory scene; it comes back as the file()
        // of a DataFileError.
        readSceneJson(*assets_, engine_.activeScene(), scene, "mesh.json");
        GameObject* o = engine_.find(last_);
        // The pointer is borrowed: the mesh lives on through the filter, not through the caller.
        // Null means that the object, its filter or the mesh is absent.
        return o && o->getComponent<MeshFilter>() ? o->getComponent<MeshFilter>()->mesh.get() : nullptr;
    }
    Engine engine_;
    AssetStore* assets_ = nullptr;
    std::string last_;
    int count_ = 0;
};

TEST_F(MeshFilterFile, PrimitivesHaveTheirSizes) {
    struct Case {
        const char* json;
        Vector3 size; // of the bounds
    };
    const Case cases[] = {
        {R"("box")", {1, 1, 1}},
        {R"({"primitive": "box", "size": [2, 0.5, 4]})", {2, 0.5f, 4}},
        {R"({"primitive": "roundedBox", "size": [1, 2, 3], "radius": 0.2})", {1, 2, 3}},
        {R"({"primitive": "sphere", "radius": 2})", {4, 4, 4}},
        {R"({"primitive": "cylinder", "radius": 0.5, "height": 3, "segments": 16})", {1, 3, 1}},
        {R"({"primitive": "cone", "radius": 1, "height": 2})", {2, 2, 2}},
        {R"({"primitive": "plane", "size": [10, 20]})", {10, 0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const Mesh* m = load(nlohmann::json::parse(c.json));
        ASSERT_NE(m, nullptr);
        const Vector3 size = m->boundsMax() - m->boundsMin();
        // Round shapes with few segments fall a little inside their radius.
        EXPECT_NEAR(size.x, c.size.x, 0.1f * c.size.x);
        // The plane has no height, so a tolerance of a tenth of the size would be zero; the small
        // constant leaves room for rounding.
        EXPECT_NEAR(size.y, c.size.y, 0.1f * c.size.y + 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 0.1f * c.size.z);
        EXPECT_EQ(m->normals.size(), m->vertices.size());
        EXPECT_EQ(m->uv.size(), m->vertices.size());
    }
}

TEST_F(MeshFilterFile, BadShapesNameThePlaceAndWhatWasExpected) {
    struct Case {
        const char* json;
        const char* place;
        const char* expectedPart;
    };
    // Places are paths into the JSON that load builds, with its single object and component at
    // index 0. A wrong or missing setting adds its own key to the path, while a wrong shape as a
    // whole ends at "mesh".
    const Case cases[] = {
        {R"("teapot")", "/objects/0/components/0/mesh", "a primitive shape"},
        {R"({"size": [1, 1, 1]})", "/objects/0/components/0/mesh/primitive", "the name of a primitive shape"},
        {R"({"primitive": "box", "size": [1, -1, 1]})", "/objects/0/components/0/mesh/size", "above 0"},
        {R"({"primitive": "sphere", "segments": 1})", "/objects/0/components/0/mesh/segments",
         "from 3 to 256"},
        {R"({"primitive": "plane", "radius": 1})", "/objects/0/components/0/mesh/radius", "settings"},
        {R"(42)", "/objects/0/components/0/mesh", "a primitive shape name or object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            load(nlohmann::json::parse(c.json));
            // Reached only when load returns without throwing; it records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "no error";
        } catch (const DataFileError& e) {
            EXPECT_EQ(e.file(), "mesh.json");
            EXPECT_EQ(e.place(), c.place);
            EXPECT_NE(e.expected().find(c.expectedPart), std::string::npos) << e.expected();
        }
    }
}

TEST_F(MeshFilterFile, CopiesShareTheMesh) {
    const Mesh* m = load("sphere");
    ASSERT_NE(m, nullptr);
    GameObject& copy = instantiate(*engine_.find(last_));
    ASSERT_NE(copy.getComponent<MeshFilter>(), nullptr);
    // Compares addresses, so a copy with equal contents but a Mesh of its own would fail.
    EXPECT_EQ(copy.getComponent<MeshFilter>()->mesh.get(), m);
}

// Filters asking for the same shape get one Mesh (one build, one upload).
TEST_F(MeshFilterFile, EqualShapesShareOneMeshWhileAnyoneHoldsIt) {
    struct Case {
        const char* a;
        const char* b;
        bool shared;
    };
    // Equality goes by the resulting shape, not the text: key order, 1 against 1.0 and defaults
    // written out make no difference, while a radius of 1.0001 against 1, another primitive or
    // another centre does.
    const Case cases[] = {
        {R"({"primitive": "sphere", "radius": 1, "segments": 10})",
         R"({"segments": 10, "primitive": "sphere", "radius": 1.0})", true},
        {R"("box")", R"({"primitive": "box", "size": [1, 1, 1], "centre": [0, 0, 0]})", true},
        {R"({"primitive": "sphere", "radius": 1})", R"({"primitive": "sphere", "radius": 1.0001})", false},
        {R"({"primitive": "cylinder", "radius": 1, "height": 2})",
         R"({"primitive": "cone", "radius": 1, "height": 2})", false},
        {R"({"primitive": "box", "centre": [0, 1, 0]})", R"({"primitive": "box", "centre": [0, 0, 1]})",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const Mesh* a = load(nlohmann::json::parse(c.a));
        // The first object stays in the scene, so its mesh is still alive here and the second
        // cannot match merely by landing on a freed address.
        const Mesh* b = load(nlohmann::json::parse(c.b));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a == b, c.shared);
    }

    // The shape goes when the last object holding it does; asking again builds it anew.
    const nlohmann::json wheel = {{"primitive", "cylinder"}, {"radius", 0.3}, {"height", 0.2}};
    load(wheel);
    // Copied now, as the next load overwrites last_ and this object must still be found for
    // destroying.
    const std::string first = last_;
    load(wheel);
    std::weak_ptr<const Mesh> shared = engine_.find(last_)->getComponent<MeshFilter>()->mesh;
    engine_.destroy(*engine_.find(first));
    // A frame runs between destroying and checking, so that removal put off until the frame has
    // been carried out by then.
    engine_.runFrames(1);
    EXPECT_FALSE(shared.expired()) << "one object still holds it";
    engine_.destroy(*engine_.find(last_));
    engine_.runFrames(1);
    EXPECT_TRUE(shared.expired());
    const Mesh* again = load(wheel);
    ASSERT_NE(again, nullptr);
    // Checks the contents and not the address, since a rebuilt mesh may happen to be placed where
    // the old one was.
    EXPECT_FALSE(again->vertices.empty());
}

} // namespace
