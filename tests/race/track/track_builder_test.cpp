/*
 * Builds whole tracks in a bare engine and checks them from outside, mostly by casting rays at the
 * colliders and by looking objects up by name or tag. BuiltTrack loads a layout, resolves its
 * setting, adds a physics world, builds the track and syncs the transforms; the tests then turn a
 * distance along the route plus a sideways offset into a world point and probe there. Small
 * layouts give exact numbers to compare with, while the later tests sweep the numbered circuits
 * and measure against a TrackCentre made from the same layout. No frame is run, so the tests see
 * the state right after the build, and each BuiltTrack has an engine of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/assets/data_file_error.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/route/waypoint_circuit.h"
#include "race/track/track_builder.h"
#include "platform/track/track_centre.h"
#include "platform/track/track_scenery.h"
#include "race/track/minimap_color.h"
#include "race/track/track_zone.h"

using namespace vexa;
using namespace vexa_game;

namespace {

const std::string kAssets = std::string(VEXA_SOURCE_DIR) + "/assets";
const std::string kOval = kAssets + "/tracks/test_oval.json";
// Comes from the test data folder, not from the assets, so the sweep over the shipped layouts does
// not include it.
const std::string kHill = std::string(VEXA_TEST_DATA) + "/tracks/hill_loop.json";

// A scene with a physics world and one built track.
struct BuiltTrack {
    // Owns the physics module, which is handed over as a unique_ptr; world below is a plain
    // pointer that is valid only as long as this engine.
    Engine engine;
    PhysicsWorld* world = nullptr;
    TrackLayout layout;
    // Filled only by the constructor that takes a file. After building from a ready layout it
    // keeps its defaults, so such tests read the setting from their own options.
    TrackSetting setting;
    GameObject* root = nullptr;

    // A layout that names a setting is built in it, as the game's scene files do.
    explicit BuiltTrack(const std::string& file, BuildOptions options = {}) {
        layout = loadTrackLayout(file);
        // The layout names its setting relative to the assets folder, and that setting replaces
        // whatever the caller put in the options.
        if (!layout.setting.empty()) options.setting = loadTrackSetting(kAssets + "/" + layout.setting);
        setting = options.setting;
        build(options);
    }
    // Takes the layout as it is, so a test can change it first. A setting named in the layout is
    // not loaded here: the options decide alone.
    BuiltTrack(TrackLayout l, const BuildOptions& options) : layout(std::move(l)) { build(options); }
    void build(const BuildOptions& options) {
        world = &engine.addModule(std::make_unique<PhysicsWorld>());
        root = &buildTrack(engine, engine.activeScene(), layout, options);
        // The tests cast rays without running a frame first, so the poses of the new objects are
        // brought into the physics world here.
        world->syncTransforms();
    }
    // Throws on a missing object instead of returning null, so a test can use the result directly
    // and still fails with the name in the message. Use engine.find to check that something is
    // absent.
    GameObject& get(const std::string& name) {
        GameObject* o = engine.find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // Needs the Track_Path object, so it cannot be used on a track built with that name skipped.
    WaypointCircuit& route() { return *get("Track_Path").getComponent<WaypointCircuit>(); }
    // The route frame at a distance: a point beside the centre line, right offset.
    Vector3 beside(float d, float lateral, float height = 0) {
        const RoutePoint p = route().getRoutePoint(d);
        // The direction is flattened before the cross product, so right stays level and lateral is
        // a horizontal distance on slopes too. Facing +z, up cross forward gives +x: positive
        // offsets lie to the right of travel, negative ones to the left.
        const Vector3 right = cross(Vector3::up(), Vector3{p.direction.x, 0, p.direction.z}.normalized());
        return p.position + right * lateral + Vector3::up() * height;
    }
    bool rayDown(Vector3 at, RaycastHit& hit, int mask = kDefaultRaycastLayers) {
        // Starts 5 above the point and reaches 15 below it. On a track that crosses over itself it
        // could meet the upper road first, so tests of such tracks cast their own shorter rays.
        return world->raycast(at + Vector3{0, 5, 0}, Vector3::down(), hit, 20, mask);
    }
};

// The inverse of beside: finds the closest route distance to p, returns the signed sideways offset
// there (right is positive) and hands the distance back through the last parameter.
float lateralOf(BuiltTrack& t, Vector3 p, float& distance) {
    distance = t.route().closestDistance(p);
    const RoutePoint rp = t.route().getRoutePoint(distance);
    const Vector3 right = cross(Vector3::up(), Vector3{rp.direction.x, 0, rp.direction.z}.normalized());
    return dot(p - rp.position, right);
}

} // namespace

// Samples the road every 3.7 units at three offsets, then probes single spots beside it where the
// ground changes.
TEST(TrackBuilder, ARayDownFromAboveTheRoadHitsAsphaltAtRoadHeightFacingUp) {
    BuiltTrack t(kOval);
    const float len = t.route().length();
    for (float d = 0; d < len; d += 3.7f) {
        for (float lateral : {-1.1f, 0.0f, 0.6f}) {
            RaycastHit hit;
            ASSERT_TRUE(t.rayDown(t.beside(d, lateral), hit)) << d << " " << lateral;
            EXPECT_EQ(hit.gameObject()->tag, "Asphalt");
            EXPECT_NEAR(hit.point.y, 0, 1e-3f);
            // A normal with y above 0.999 leans less than about 2.6 degrees, which also rules out
            // triangles wound to face down.
            EXPECT_GT(hit.normal.y, 0.999f);
        }
    }
    struct Case {
        float at, lateral;
        const char* tag;  // nullptr: nothing below
    };
    // Read together, these give the cross-section: kerb or grass next to the road at 1.37, the
    // wall at 2.55, grass again at 3.2 and nothing by 9.
    const Case cases[] = {
        {40, 1.37f, "Kerb"},      // kerb on the far bend: drivable ground of its own
        {5, 1.37f, "Grass"},      // no kerb on the straight: run-off
        {5, 3.2f, "Grass"},       // beyond the wall
        {5, -2.55f, "Wall"},      // on top of the wall
        {5, 9, nullptr},          // infield, past the run-off
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = t.rayDown(t.beside(c.at, c.lateral), hit);
        // Compares hit or miss first: for the infield case a miss is the right answer, and hit is
        // read only when something was expected and found.
        ASSERT_EQ(found, c.tag != nullptr) << c.at << " " << c.lateral;
        if (c.tag) {
            EXPECT_EQ(hit.gameObject()->tag, c.tag) << c.at << " " << c.lateral;
        }
    }
}

// Takes the expected height from the route itself at each distance, so the road mesh and the
// driving line are checked against each other.
TEST(TrackBuilder, TheRoadFollowsTheLayoutsHeightAndSlope) {
    BuiltTrack t(kHill);
    const float len = t.route().length();
    for (float d = 0; d < len; d += 2.9f) {
        RaycastHit hit;
        const Vector3 p = t.route().getRoutePosition(d);
        ASSERT_TRUE(t.rayDown(p, hit)) << d;
        EXPECT_EQ(hit.gameObject()->tag, "Asphalt");
        // Looser than the 0.001 used on the flat oval, leaving room for small differences between
        // the mesh and the route on slopes.
        EXPECT_NEAR(hit.point.y, p.y, 0.02f) << d;
        // 0.99 is the cosine of about 8 degrees, the steepest slope this layout may have for the
        // check to hold.
        EXPECT_GT(hit.normal.y, 0.99f);  // gentle slopes only
    }
}

TEST(TrackBuilder, WallsAreTaggedOnLayer16AndStopSidewaysRays) {
    BuiltTrack t(kOval);
    const auto walls = t.engine.findGameObjectsWithTag("Wall");
    ASSERT_GT(walls.size(), 40u);
    for (GameObject* w : walls) EXPECT_EQ(w->layer(), kLayer_Wall) << w->name;

    // From the centre line to the wall: half the road plus the gap between road edge and wall.
    const float edgeToWall = t.layout.roadWidth / 2 + t.layout.walls.offset;
    for (float d : {3.0f, 40.0f, 77.0f, 120.0f}) {
        const RoutePoint p = t.route().getRoutePoint(d);
        // The oval is level, so the direction needs no flattening here, unlike in beside.
        const Vector3 right = cross(Vector3::up(), p.direction).normalized();
        for (float side : {-1.0f, 1.0f}) {
            RaycastHit hit;
            // Cast 0.15 above the road with only the wall bit in the mask, so neither kerb nor
            // ground can answer in the wall's place.
            ASSERT_TRUE(t.world->raycast(p.position + Vector3{0, 0.15f, 0}, right * side, hit, 10, 1 << kLayer_Wall));
            EXPECT_EQ(hit.gameObject()->tag, "Wall");
            EXPECT_NEAR(hit.distance, edgeToWall, 0.05f) << d << " " << side;
        }
    }
    // Masks: the wall layer alone misses the road; without it a ray passes the wall to the grass below.
    RaycastHit hit;
    EXPECT_FALSE(t.rayDown(t.beside(5, 0), hit, 1 << kLayer_Wall));
    // The same spot that reports the wall in the first test. With the wall bit cleared the ray
    // goes on to the run-off under it.
    ASSERT_TRUE(t.rayDown(t.beside(5, -2.55f), hit, ~(1 << kLayer_Wall)));
    EXPECT_EQ(hit.gameObject()->tag, "Grass");
}

TEST(TrackBuilder, CheckpointsAreNumberedAlongTheRouteAndFaceAlongIt) {
    BuiltTrack t(kOval);
    const auto checkpoints = t.engine.findGameObjectsWithTag("Checkpoint");
    // The spacing is a wish, not an exact step: the count is the length divided by it, rounded. On
    // the oval, about 155.4 long, a spacing of 10 would give 15.54 and so 16 checkpoints.
    const int expected = static_cast<int>(std::lround(t.route().length() / t.layout.checkpointSpacing));
    ASSERT_EQ(static_cast<int>(checkpoints.size()), expected);
    // Below zero, so that the first checkpoint may lie at distance 0 itself.
    float previous = -1;
    for (int i = 1; i <= expected; ++i) {
        // The object names are the bare numbers, counted from 1.
        GameObject& cp = t.get(std::to_string(i));
        EXPECT_EQ(cp.tag, "Checkpoint");
        float distance = 0;
        EXPECT_NEAR(lateralOf(t, cp.transform().position(), distance), 0, 0.02f);
        // Strictly greater: two checkpoints at one distance, or one that is out of order, fail
        // here.
        EXPECT_GT(distance, previous) << "checkpoint " << i;
        previous = distance;
        EXPECT_GT(dot(cp.transform().forward(), t.route().getRoutePoint(distance).direction), 0.999f);
        EXPECT_NEAR(cp.transform().up().y, 1, 1e-3f);
    }
    // The number after the last must not exist, so the names have no surplus beyond the tagged
    // objects.
    EXPECT_EQ(t.engine.find(std::to_string(expected + 1)), nullptr);
}

TEST(TrackBuilder, StartPositionsSitOnTheRoadBehindTheLine) {
    for (const std::string& file : {kOval, kHill}) {
        BuiltTrack t(file);
        const float len = t.route().length();
        // Starting from the full length makes slot 0 lie before the line; after that each slot
        // must lie behind the one before it.
        float previous = len;
        for (int slot = 0; slot < t.layout.grid.count; ++slot) {
            GameObject& start = t.get(startPositionName(slot));
            const Vector3 p = start.transform().position();
            float distance = 0;
            const float lateral = lateralOf(t, p, distance);
            // Just before the end of the route, which is the line, each slot further back.
            EXPECT_GT(distance, len - 10) << file << " slot " << slot;
            EXPECT_LT(distance, previous) << file << " slot " << slot;
            previous = distance;
            // Keeps at least 0.3 between the middle of the slot and the edge of the road, on
            // either side.
            EXPECT_LT(std::abs(lateral), t.layout.roadWidth / 2 - 0.3f);
            EXPECT_GT(dot(start.transform().forward(), t.route().getRoutePoint(distance).direction), 0.999f);
            RaycastHit hit;
            // The slot's own height is checked against the road under it, so a car placed there
            // neither hangs in the air nor sinks in.
            ASSERT_TRUE(t.rayDown(p, hit));
            EXPECT_EQ(hit.gameObject()->tag, "Asphalt");
            EXPECT_NEAR(hit.point.y, p.y, 0.01f);
        }
        EXPECT_EQ(t.engine.find(startPositionName(t.layout.grid.count)), nullptr);
    }
    // Slots count from 0 and names from 1, and the 0 before the number is fixed text rather than
    // padding: slot 3 is Start_Position_04 and slot 9 is Start_Position_010. This needs a layout
    // with at least ten slots.
    BuiltTrack ten(kHill);
    EXPECT_EQ(startPositionName(9), "Start_Position_010");
    EXPECT_NE(ten.engine.find("Start_Position_010"), nullptr);
    EXPECT_NE(ten.engine.find("Start_Position_04"), nullptr);
}

TEST(TrackBuilder, TheRouteStartsAtTheLineWithItsTriggerJustPastIt) {
    BuiltTrack t(kOval);
    WaypointCircuit& route = t.route();
    EXPECT_GT(route.waypoints().size(), 50u);
    // Straights of 80 in total and two half circles of radius 12 make about 155.4. The tolerance
    // of 1 allows for a route measured between waypoints, which cuts the bends slightly short.
    EXPECT_NEAR(route.length(), 80 + 2 * 3.14159f * 12, 1.0f);
    // The layout's start line, 20 units after waypoint 0 along the straight.
    const Vector3 zero = route.getRoutePosition(0);
    EXPECT_NEAR(zero.x, 12, 0.01f);
    EXPECT_NEAR(zero.z, 0, 0.01f);

    GameObject& line = t.get("StartLine_lapCounter");
    EXPECT_EQ(line.tag, "TriggerStart");
    auto* box = line.getComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    // Wider than the road and both kerbs together, so a car crosses the trigger wherever it drives
    // on them.
    EXPECT_GT(box->size.x, t.layout.roadWidth + 2 * t.layout.kerbs.width);
    float distance = 0;
    EXPECT_NEAR(lateralOf(t, line.transform().position(), distance), 0, 0.01f);
    // Measured from the route's zero, so the trigger lies a little after the line in the direction
    // of travel and not at the end of the lap.
    EXPECT_NEAR(distance, kLineTriggerLead, 0.01f);
    EXPECT_GT(dot(line.transform().forward(), route.getRoutePoint(distance).direction), 0.999f);
    // Triggers never stop ray casts: straight through the line to the road.
    RaycastHit hit;
    ASSERT_TRUE(t.rayDown(line.transform().position(), hit));
    EXPECT_EQ(hit.gameObject()->tag, "Asphalt");
}

TEST(TrackBuilder, ZonesPickupsTargetsAndRaceObjectsExist) {
    BuiltTrack t(kOval);
    for (const char* name : {"RespawnOrderList", "Surface_Manager", "Track_Path", "StartLine_lapCounter"})
        EXPECT_NE(t.engine.find(name), nullptr) << name;
    for (int player = 1; player <= 4; ++player) {
        GameObject& target = t.get(routeTargetName(player));
        // Each target carries exactly one child, named after it with _Part2 added.
        ASSERT_EQ(target.transform().childCount(), 1);
        EXPECT_EQ(target.transform().child(0)->gameObject().name, routeTargetName(player) + "_Part2");
    }
    EXPECT_EQ(t.engine.find("P5_Target"), nullptr);

    const auto respawn = t.engine.findGameObjectsWithTag("RespawnZone");
    ASSERT_EQ(respawn.size(), 1u);
    auto* floor = respawn[0]->getComponent<BoxCollider>();
    ASSERT_NE(floor, nullptr);
    EXPECT_TRUE(floor->isTrigger);
    // Centre plus half the height is the top face of the box. It must lie no higher than the floor
    // depth below zero, or cars on the track would touch the zone.
    EXPECT_LT(respawn[0]->transform().position().y + floor->size.y / 2, -t.layout.respawn.floorDepth + 0.01f);
    // 24 is the distance between the centre lines of the two straights, twice the bend radius of
    // 12; 3.75 is added on each side.
    EXPECT_GT(floor->size.x, 24 + 2 * 3.75f);  // the whole track and its run-off

    const auto zones = t.engine.findGameObjectsWithTag("TriggerAI");
    ASSERT_EQ(zones.size(), 2u);
    // Relies on the zones coming back in the layout's order: the second is the one at route
    // distance 100, which is checked below.
    auto* data = zones[1]->getComponent<TrackZone>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->targetOffsets, (std::vector<float>{0, -0.4f, 0.4f, -0.3f}));
    EXPECT_EQ(data->successRates, (std::vector<int>{80, 80, 80, 80}));
    EXPECT_TRUE(zones[1]->getComponent<BoxCollider>()->isTrigger);
    float distance = 0;
    // Called only for the distance it writes; the sideways offset is not used.
    lateralOf(t, zones[1]->transform().position(), distance);
    EXPECT_NEAR(distance, 100, 0.1f);

    for (const char* kind : {"Nitro1", "Nitro2"}) {
        const auto pickups = t.engine.findGameObjectsWithTag(kind);
        ASSERT_EQ(pickups.size(), 1u) << kind;
        // The tag doubles as the object's name, so code may look a pickup up either way.
        EXPECT_EQ(pickups[0]->name, kind);
        EXPECT_TRUE(pickups[0]->getComponent<BoxCollider>()->isTrigger);
        EXPECT_NE(pickups[0]->getComponent<MeshRenderer>(), nullptr);
    }
}

TEST(TrackBuilder, MeshesCarryNormalsAndTextureCoordinates) {
    BuiltTrack t(kOval);
    int drawn = 0;
    // Walks everything under the root, so a newly added drawn part is checked without being listed
    // here.
    for (MeshFilter* f : t.root->getComponentsInChildren<MeshFilter>()) {
        ASSERT_NE(f->mesh, nullptr) << f->gameObject().name;
        const Mesh& m = *f->mesh;
        EXPECT_FALSE(m.triangles.empty()) << f->gameObject().name;
        // Normals and texture coordinates run parallel to the vertices, one entry for each.
        EXPECT_EQ(m.normals.size(), m.vertices.size()) << f->gameObject().name;
        EXPECT_EQ(m.uv.size(), m.vertices.size()) << f->gameObject().name;
        EXPECT_NE(f->getComponent<MeshRenderer>(), nullptr);
        ++drawn;
    }
    // Without a lower bound the loop above would pass on a track that has no meshes.
    EXPECT_GT(drawn, 10);
    EXPECT_EQ(t.get("Road").getComponent<MeshRenderer>()->texture, "asphalt");
    EXPECT_EQ(t.get("Runoff").getComponent<MeshRenderer>()->texture, "grass");
    // One triangle-mesh collider for the road, one for its kerbs.
    EXPECT_EQ(t.engine.findGameObjectsWithTag("Asphalt").size(), 1u);
    EXPECT_EQ(t.get("Road").getComponents<MeshCollider>().size(), 1u);
    EXPECT_EQ(t.get("Kerbs").tag, "Kerb");
    EXPECT_EQ(t.get("Kerbs").getComponents<MeshCollider>().size(), 1u);
}

// A layout's stretch of another surface is built as its own ground: tagged and drawn as the
// setting says, solid from edge to edge, with the asphalt before and after it.
TEST(TrackBuilder, StretchesOfOtherSurfacesAreGroundOfTheirOwn) {
    // The oval is loaded and then changed in memory, so the test needs no layout file of its own
    // for the dirt stretch.
    TrackLayout layout = loadTrackLayout(kOval);
    layout.surfaces = {{{30, 45}, "dirt"}};
    BuildOptions options;
    options.setting = loadTrackSetting(kAssets + "/data/settings/desert.json");
    // A reference into options.setting, so options must stay alive and unchanged while dirt is in
    // use.
    const RoadSurface& dirt = *options.setting.surface("dirt");
    BuiltTrack t(layout, options);
    GameObject& stretch = t.get("Road_dirt");
    EXPECT_EQ(stretch.tag, "Dirt");
    EXPECT_EQ(stretch.transform().parent(), &t.get("Road").transform());
    EXPECT_EQ(stretch.getComponent<MeshRenderer>()->texture, dirt.look.texture);
    EXPECT_EQ(stretch.getComponent<MeshRenderer>()->color, dirt.look.color);
    EXPECT_NE(dirt.look.texture, t.get("Road").getComponent<MeshRenderer>()->texture) << "it looks unlike the asphalt";
    ASSERT_EQ(stretch.getComponents<MeshCollider>().size(), 1u);
    struct Case {
        float at, lateral;
        const char* tag;
    };
    // The stretch runs from 30 to 45. Probes at 28 and 47 must still find asphalt, those at 31 and
    // 44 dirt just inside the ends, and 1.2 to either side dirt close to the edge. The kerb at 40
    // keeps its tag, since only the road itself changes.
    const Case cases[] = {{28, 0, "Asphalt"}, {31, 0, "Dirt"}, {38, -1.2f, "Dirt"}, {38, 1.2f, "Dirt"},
                          {44, 0.5f, "Dirt"}, {47, 0, "Asphalt"}, {40, 1.37f, "Kerb"}};
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(t.rayDown(t.beside(c.at, c.lateral), hit)) << c.at << " " << c.lateral;
        EXPECT_EQ(hit.gameObject()->tag, c.tag) << c.at << " " << c.lateral;
        EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    }
}

TEST(TrackBuilder, AStretchOfASurfaceTheSettingLacksIsAContentError) {
    TrackLayout layout = loadTrackLayout(kOval);
    // The first stretch is one the desert setting knows, so the error has to point at index 1 and
    // not simply at the first entry.
    layout.surfaces = {{{30, 45}, "dirt"}, {{60, 70}, "ice"}};
    BuildOptions options;
    options.setting = loadTrackSetting(kAssets + "/data/settings/desert.json");
    try {
        // The track is built inside the constructor, so the exception comes out of this line.
        BuiltTrack t(layout, options);
        ADD_FAILURE() << "built";
    } catch (const DataFileError& e) {
        // The blame goes to the layout, which asks for the surface, and not to the setting that
        // lacks it.
        EXPECT_EQ(e.file(), layout.file);
        EXPECT_EQ(e.place(), "/surfaces/1/surface");
        // The message holds both the surface that could have been used and the one that was asked
        // for.
        EXPECT_NE(e.expected().find("\"dirt\""), std::string::npos) << e.expected();
        EXPECT_NE(e.expected().find("\"ice\""), std::string::npos) << e.expected();
    }
}

TEST(TrackBuilder, ObjectsTheSceneAlreadyHasAreLeftOut) {
    BuildOptions options;
    options.skipNames = {"Start_Position_02", "Surface_Manager", "P3_Target", "Track_Path"};
    BuiltTrack t(kOval, options);
    for (const std::string& name : options.skipNames) EXPECT_EQ(t.engine.find(name), nullptr) << name;
    // Not in the list itself: a skipped target takes its child with it.
    EXPECT_EQ(t.engine.find("P3_Target_Part2"), nullptr);
    // The slots on both sides of the skipped one keep their numbers; the gap is not closed.
    EXPECT_NE(t.engine.find("Start_Position_01"), nullptr);
    EXPECT_NE(t.engine.find("Start_Position_03"), nullptr);
    EXPECT_NE(t.engine.find("RespawnOrderList"), nullptr);
}

TEST(TrackBuilder, EveryShippedLayoutBuildsADrivableTrack) {
    int layouts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VEXA_SOURCE_DIR) + "/assets/tracks")) {
        if (entry.path().extension() != ".json") continue;
        ++layouts;
        const std::string file = entry.path().string();
        BuiltTrack t(file);
        const float len = t.route().length();
        ASSERT_GT(len, 30) << file;
        // About forty samples for each track, whatever its length.
        for (float d = 0; d < len; d += len / 40) {
            const RoutePoint p = t.route().getRoutePoint(d);
            RaycastHit hit;
            // From just above the road: a bridge may pass higher up.
            ASSERT_TRUE(t.world->raycast(p.position + Vector3{0, 0.5f, 0}, Vector3::down(), hit, 2)) << file << " at " << d;
            // Asphalt is expected unless a stretch covers this distance. The first stretch that
            // does decides, and its tag comes from the setting the track was built in.
            std::string tag = "Asphalt";
            for (const SurfaceStretch& s : t.layout.surfaces)
                if (s.range.contains(d, len)) {
                    tag = t.setting.surface(s.surface)->tag;
                    break;
                }
            EXPECT_EQ(hit.gameObject()->tag, tag) << file << " at " << d;
            EXPECT_NEAR(hit.point.y, p.position.y, 0.05f) << file << " at " << d;
        }
        // The minimap shows each stretch in its setting's colour.
        for (const SurfaceStretch& s : t.layout.surfaces)
            EXPECT_NE(t.get("Road_" + s.surface).getComponent<MinimapColor>(), nullptr) << file << " " << s.surface;
        for (int slot = 0; slot < t.layout.grid.count; ++slot)
            EXPECT_NE(t.engine.find(startPositionName(slot)), nullptr) << file;
        EXPECT_NE(t.engine.find("1"), nullptr) << file;
    }
    // A wrong or empty folder would otherwise pass without testing anything.
    EXPECT_GE(layouts, 1);
}

// Wheels find the road wherever a car can stand on it: rays straight down over the whole width of
// road and kerbs, closely spaced, all land on the drivable surface at its height.
TEST(TrackBuilder, TheRoadAndKerbsAreSolidEdgeToEdgeOnEveryShippedLayout) {
    for (int n = 1; n <= 12; ++n) {
        // File numbers have two digits: 7 gives track07.json and 12 gives track12.json.
        const std::string file = kAssets + "/tracks/" + (n < 10 ? "track0" : "track") + std::to_string(n) + ".json";
        SCOPED_TRACE(file);
        BuiltTrack t(file);
        const TrackCentre centre(t.layout);
        int misses = 0;
        for (float d = 0; d < centre.length(); d += 0.2f) {
            const TrackFrame f = centre.frameAt(d);
            // Uses the width at this very distance, as the frame carries its own, plus nine tenths
            // of the kerb, so the outermost rays stay off the kerb's outer edge.
            const float half = f.width / 2 + t.layout.kerbs.width * 0.9f;
            // Steps of a sixth of the half width give 13 rays from edge to edge. The extra 0.001
            // keeps the last one in when rounding pushes the sum slightly over half.
            for (float lateral = -half; lateral <= half + 1e-3f; lateral += half / 6) {
                const Vector3 p = centre.pointAt(d, lateral);
                RaycastHit hit;
                // Reaches from 0.4 above to 0.4 below the expected point. A bridge higher up is
                // not hit, and a hole in the road counts as a miss instead of finding ground far
                // beneath.
                const bool found = t.world->raycast(p + Vector3{0, 0.4f, 0}, Vector3::down(), hit, 0.8f);
                if (found && std::fabs(hit.point.y - p.y) < 0.05f) continue;
                // Only the first five misses are printed, but all are counted, so one bad stretch
                // does not flood the log.
                if (++misses <= 5) ADD_FAILURE() << "no road at " << d << " lateral " << lateral << " (" << p.x << ", " << p.y << ", " << p.z << ")";
            }
        }
        EXPECT_EQ(misses, 0);
    }
}

// A car sent back to the checkpoint nearest its route target comes back on its own stretch of road,
// also where the figure of eight passes over itself.
TEST(TrackBuilder, TheCheckpointNearestAnyRouteTargetLiesAlongTheRouteNearIt) {
    for (int n = 1; n <= 12; ++n) {
        const std::string file = kAssets + "/tracks/" + (n < 10 ? "track0" : "track") + std::to_string(n) + ".json";
        SCOPED_TRACE(file);
        BuiltTrack t(file);
        const TrackCentre centre(t.layout);
        const float len = centre.length();
        std::vector<std::pair<float, Vector3>> checkpoints;  // route distance, position
        for (GameObject* cp : t.engine.findGameObjectsWithTag("Checkpoint")) {
            // Finds each checkpoint's route distance by trying the centre line every 0.25 units.
            // Height counts in the gap, which keeps the two passes at a crossing apart.
            float best = 0, bestGap = 1e9f;
            for (float d = 0; d < len; d += 0.25f) {
                const float gap = (centre.frameAt(d).position - cp->transform().position()).sqrMagnitude();
                if (gap < bestGap) bestGap = gap, best = d;
            }
            checkpoints.emplace_back(best, cp->transform().position());
        }
        for (float d = 0; d < len; d += 0.5f) {
            const Vector3 target = centre.frameAt(d).position;
            // Nearest in a straight line through space, with no regard to the route: that is what
            // could pick a checkpoint on the wrong pass.
            const auto nearest = std::min_element(checkpoints.begin(), checkpoints.end(), [&](const auto& a, const auto& b) {
                return (a.second - target).sqrMagnitude() < (b.second - target).sqrMagnitude();
            });
            float along = std::fabs(nearest->first - d);
            // The route is a loop, so the shorter way round counts: on a lap of 100, a checkpoint
            // at 2 and a target at 98 are 4 apart, not 96.
            along = std::min(along, len - along);
            EXPECT_LE(along, t.layout.checkpointSpacing) << "route target at " << d;
        }
    }
}

TEST(TrackBuilder, TheFigureOfEightPassesOverItselfOnABridge) {
    BuiltTrack t(kAssets + "/tracks/track07.json");
    ASSERT_EQ(t.layout.bridges.size(), 1u);
    const TrackCentre centre(t.layout);
    const DistanceRange& bridge = t.layout.bridges[0];
    // Where the passes cross: the bridge's point nearest, seen from above, to a point of the road below.
    TrackFrame upper, lower;
    float nearest = 1e9f;
    for (float u = bridge.from; u <= bridge.to; u += 0.25f) {
        const TrackFrame a = centre.frameAt(u);
        for (float d = 0; d < centre.length(); d += 0.25f) {
            const TrackFrame b = centre.frameAt(d);
            const float flat = std::hypot(a.position.x - b.position.x, a.position.z - b.position.z);
            // Only points more than 2 below the bridge count, or the bridge's own road would be
            // its nearest neighbour at distance 0.
            if (b.position.y < a.position.y - 2 && flat < nearest) nearest = flat, upper = a, lower = b;
        }
    }
    // With samples every 0.25, each pass has one within 0.125 of the crossing, so at right angles
    // the best pair is at most about 0.18 apart.
    ASSERT_LT(nearest, 0.3f) << "the passes cross under the bridge";
    // Cars on each pass stand on their own road.
    for (const TrackFrame* f : {static_cast<const TrackFrame*>(&upper), static_cast<const TrackFrame*>(&lower)}) {
        RaycastHit hit;
        // Ends 0.7 below the point, so the ray from the upper road cannot reach the lower one,
        // which is more than 2 beneath it.
        ASSERT_TRUE(t.world->raycast(f->position + Vector3{0, 0.3f, 0}, Vector3::down(), hit, 1));
        EXPECT_EQ(hit.gameObject()->tag, "Asphalt");
        EXPECT_NEAR(hit.point.y, f->position.y, 0.05f);
    }
    // Nothing stands on the lower road under the bridge: along it, at car height, no collider.
    RaycastHit hit;
    // Starts 8 before the crossing; the ray of 16 then covers 8 on either side of it.
    const Vector3 from = lower.position - lower.forward * 8 + Vector3{0, 0.08f, 0};
    EXPECT_FALSE(t.world->raycast(from, lower.forward, hit, 16)) << hit.gameObject()->name;
    // The deck and its piers are drawn, and no pier stands on the lower road or its run-off.
    const Mesh& deck = *t.get("Bridges").getComponent<MeshFilter>()->mesh;
    ASSERT_FALSE(deck.vertices.empty());
    // Half the road, the kerb and the run-off: the distance from the centre line that must stay
    // free.
    const float clear = lower.width / 2 + t.layout.kerbs.width + t.layout.runoffWidth;
    for (const Vector3& v : deck.vertices) {
        // The mesh holds deck and piers together, so height tells them apart: what lies more than
        // 1 below the upper road is taken as pier.
        if (v.y > upper.position.y - 1) continue;  // the deck itself, over the road
        for (float d = -10; d <= 10; d += 0.5f) {
            const Vector3 p = lower.position + lower.forward * d;
            EXPECT_GT(std::hypot(v.x - p.x, v.z - p.z), clear - 0.01f) << "pier vertex " << v.x << ", " << v.z;
        }
    }
}

// Every shipped circuit in its setting: the scenery the setting scatters (trees, rocks, cacti,
// palms, merged one mesh per look and quality level) and its landmarks stand clear of the road,
// and each of the four settings has circuits whose scenery is of its own kinds.
TEST(TrackBuilder, EachSettingsSceneryIsMergedAndStandsClearOfTheRoad) {
    // The kinds each setting must show on every one of its circuits; others may appear as well.
    const std::map<std::string, std::set<SceneryKind>> kinds = {
        {"meadow", {SceneryKind::Tree}},
        {"desert", {SceneryKind::Rock, SceneryKind::Cactus}},
        {"snow", {SceneryKind::Tree}},
        {"coast", {SceneryKind::Palm, SceneryKind::Lighthouse, SceneryKind::Crane}},
    };
    std::map<std::string, int> circuits;
    for (int n = 1; n <= 12; ++n) {
        const std::string file = kAssets + "/tracks/" + (n < 10 ? "track0" : "track") + std::to_string(n) + ".json";
        SCOPED_TRACE(file);
        BuiltTrack t(file);
        const TrackSetting setting = loadTrackSetting(kAssets + "/" + t.layout.setting);
        ++circuits[setting.name];
        const TrackCentre centre(t.layout);
        size_t expectedVertices = 0;
        std::set<std::pair<std::string, int>> looks;
        std::set<SceneryKind> seen;
        for (const SceneryItem& item : t.layout.scenery) {
            seen.insert(item.kind);
            // Past the wall on the ground, wherever the circuit runs.
            const Vector3 p =
                item.place.alongRoute ? centre.pointAt(item.place.at, item.place.lateral) : item.place.position;
            // Measured to the closest point of the whole route, so an item set far from one
            // stretch but too near another is caught.
            const Vector3 c = t.route().getRoutePoint(t.route().closestDistance(p)).position;
            if (item.place.alongRoute) continue;  // the circuit's own furniture: stands, tyres, barriers
            EXPECT_GT(std::hypot(p.x - c.x, p.z - c.z), t.layout.roadWidth / 2 + t.layout.walls.offset)
                << "scenery at " << p.x << ", " << p.z;
            if (setting.name == "snow" && item.kind == SceneryKind::Tree) {
                EXPECT_EQ(item.variant, 3);
            }
            // Only loose scenery that is not solid goes into the merged meshes, so only that is
            // counted.
            if (!isLooseScenery(item.kind) || item.solid) continue;
            for (const SceneryPart& part : makeSceneryModel(item).parts) {
                expectedVertices += part.mesh.vertices.size();
                // Rebuilds the name the merged object should have: a part called Leaf with minimum
                // quality 2 is expected as Leafs_2. Being a set, it holds each look once however
                // many items share it.
                looks.insert({part.name + "s_" + std::to_string(item.minQuality), item.minQuality});
            }
        }
        ASSERT_TRUE(kinds.count(setting.name)) << setting.name;
        for (SceneryKind k : kinds.at(setting.name)) EXPECT_TRUE(seen.count(k)) << "kind " << static_cast<int>(k);
        ASSERT_FALSE(looks.empty());
        GameObject& trees = t.get("Trees");
        // One child for each look and no more, so nothing is left unmerged beside the merged
        // meshes.
        ASSERT_EQ(static_cast<size_t>(trees.transform().childCount()), looks.size());
        size_t vertices = 0;
        for (const auto& [name, quality] : looks) {
            GameObject& o = t.get(name);
            EXPECT_EQ(o.getComponent<MeshRenderer>()->minQuality, quality) << name;
            vertices += o.getComponent<MeshFilter>()->mesh->vertices.size();
        }
        // Equal sums mean that merging neither lost nor repeated a model.
        EXPECT_EQ(vertices, expectedVertices);
        EXPECT_EQ(t.engine.find("Tree"), nullptr) << "a loose tree kept an object of its own";
        EXPECT_EQ(t.engine.find("Water") != nullptr, setting.name == "coast");
    }
    // Also fixes how the twelve circuits are shared out: three to each setting.
    EXPECT_EQ(circuits, (std::map<std::string, int>{{"coast", 3}, {"desert", 3}, {"meadow", 3}, {"snow", 3}}));
}
