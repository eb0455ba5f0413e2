/*
 * Checks how JSON track data becomes a TrackLayout and how faulty data is turned down. Several
 * tests take a small valid layout from square or figureEight, change one part and hand it to
 * parseTrackLayout under a made-up file name; others go through loadTrackLayout and real files.
 * Bad input must end in a DataFileError, whose file, place and expected text are compared
 * separately. The last test damages the oval at random to see that no other exception gets out.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "platform/assets/data_file_error.h"
#include "platform/track/track_layout.h"

using namespace vexa;
using nlohmann::json;

namespace {

// Both folder macros must be defined as strings by the build. The oval comes from the source
// tree's own assets, so editing that track can break the counts checked below.
const std::string kOval = std::string(VEXA_SOURCE_DIR) + "/assets/tracks/test_oval.json";
const std::string kFixtures = std::string(VEXA_TEST_DATA) + "/tracks/";

// A flat loop of 30 by 30 with nothing but waypoints, so each other field falls back to its
// default. Callers get a fresh value they may change; cases that set one entry per waypoint count
// on there being four.
json square() {
    return json::parse(R"({"waypoints": [[0, 0, 0], [30, 0, 0], [30, 0, 30], [0, 0, 30]]})");
}

} // namespace

TEST(TrackLayout, ReadsTheTestOval) {
    const TrackLayout t = loadTrackLayout(kOval);
    EXPECT_EQ(t.name, "Test Oval");
    EXPECT_EQ(t.file, kOval);
    // An ASSERT, because the next check indexes the list; the same holds for the other size checks
    // followed by an index.
    ASSERT_EQ(t.waypoints.size(), 26u);
    EXPECT_EQ(t.waypoints[9].z, 32.0f);
    EXPECT_FLOAT_EQ(t.roadWidth, 2.5f);
    EXPECT_TRUE(t.widths.empty());
    EXPECT_EQ(t.kerbs.ranges.size(), 2u);
    EXPECT_FLOAT_EQ(t.startLine, 20);
    EXPECT_EQ(t.grid.count, 4);
    ASSERT_EQ(t.nitros.size(), 2u);
    EXPECT_EQ(t.nitros[1].kind, 2);
    ASSERT_EQ(t.aiZones.size(), 2u);
    // A single value stands for every car of the grid; a list is per car.
    EXPECT_EQ(t.aiZones[0].targetOffsets, (std::vector<float>{0, 0.4f, -0.4f, 0.3f}));
    EXPECT_EQ(t.aiZones[0].successRates, (std::vector<int>{80, 80, 80, 80}));
    EXPECT_EQ(t.aiZones[0].allowRandom, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(t.scenery.size(), 9u);
    EXPECT_EQ(t.scenery[0].kind, SceneryKind::Grandstand);
    EXPECT_FALSE(t.scenery[3].place.alongRoute);
}

TEST(TrackLayout, MissingFieldsTakeTheirDefaults) {
    const TrackLayout t = parseTrackLayout(square(), "square.json");
    // Comparing with a default-built TrackLayout ties the parser to the struct's own defaults, so
    // changing one of these there needs no edit here.
    const TrackLayout defaults;
    EXPECT_EQ(t.roadWidth, defaults.roadWidth);
    EXPECT_EQ(t.walls.height, defaults.walls.height);
    EXPECT_TRUE(t.walls.left && t.walls.right && t.kerbs.left && t.kerbs.right);
    EXPECT_EQ(t.checkpointSpacing, defaults.checkpointSpacing);
    EXPECT_TRUE(t.respawn.floor);
    EXPECT_EQ(t.grid.count, 4);
    EXPECT_TRUE(t.nitros.empty() && t.aiZones.empty() && t.scenery.empty() && t.surfaces.empty());
}

TEST(TrackLayout, ReadsStretchesOfOtherRoadSurfaces) {
    json j = square();
    // The second stretch has from above to, so on a route of length 120 it covers 110 to 120 and
    // then 0 to 5, which takes in distance 2.
    j["surfaces"] = json::parse(R"([{"from": 10, "to": 40, "surface": "dirt"}, {"from": 110, "to": 5, "surface": "snow"}])");
    const TrackLayout t = parseTrackLayout(j, "square.json");
    ASSERT_EQ(t.surfaces.size(), 2u);
    EXPECT_EQ(t.surfaces[0].surface, "dirt");
    EXPECT_EQ(t.surfaces[0].range.from, 10);
    EXPECT_EQ(t.surfaces[0].range.to, 40);
    EXPECT_TRUE(t.surfaces[1].range.contains(2, 120)) << "a stretch may run across the line";
}

TEST(TrackLayout, ReadsVaryingWidthsElevationAndPlacements) {
    const TrackLayout t = loadTrackLayout(kFixtures + "hill_loop.json");
    EXPECT_EQ(t.widths, (std::vector<float>{2.5f, 2.5f, 3, 3.5f, 3, 2.5f}));
    EXPECT_EQ(t.waypoints[3].y, 3.0f);
    EXPECT_FALSE(t.kerbs.right);
    ASSERT_EQ(t.walls.gaps.size(), 2u);
    EXPECT_EQ(t.walls.gaps[1].side, TrackSide::Left);
    EXPECT_FALSE(t.respawn.floor);
    ASSERT_EQ(t.respawn.boxes.size(), 2u);
    // A placement is either a distance along the route or a fixed position, and alongRoute tells
    // which; only the second form is checked for its coordinates.
    EXPECT_TRUE(t.respawn.boxes[0].place.alongRoute);
    EXPECT_FALSE(t.respawn.boxes[1].place.alongRoute);
    EXPECT_EQ(t.respawn.boxes[1].place.position.y, -2.0f);
    EXPECT_EQ(t.grid.count, 10);
    // One entry for each of the ten cars, so the expansion follows the grid count and not the
    // default of 4.
    EXPECT_EQ(t.aiZones[0].allowRandom, std::vector<bool>(10, false));
    EXPECT_TRUE(t.scenery[0].solid);
}

TEST(TrackLayout, DistanceRangesWrapAcrossTheLine) {
    // The second argument of contains is the route length, and distances are wrapped by it first:
    // 115 of 100 becomes 15, inside 10 to 20, and -3 becomes 97, inside the range that runs from
    // 95 over the line to 5.
    const DistanceRange plain{10, 20, TrackSide::Both};
    const DistanceRange across{95, 5, TrackSide::Both};
    EXPECT_TRUE(plain.contains(15, 100));
    EXPECT_TRUE(plain.contains(115, 100));
    EXPECT_FALSE(plain.contains(25, 100));
    EXPECT_TRUE(across.contains(98, 100));
    EXPECT_TRUE(across.contains(2, 100));
    EXPECT_TRUE(across.contains(-3, 100));
    EXPECT_FALSE(across.contains(50, 100));
}

TEST(TrackLayout, ErrorsNameTheFileThePointerAndWhatWasExpected) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* pointer;
        const char* expected;  // part of the message
    };
    // Each case spoils one thing in a fresh square. In nlohmann json a braced list becomes an
    // object when each element is a pair starting with a string, so {{"width", 0}} is an object
    // while {1, 2} is an array; lists of objects are parsed from text to avoid that ambiguity. In
    // the case of the overlong circuit, x grows from 30 to 30000, so two legs alone far exceed the
    // 10000 allowed.
    const Case cases[] = {
        {"two waypoints", [](json& j) { j["waypoints"] = json::parse("[[0,0,0],[10,0,0]]"); }, "/waypoints",
         "at least 3 waypoints"},
        {"negative road width", [](json& j) { j["roadWidth"] = -2; }, "/roadWidth", "above 0"},
        {"zero kerb width", [](json& j) { j["kerbs"] = {{"width", 0}}; }, "/kerbs/width", "above 0"},
        {"negative waypoint width", [](json& j) { j["widths"] = {2.5, 2.5, -1, 2.5}; }, "/widths/2", "above 0"},
        {"widths not one per waypoint", [](json& j) { j["widths"] = {2.5, 2.5}; }, "/widths", "one width per"},
        {"width as text", [](json& j) { j["roadWidth"] = "wide"; }, "/roadWidth", "a number"},
        {"coordinate as text", [](json& j) { j["waypoints"][1][2] = "x"; }, "/waypoints/1/2", "a number"},
        {"waypoint of two numbers", [](json& j) { j["waypoints"][2] = {1, 2}; }, "/waypoints/2", "[x, y, z]"},
        {"misspelt key", [](json& j) { j["roadwidth"] = 3; }, "/roadwidth", "known keys"},
        {"misspelt nested key", [](json& j) { j["walls"] = {{"hieght", 1}}; }, "/walls/hieght", "\"height\""},
        {"nitro kind 3", [](json& j) { j["nitros"] = json::parse(R"([{"at": 3, "kind": 3}])"); }, "/nitros/0/kind",
         "from 1 to 2"},
        {"kerbs as a number", [](json& j) { j["kerbs"] = 3; }, "/kerbs", "an object or true/false"},
        {"unknown scenery", [](json& j) { j["scenery"] = json::parse(R"([{"kind": "volcano", "at": 1}])"); },
         "/scenery/0/kind", "tree, barrier"},
        {"placed twice", [](json& j) { j["scenery"] = json::parse(R"([{"kind": "tree", "at": 1, "position": [0,0,0]}])"); },
         "/scenery/0/position", "not both"},
        {"tree look 4", [](json& j) { j["scenery"] = json::parse(R"([{"kind": "tree", "at": 1, "variant": 4}])"); },
         "/scenery/0/variant", "from 0 to 3"},
        {"quality level 4", [](json& j) { j["scenery"] = json::parse(R"([{"kind": "tree", "at": 1, "minQuality": 4}])"); },
         "/scenery/0/minQuality", "from 1 to 3"},
        {"grid of two", [](json& j) { j["grid"] = {{"count", 2}}; }, "/grid/count", "from 4 to 64"},
        {"same waypoint twice", [](json& j) { j["waypoints"][1] = j["waypoints"][0]; }, "/waypoints/1",
         "at least 0.05 units"},
        {"road wider than its curves", [](json& j) { j["roadWidth"] = 30; }, "/waypoints/", "no tighter"},
        {"a circuit too long to build", [](json& j) { for (auto& w : j["waypoints"]) w[0] = w[0].get<float>() * 1000; },
         "/waypoints", "at most 10000 units long"},
        {"zone chance out of range", [](json& j) { j["aiZones"] = json::parse(R"([{"at": 1, "chance": 120}])"); },
         "/aiZones/0/chance", "0 to 100"},
        {"fewer offsets than cars", [](json& j) { j["aiZones"] = json::parse(R"([{"at": 1, "offset": [1, 2]}])"); },
         "/aiZones/0/offset", "each of the 4 cars"},
        {"not an object", [](json& j) { j = json::array(); }, "/", "an object"},
        {"stretch without a surface", [](json& j) { j["surfaces"] = json::parse(R"([{"from": 1, "to": 9}])"); },
         "/surfaces/0/surface", "road surfaces"},
        {"stretch without an end", [](json& j) { j["surfaces"] = json::parse(R"([{"from": 1, "surface": "dirt"}])"); },
         "/surfaces/0/to", "to"},
        {"stretch on one side", [](json& j) {
             // Wall gaps may name a side, but a stretch of surface may not, so the key is refused
             // like a misspelt one.
             j["surfaces"] = json::parse(R"([{"from": 1, "to": 9, "surface": "dirt", "side": "left"}])");
         }, "/surfaces/0/side", "known keys"},
    };
    for (const Case& c : cases) {
        json j = square();
        c.change(j);
        try {
            parseTrackLayout(j, "tracks/bad.json");
            // Reached only when nothing was thrown. ADD_FAILURE records it and lets the remaining
            // cases run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const DataFileError& e) {
            EXPECT_EQ(e.file(), "tracks/bad.json") << c.what;
            // rfind with position 0 tests for a prefix. A case can thus give "/waypoints/" without
            // saying which waypoint the parser will blame.
            EXPECT_EQ(std::string(e.place()).rfind(c.pointer, 0), 0u) << c.what << ": " << e.place();
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << c.what << ": " << e.expected();
            // The message must be exactly the three parts joined, so code that shows what() and
            // code that reads the parts agree.
            EXPECT_EQ(std::string(e.what()), "tracks/bad.json: " + e.place() + ": expected " + e.expected());
        }
    }
}

// A figure of eight whose second pass (waypoints 3-5) runs `rise` units above the first where they cross.
json figureEight(float rise, json bridges) {
    // Waypoints 0 and 4 lie almost above each other, so the passes cross near the origin. Along
    // straight legs waypoint 4 comes at about 85 units, slightly later on the smoothed curve;
    // bridge ranges in the tests are chosen around that figure.
    json j = {{"waypoints", {{0, 0, 0}, {15, 0, 15}, {30, 0, 0}, {15, rise, -15}, {0, rise, 0.5}, {-15, rise, 15},
                             {-30, 0, 0}, {-15, 0, -15}}}};
    // A null argument leaves the key out altogether, which tests a layout without bridges and not
    // one with a null value.
    if (!bridges.is_null()) j["bridges"] = std::move(bridges);
    return j;
}

TEST(TrackLayout, TheRoadCrossesItselfOnlyOnABridgeHighEnoughOverTheOtherPass) {
    // 70 to 100 takes in the upper pass at the crossing, near 85. The inner braces make one
    // object, and json::array keeps it inside a list.
    const json overCrossing = json::array({{{"from", 70}, {"to", 100}}});
    const TrackLayout t = parseTrackLayout(figureEight(3, overCrossing), "eight.json");
    ASSERT_EQ(t.bridges.size(), 1u);
    EXPECT_EQ(t.bridges[0].from, 70);
    EXPECT_EQ(t.bridges[0].to, 100);

    struct Case {
        const char* what;
        json layout;
        const char* pointer;
        const char* expected;
    };
    // A rise of 3 clears the required 2 units and 1.5 does not. The range 10 to 30 lies on the
    // lower pass, so it leaves the crossing without a bridge.
    const Case cases[] = {
        {"no bridge", figureEight(3, nullptr), "/waypoints", "only under a bridge 2 units"},
        {"too little room below", figureEight(1.5f, overCrossing), "/waypoints", "only under a bridge"},
        {"a bridge elsewhere", figureEight(3, json::array({{{"from", 10}, {"to", 30}}})), "/waypoints",
         "only under a bridge"},
        {"a bridge on one side", figureEight(3, json::array({{{"from", 70}, {"to", 100}, {"side", "left"}}})),
         "/bridges/0/side", "the whole road"},
    };
    for (const Case& c : cases) {
        try {
            parseTrackLayout(c.layout, "eight.json");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const DataFileError& e) {
            // The whole place is compared here, not just its start: a crossing is blamed on the
            // waypoint list and not on one entry.
            EXPECT_EQ(e.place(), c.pointer) << c.what;
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << c.what << ": " << e.expected();
        }
    }
}

TEST(TrackLayout, FileErrorsNameTheFile) {
    struct Case {
        std::string file;
        const char* place;
        const char* expected;
    };
    // Text that is not valid JSON has no pointer to report, so its place is a line and column; the
    // prefix fixes the line and leaves the column open.
    const Case cases[] = {
        {kFixtures + "figure_eight.json", "/waypoints", "crosses itself only under a bridge"},
        {kFixtures + "broken_syntax.json", "line 4, column ", "valid JSON"},
        {kFixtures + "no_such_track.json", "", "a readable file"},
    };
    for (const Case& c : cases) {
        try {
            loadTrackLayout(c.file);
            ADD_FAILURE() << c.file << ": no error";
        } catch (const DataFileError& e) {
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.place().rfind(c.place, 0), 0u) << e.what();
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(TrackLayout, DamagedLayoutsFailOnlyWithDataFileErrors) {
    std::ifstream in(kOval);
    const json original = json::parse(in);
    // flatten gives one entry per leaf, keyed by its JSON pointer, such as "/waypoints/9/2", so a
    // random key picks a random value at any depth.
    const json flat = original.flatten();
    std::vector<std::string> leaves;
    for (const auto& [pointer, value] : flat.items()) leaves.push_back(pointer);
    // A mix of wrong types, empty containers and extreme numbers. Some fit where they land, for
    // example 7 in place of another number, so a round may well parse.
    const json damage[] = {nullptr, "text", -1, 0, 1e30, json::array(), json::object(), true, {1, 2}, 7};

    // The fixed seed makes failures repeatable. mt19937 yields the same numbers on every platform,
    // and plain % keeps that, which the standard distributions do not promise.
    std::mt19937 rng(1234);
    int rejected = 0;
    for (int i = 0; i < 400; ++i) {
        json j = original;
        const std::string& leaf = leaves[rng() % leaves.size()];
        // Hit the value itself or the object or list holding it.
        json::json_pointer at(leaf);
        // About one round in three moves up to the container. A top-level leaf has the root as its
        // parent, which is skipped so that the document itself is never replaced.
        if (rng() % 3 == 0 && !at.parent_pointer().empty()) at = at.parent_pointer();
        j[at] = damage[rng() % std::size(damage)];
        try {
            parseTrackLayout(j, "damaged.json");
        } catch (const DataFileError& e) {
            ++rejected;
            EXPECT_EQ(e.file(), "damaged.json");
            EXPECT_EQ(e.place().front(), '/') << e.what();
        } catch (const std::exception& e) {
            // Other exceptions, such as a type error from the json library, mean that a damaged
            // value was used before it was checked; the pointer shows where it sat.
            ADD_FAILURE() << at.to_string() << ": " << e.what();
        }
    }
    // At least 201 of the 400 rounds must be turned down, so a parser that quietly accepts most
    // damage fails as well. Changing the oval, the seed or the damage list changes which rounds
    // are drawn.
    EXPECT_GT(rejected, 200);
}
