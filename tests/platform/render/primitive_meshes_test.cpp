// The registry of shared code-made shapes.
#include <gtest/gtest.h>

#include "platform/render/primitive_meshes.h"

using namespace vexa;

namespace {

Mesh namedMesh(const std::string& name, int* builds) {
    ++*builds;
    Mesh m;
    m.name = name;
    return m;
}

// One shape per key while held; once the last holder lets go, nothing of it stays in the
// registry (a long run of scene loads does not pile up keys), and asking again builds it anew.
TEST(SharedPrimitive, SharesWhileHeldAndForgetsTheKeyWhenTheLastHolderGoes) {
    const size_t before = sharedPrimitiveCount();
    int builds = 0;
    auto a = sharedPrimitive("test-shape 1", [&] { return namedMesh("a", &builds); });
    auto b = sharedPrimitive("test-shape 1", [&] { return namedMesh("b", &builds); });
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(sharedPrimitiveCount(), before + 1);

    a.reset();
    EXPECT_EQ(sharedPrimitiveCount(), before + 1) << "b still holds it";
    b.reset();
    EXPECT_EQ(sharedPrimitiveCount(), before);

    auto again = sharedPrimitive("test-shape 1", [&] { return namedMesh("again", &builds); });
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(again->name, "again");

    // Many distinct shapes, made and dropped as scenes come and go, leave the registry as it was.
    again.reset();
    for (int scene = 0; scene < 3; ++scene) {
        std::vector<std::shared_ptr<const Mesh>> held;
        for (int i = 0; i < 100; ++i)
            held.push_back(sharedPrimitive("test-shape " + std::to_string(scene * 100 + i),
                                           [&] { return namedMesh("m", &builds); }));
        EXPECT_EQ(sharedPrimitiveCount(), before + 100);
    }
    EXPECT_EQ(sharedPrimitiveCount(), before);
}

// A build that throws leaves no key behind.
TEST(SharedPrimitive, AFailedBuildLeavesNothing) {
    const size_t before = sharedPrimitiveCount();
    EXPECT_THROW(sharedPrimitive("test-shape broken", []() -> Mesh { throw std::runtime_error("no"); }),
                 std::runtime_error);
    EXPECT_EQ(sharedPrimitiveCount(), before);
}

} // namespace
