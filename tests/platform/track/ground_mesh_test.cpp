// The ground a circuit stands on, without what its flat surfaces hide.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/primitives.h"
#include "platform/track/ground_mesh.h"

using namespace vexa;

namespace {

// Whether the ground's triangles cover the point (x, z) of the ground's own space.
bool onGround(const Mesh& g, float x, float z) {
    for (size_t t = 0; t + 2 < g.triangles.size(); t += 3) {
        const Vector3 a = g.vertices[g.triangles[t]], b = g.vertices[g.triangles[t + 1]],
                      c = g.vertices[g.triangles[t + 2]];
        const auto side = [&](Vector3 p, Vector3 q) {
            return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x);
        };
        const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
        if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
    }
    return false;
}

// A straight strip 20 wide along z through the ground's middle, at height y, in world space.
Mesh strip(Vector2 centre, float y) {
    Mesh m = makePlane({20, 200});
    for (Vector3& v : m.vertices) v = {v.x + centre.x, y, v.z + centre.y};
    return m;
}

} // namespace

TEST(GroundMesh, WithoutCoversItIsTheWholePlane) {
    const Mesh g = makeGroundAround(60, {100, -40}, {}, 0);
    const Mesh plane = makePlane({60, 60});
    ASSERT_EQ(g.triangleCount(), 2u);
    EXPECT_EQ(g.boundsMin(), plane.boundsMin());
    EXPECT_EQ(g.boundsMax(), plane.boundsMax());
    for (const Vector3& n : g.normals) EXPECT_EQ(n, Vector3::up());
    // The same uvs as the plane at the same places, so the texture lies as before.
    for (size_t i = 0; i < g.vertices.size(); ++i)
        for (size_t j = 0; j < plane.vertices.size(); ++j)
            if ((g.vertices[i] - plane.vertices[j]).magnitude() < 1e-4f) {
                EXPECT_NEAR(g.uv[i].x, plane.uv[j].x, 1e-4f);
                EXPECT_NEAR(g.uv[i].y, plane.uv[j].y, 1e-4f);
            }
}

// Under a flat strip the ground goes, but for a margin under its edges; beside it the ground stays.
// A strip up in the air (a bridge, a climb) hides nothing: the ground shows under it.
TEST(GroundMesh, LeavesOutWhatAFlatCoverHidesAndKeepsAMarginUnderItsEdges) {
    const Vector2 centre{100, -40};
    const Mesh flat = strip(centre, 0), raised = strip(centre, 2);
    const Mesh g = makeGroundAround(120, centre, {&flat}, 0.4f, 1, 3);
    EXPECT_GT(g.triangleCount(), 2u);
    EXPECT_LT(g.triangleCount(), 1000u) << "large squares away from the cut: an eighth of the finest grid";
    struct Case {
        float x, z;
        bool ground;
        const char* where;
    };
    const Case cases[] = {
        {0, 0, false, "the strip's middle"},       {-7, 30, false, "well inside the strip"},
        {-9.6f, 0, true, "under its edge"},        {9.6f, -20, true, "under its other edge"},
        {-10.5f, 10, true, "just beside it"},      {-40, 50, true, "far beside it"},
        {55, -55, true, "a corner of the ground"},
    };
    for (const Case& c : cases) EXPECT_EQ(onGround(g, c.x, c.z), c.ground) << c.where;
    for (float x : {-10.0f, 10.0f})
        for (float z = -60; z <= 60; z += 0.7f)
            EXPECT_TRUE(onGround(g, x, z)) << "edge at x " << x << ", z " << z;

    const Mesh open = makeGroundAround(120, centre, {&raised}, 0.4f, 1, 3);
    EXPECT_EQ(open.triangleCount(), 2u);
}
