// Code-made shapes: closed, facing outwards, with unit normals and uvs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/render/primitives.h"

using namespace vexa;

namespace {

struct Shape {
    const char* name;
    std::function<Mesh()> make;
    // The test below takes a triangle as facing outwards if its front points away from here, which
    // works because the shapes are convex.
    Vector3 inside; // a point inside the shape, for "outwards"
    // All zero means the bounds are not checked, as for the coarse shapes, whose few segments need
    // not reach the full radius on each axis.
    Vector3 size;   // of its bounds
};

const Shape kShapes[] = {
    {"sphere", [] { return makeSphere(0.5f, 16, 8); }, {0, 0, 0}, {1, 1, 1}},
    {"coarse sphere", [] { return makeSphere(2, 3, 2); }, {0, 0, 0}, {0, 0, 0}},
    {"dome", [] { return makeDome(0.5f, 8, 3); }, {0, 0, 0}, {1, 0.5f, 1}},
    {"one-ring dome", [] { return makeDome(1, 5, 1); }, {0, 0, 0}, {0, 0, 0}},
    {"rounded box",
     [] {
         return makeRoundedBox({1, 0.5f, 2}, 0.1f, 3);
     },
     {0, 0, 0},
     {1, 0.5f, 2}},
    {"fully rounded box",
     [] {
         // The radius of 5 is far beyond half the side, yet the bounds must stay 1 on each axis.
         // The centre is off the origin, so the inside point moves with it.
         return makeRoundedBox({1, 1, 1}, 5, 2, {1, 2, 3});
     },
     {1, 2, 3},
     {1, 1, 1}},
    {"sharp rounded box",
     [] {
         // With no radius the rounded corners shrink to points, which must leave neither triangles
         // without area nor normals without length.
         return makeRoundedBox({1, 1, 1}, 0);
     },
     {0, 0, 0},
     {1, 1, 1}},
};

TEST(Primitives, ShapesFaceOutwardsWithUnitNormals) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        const Mesh m = s.make();
        ASSERT_FALSE(m.triangles.empty());
        // Checked before the loops, since normals are looked up below with vertex indices.
        ASSERT_EQ(m.normals.size(), m.vertices.size());
        ASSERT_EQ(m.uv.size(), m.vertices.size());
        for (const Vector3& n : m.normals) EXPECT_NEAR(n.magnitude(), 1, 1e-4f);
        for (size_t t = 0; t < m.triangles.size(); t += 3) {
            const Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]],
                          c = m.vertices[m.triangles[t + 2]];
            const Vector3 front = cross(b - a, c - a); // clockwise seen from the front
            // The cross product is twice the triangle's area long, so zero means that its corners
            // coincide or lie on one line, and no direction could be tested.
            ASSERT_GT(front.magnitude(), 0) << "degenerate triangle " << t / 3;
            EXPECT_GT(dot(front, (a + b + c) / 3 - s.inside), 0) << "triangle " << t / 3 << " faces inwards";
            EXPECT_GT(dot(front, m.normals[m.triangles[t]]), 0)
                << "triangle " << t / 3 << " against its normals";
        }
        if (s.size != Vector3::zero()) {
            const Vector3 size = m.boundsMax() - m.boundsMin();
            EXPECT_NEAR(size.x, s.size.x, 1e-4f);
            EXPECT_NEAR(size.y, s.size.y, 1e-4f);
            EXPECT_NEAR(size.z, s.size.z, 1e-4f);
        }
    }
}

TEST(Primitives, RoundedBoxCutsItsCorners) {
    const Mesh m = makeRoundedBox({2, 2, 2}, 0.5f, 4);
    float farthest = 0;
    for (const Vector3& v : m.vertices) farthest = std::max(farthest, v.magnitude());
    // A sharp corner would be sqrt(3) away; the rounded one is inner corner + radius.
    EXPECT_NEAR(farthest, std::sqrt(3.0f) * 0.5f + 0.5f, 1e-3f);
    // The flat middle of each face is still flat.
    int onTop = 0;
    for (size_t i = 0; i < m.vertices.size(); ++i)
        if (std::fabs(m.vertices[i].y - 1) < 1e-5f) {
            ++onTop;
            EXPECT_NEAR(m.normals[i].y, 1, 1e-5f);
        }
    // The flat part of the top needs its four corners. This also keeps the check of the normals
    // from passing because no vertex was found.
    EXPECT_GE(onTop, 4);
}

TEST(Primitives, PlaneFacesUpAndRepeatsItsTexturePerUnit) {
    const Mesh m = makePlane({10, 4});
    ASSERT_EQ(m.triangleCount(), 2u);
    for (const Vector3& n : m.normals) EXPECT_EQ(n, Vector3::up());
    float maxU = 0, maxV = 0;
    for (const Vector2& uv : m.uv) maxU = std::max(maxU, uv.x), maxV = std::max(maxV, uv.y);
    EXPECT_FLOAT_EQ(maxU, 10);
    EXPECT_FLOAT_EQ(maxV, 4);
    const Vector3 a = m.vertices[m.triangles[0]], b = m.vertices[m.triangles[1]],
                  c = m.vertices[m.triangles[2]];
    // The same winding rule as for the closed shapes: the cross product points to the front, here
    // upwards.
    EXPECT_GT(cross(b - a, c - a).y, 0);
}

} // namespace
