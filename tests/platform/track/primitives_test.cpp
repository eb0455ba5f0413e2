/*
 * Checks that generated meshes have the right winding, normals, uvs and bounds.
 * expectClosedOutward does the main work, for the plain shapes and for parts that a MeshBuilder
 * has moved, turned or scaled; it needs a point inside a convex shape. A quad has no inside, so
 * its winding is compared with a given front direction instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/track/primitives.h"

using namespace vexa;

namespace {

// Every triangle of a convex shape faces away from a point inside it, and
// the vertex normals lean the same way as their faces.
void expectClosedOutward(const Mesh& m, Vector3 inside, const std::string& what) {
    // A failed ASSERT leaves only this helper, not the calling test. The size checks come first
    // because normals are later indexed by vertex number.
    ASSERT_FALSE(m.triangles.empty()) << what;
    ASSERT_EQ(m.normals.size(), m.vertices.size()) << what;
    ASSERT_EQ(m.uv.size(), m.vertices.size()) << what;
    for (Vector3 n : m.normals) EXPECT_NEAR(n.magnitude(), 1, 1e-4f) << what;
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        const uint32_t a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        ASSERT_LT(std::max({a, b, c}), m.vertices.size()) << what;
        // The cross product follows the winding and its length is twice the area, so a triangle
        // without area gives 0 and fails the strict comparison below too.
        const Vector3 face = cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        const Vector3 centroid = (m.vertices[a] + m.vertices[b] + m.vertices[c]) / 3;
        EXPECT_GT(dot(face, centroid - inside), 0) << what << " triangle " << t / 3;
        // Less than 90 degrees apart is enough, which leaves room for smoothed normals shared
        // between neighbouring faces.
        for (uint32_t v : {a, b, c}) EXPECT_GT(dot(face, m.normals[v]), 0) << what << " triangle " << t / 3;
    }
}

void expectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST(Primitives, ShapesAreClosedFacingOutwardWithNormalsAndUv) {
    // Size 2 x 1 x 4 about (1, 0.5, 0) spans x 0 to 2, y 0 to 1 and z -2 to 2, with two triangles
    // on each of the 6 faces.
    const Mesh box = makeBox({2, 1, 4}, {1, 0.5f, 0});
    expectClosedOutward(box, {1, 0.5f, 0}, "box");
    EXPECT_EQ(box.triangleCount(), 12u);
    expectNear(box.boundsMin(), {0, 0, -2});
    expectNear(box.boundsMax(), {2, 1, 2});

    const Mesh cylinder = makeCylinder(0.5f, 2, 10);
    expectClosedOutward(cylinder, {0, 1, 0}, "cylinder");
    // Ten sides need not touch the full radius on both axes: with a corner on x, the furthest z is
    // 0.5 * sin 72° = 0.476, hence the wide tolerance.
    expectNear(cylinder.boundsMax(), {0.5f, 2, 0.5f}, 0.03f);
    EXPECT_NEAR(cylinder.boundsMin().y, 0, 1e-6f);

    const Mesh tube = makeTube(0.5f, 2, 10);
    expectClosedOutward(tube, {0, 1, 0}, "tube"); // facing outwards, but open at both ends
    EXPECT_EQ(tube.triangleCount(), 20u) << "the cylinder's side alone";
    expectNear(tube.boundsMax(), cylinder.boundsMax());

    const Mesh cone = makeCone(1, 3, 12);
    expectClosedOutward(cone, {0, 1, 0}, "cone");
    EXPECT_NEAR(cone.boundsMax().y, 3, 1e-6f);
}

TEST(Primitives, AppendedPartsKeepFacingOutwardWhenTurnedScaledOrMirrored) {
    struct Case {
        const char* what;
        Quaternion rotation;
        Vector3 scale;
    };
    // A negative scale on one axis reverses the winding, so append has to turn the triangles back
    // or the mirrored part would face inwards.
    const Case cases[] = {
        {"turned", Quaternion::euler(30, 45, 10), {1, 1, 1}},
        {"stretched", Quaternion::euler(0, 90, 0), {3, 0.5f, 2}},
        {"mirrored", Quaternion::identity(), {-1, 1, 1}},
    };
    for (const Case& c : cases) {
        MeshBuilder b;
        b.append(makeCylinder(0.5f, 1, 8), {5, 0, 0}, c.rotation, c.scale);
        const Mesh m = b.take("part");
        EXPECT_EQ(m.name, "part");
        // The inner point takes the same steps as the part: scale, rotate, move. For "stretched",
        // (0, 0.5, 0) becomes (0, 0.25, 0), the turn about y leaves it, and it ends at (5, 0.25,
        // 0).
        expectClosedOutward(m, Vector3{5, 0, 0} + c.rotation * scale(Vector3{0, 0.5f, 0}, c.scale), c.what);
    }
}

TEST(Primitives, QuadFacingWindsTowardsTheGivenFront) {
    for (Vector3 front : {Vector3::up(), Vector3::down()}) {
        MeshBuilder b;
        // In the order given the corners wind upwards, so the downward front passes only if the
        // winding is reversed.
        b.quadFacing({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, front, {2, 3});
        const Mesh m = b.take("quad");
        ASSERT_EQ(m.triangleCount(), 2u);
        for (size_t t = 0; t < 6; t += 3) {
            const Vector3 face = cross(m.vertices[m.triangles[t + 1]] - m.vertices[m.triangles[t]],
                                       m.vertices[m.triangles[t + 2]] - m.vertices[m.triangles[t]]);
            EXPECT_GT(dot(face, front), 0);
        }
        // The third corner keeps the full uv for both fronts.
        EXPECT_EQ(m.uv[2].x, 2);
        EXPECT_EQ(m.uv[2].y, 3);
    }
}
