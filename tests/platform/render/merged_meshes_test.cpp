// Small meshes put into world space on the CPU, to go out in one draw.
#include <gtest/gtest.h>

#include "platform/core/matrix.h"
#include "platform/render/merged_meshes.h"

using namespace vexa;

namespace {

// Two triangles, the second with its own colour, and a third whose index is past the vertices.
Mesh quad(bool coloured) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    m.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}};
    m.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m.triangles = {0, 3, 2, 0, 2, 1, 0, 1, 9};
    if (coloured) m.colors = {Color::white(), Color::black(), {1, 0, 0}, Color::white()};
    return m;
}

void expectNear(const float* got, Vector3 want, const char* what) {
    EXPECT_NEAR(got[0], want.x, 1e-5f) << what;
    EXPECT_NEAR(got[1], want.y, 1e-5f) << what;
    EXPECT_NEAR(got[2], want.z, 1e-5f) << what;
}

} // namespace

TEST(MergedMeshes, PlacesEveryMeshAndKeepsItsTrianglesInOrder) {
    const Matrix4x4 moved = Matrix4x4::trs({5, 1, -2}, Quaternion::euler(0, 90, 0), {2, 2, 2});
    // The normal matrix of a uniform scale turns normals as the rotation does (the shader normalises).
    const Matrix4x4 turn = Matrix4x4::rotate(Quaternion::euler(0, 90, 0));
    const float turnNormals[9] = {turn.m[0], turn.m[1], turn.m[2], turn.m[4], turn.m[5],
                                  turn.m[6], turn.m[8], turn.m[9], turn.m[10]};
    const float same[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    MergedMeshes merged;
    merged.append(quad(false), Matrix4x4::identity(), same);
    merged.append(quad(true), moved, turnNormals);
    ASSERT_EQ(merged.vertices.size(), 8u);
    EXPECT_EQ(merged.indices, (std::vector<uint32_t>{0, 3, 2, 0, 2, 1, 4, 7, 6, 4, 6, 5}))
        << "corners in their order, the second mesh's after the first's, the bad triangle left out";

    for (int i = 0; i < 4; ++i) {
        const Mesh m = quad(true);
        const MergedVertex& plain = merged.vertices[static_cast<size_t>(i)];
        const MergedVertex& placed = merged.vertices[static_cast<size_t>(4 + i)];
        expectNear(plain.position, m.vertices[static_cast<size_t>(i)], "unmoved");
        expectNear(placed.position, moved.multiplyPoint3x4(m.vertices[static_cast<size_t>(i)]), "placed");
        expectNear(placed.normal, turn.multiplyVector(m.normals[static_cast<size_t>(i)]), "turned");
        EXPECT_EQ(placed.uv[0], m.uv[static_cast<size_t>(i)].x);
        EXPECT_EQ(placed.uv[1], m.uv[static_cast<size_t>(i)].y);
        EXPECT_EQ(plain.color, Color::white()) << "a mesh without colours is white";
        EXPECT_EQ(placed.color, m.colors[static_cast<size_t>(i)]);
    }

    merged.clear();
    EXPECT_TRUE(merged.vertices.empty());
    EXPECT_TRUE(merged.indices.empty());
}
