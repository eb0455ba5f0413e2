#include <gtest/gtest.h>

#include <string>

#include "platform/track/track_centre.h"
#include "platform/track/track_mesh.h"

using namespace vexa;

namespace {

const std::string kOval = std::string(VEXA_SOURCE_DIR) + "/assets/tracks/test_oval.json";
const std::string kHill = std::string(VEXA_TEST_DATA) + "/tracks/hill_loop.json";

// Signed offset to the right of the centre line, and the route distance, of a world point.
struct Where {
    float distance;
    float lateral;
};
Where locate(const TrackCentre& c, Vector3 p) {
    const float curveD = c.curve().closestDistance(p);
    const float d = c.routeDistance(curveD);
    const TrackFrame f = c.frameAt(d);
    return {d, dot(p - f.position, f.right)};
}

} // namespace

TEST(TrackMesh, EveryGroundTriangleFacesUpWithNormalsAndUv) {
    for (const std::string& file : {kOval, kHill}) {
        const TrackLayout t = loadTrackLayout(file);
        const TrackCentre c(t);
        const TrackGeometry g = buildTrackGeometry(t, c, 0.75f);
        for (const Mesh* m : {&g.road, &g.kerbs, &g.surface, &g.runoff, &g.startLine}) {
            ASSERT_FALSE(m->triangles.empty()) << file << " " << m->name;
            ASSERT_EQ(m->normals.size(), m->vertices.size());
            ASSERT_EQ(m->uv.size(), m->vertices.size());
            for (size_t i = 0; i < m->triangles.size(); i += 3) {
                const Vector3 a = m->vertices[m->triangles[i]], b = m->vertices[m->triangles[i + 1]],
                              cc = m->vertices[m->triangles[i + 2]];
                // Clockwise seen from above: the front (and the ray-cast side) is up.
                EXPECT_GT(cross(b - a, cc - a).normalized().y, 0.9f) << file << " " << m->name << " " << i / 3;
            }
            for (Vector3 n : m->normals) EXPECT_GT(n.y, 0.9f);
        }
        EXPECT_EQ(g.surface.triangleCount(), g.road.triangleCount() + g.kerbs.triangleCount());
    }
}

// Stretches of other surfaces take the road's place between its edges, one mesh per surface, and
// together with the asphalt and the kerbs make the whole drivable surface.
TEST(TrackMesh, StretchesOfOtherSurfacesReplaceTheAsphaltThere) {
    TrackLayout t = loadTrackLayout(kOval);
    t.surfaces = {{{10, 30}, "dirt"}, {{60, 70}, "snow"}, {{80, 85}, "dirt"}};
    const TrackCentre c(t);
    const TrackGeometry plain = buildTrackGeometry(loadTrackLayout(kOval), c, 0.75f);
    const TrackGeometry g = buildTrackGeometry(t, c, 0.75f);
    ASSERT_EQ(g.surfaceRoads.size(), 2u);
    EXPECT_EQ(g.surfaceRoads[0].surface, "dirt");
    EXPECT_EQ(g.surfaceRoads[1].surface, "snow");
    size_t stretches = 0;
    for (const SurfaceRoad& r : g.surfaceRoads) stretches += r.mesh.triangleCount();
    EXPECT_EQ(g.road.triangleCount() + stretches, plain.road.triangleCount());
    EXPECT_EQ(g.surface.triangleCount(), plain.surface.triangleCount());
    const auto within = [&](const Mesh& m, float from, float to) {
        for (const Vector3& v : m.vertices) {
            const float d = locate(c, v).distance;
            if (d < from - 0.6f || d > to + 0.6f) return false;
        }
        return true;
    };
    EXPECT_TRUE(within(g.surfaceRoads[1].mesh, 60, 70));
    for (const Vector3& v : g.road.vertices) {
        const float d = locate(c, v).distance;
        EXPECT_FALSE(d > 10.6f && d < 29.4f) << "asphalt inside the dirt stretch at " << d;
    }
}

TEST(TrackMesh, RoadKerbsAndWallsLieAtTheirOffsets) {
    const TrackLayout t = loadTrackLayout(kOval);
    const TrackCentre c(t);
    const TrackGeometry g = buildTrackGeometry(t, c, 0.75f);
    const float half = t.roadWidth / 2;
    for (Vector3 v : g.road.vertices) {
        const Where w = locate(c, v);
        EXPECT_NEAR(std::abs(w.lateral), half, 0.02f);
        EXPECT_NEAR(v.y, 0, 1e-4f);
    }
    // Kerbs only on the bends the layout lists, between the road edge and the kerb width.
    for (Vector3 v : g.kerbs.vertices) {
        const Where w = locate(c, v);
        EXPECT_TRUE((w.distance > 15.4f && w.distance < 64.6f) || (w.distance > 93.4f && w.distance < 142.6f))
            << w.distance;
        EXPECT_GE(std::abs(w.lateral), half - 0.02f);
        EXPECT_LE(std::abs(w.lateral), half + t.kerbs.width + 0.02f);
    }
    // Both sides walled all round, each piece just beyond the offset.
    int left = 0, right = 0;
    for (const WallBox& b : g.wallBoxes) {
        (b.side == TrackSide::Left ? left : right)++;
        const Where w = locate(c, b.centre);
        EXPECT_NEAR(std::abs(w.lateral), half + t.walls.offset + t.walls.thickness / 2, 0.06f);
        EXPECT_EQ(w.lateral < 0, b.side == TrackSide::Left);
        EXPECT_LE(b.size.z, 3.2f);
        EXPECT_NEAR(b.size.x, t.walls.thickness, 1e-6f);
    }
    EXPECT_GT(left, 20);
    EXPECT_GT(right, 20);
}

TEST(TrackMesh, WallGapsAndVaryingWidthsFollowTheLayout) {
    const TrackLayout t = loadTrackLayout(kHill);
    const TrackCentre c(t);
    const TrackGeometry g = buildTrackGeometry(t, c, 0.75f);
    for (const WallBox& b : g.wallBoxes) {
        // A piece covers its centre +- half its length; none may reach into a gap.
        const Where w = locate(c, b.centre);
        for (const DistanceRange& gap : t.walls.gaps) {
            if (gap.side != TrackSide::Both && gap.side != b.side) continue;
            const float mid = (gap.from + gap.to) / 2;
            EXPECT_GT(std::abs(w.distance - mid), (gap.to - gap.from) / 2 + 0.1f)
                << "wall piece at " << w.distance << " in gap " << gap.from << ".." << gap.to;
        }
    }
    // No kerbs on the right.
    for (Vector3 v : g.kerbs.vertices) EXPECT_LT(locate(c, v).lateral, 0);
    // The road is as wide as the layout says at each waypoint, and follows its height.
    for (size_t i = 0; i < t.waypoints.size(); ++i) {
        const float d = c.routeDistance(c.curve().distanceOfPoint(i));
        EXPECT_NEAR(c.widthAt(d), t.widths[i], 1e-3f) << i;
        EXPECT_NEAR(c.frameAt(d).position.y, t.waypoints[i].y, 1e-3f) << i;
    }
}
