/*
 * Checks the two tables behind layers: the names, which are reached through static calls and
 * shared by the whole process, and the matrix of ignored pairs, which belongs to each physics
 * world. Unknown names and layers out of range must give harmless answers.
 */
#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/physics/layers.h"

using namespace vexa;

TEST(Layers, NamesAndMasks) {
    struct Case {
        int layer;
        const char* name;
    };
    const Case defaults[] = {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
    for (const Case& c : defaults) {
        EXPECT_EQ(Layers::layerToName(c.layer), c.name);
        EXPECT_EQ(Layers::nameToLayer(c.name), c.layer);
    }
    EXPECT_EQ(Layers::nameToLayer("Nope"), -1);
    EXPECT_EQ(Layers::nameToLayer(""), -1);
    // Layer 3 is a valid number without a name, so it gives the same empty answer as the numbers
    // outside the range.
    EXPECT_EQ(Layers::layerToName(3), "");
    EXPECT_EQ(Layers::layerToName(32), "");
    EXPECT_EQ(Layers::layerToName(-1), "");
    EXPECT_EQ(Layers::getMask({}), 0);
    EXPECT_EQ(kDefaultRaycastLayers & (1 << 2), 0);
    // A game names the layers it uses.
    Layers::setName(20, "Ramp");
    EXPECT_EQ(Layers::nameToLayer("Ramp"), 20);
    // A name that no layer has adds no bit to the mask.
    EXPECT_EQ(Layers::getMask({"Ramp", "UI", "Nope"}), (1 << 20) | (1 << 5));
    // An empty name clears the entry, which also keeps it from staying behind for later tests in
    // the same process.
    Layers::setName(20, "");
    EXPECT_EQ(Layers::nameToLayer("Ramp"), -1);
    Layers::setName(40, "Out"); // ignored
    EXPECT_EQ(Layers::nameToLayer("Out"), -1);
}

TEST(Layers, CollisionMatrixIsSymmetric) {
    vexa::test::PhysicsScene s;
    EXPECT_FALSE(s.world.getIgnoreLayerCollision(8, 16));
    s.world.ignoreLayerCollision(16, 8);
    EXPECT_TRUE(s.world.getIgnoreLayerCollision(8, 16));
    EXPECT_TRUE(s.world.getIgnoreLayerCollision(16, 8));
    EXPECT_FALSE(s.world.getIgnoreLayerCollision(8, 8));
    s.world.ignoreLayerCollision(8, 16, false);
    EXPECT_FALSE(s.world.getIgnoreLayerCollision(16, 8));
    s.world.ignoreLayerCollision(-1, 40); // out of range: nothing
    // A pair out of range always reads as not ignored, even after the call above.
    EXPECT_FALSE(s.world.getIgnoreLayerCollision(-1, 40));
}
