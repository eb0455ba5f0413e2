/*
 * Checks how a track's setting is read from JSON and how it shows in the built scene. The parsing
 * tests compare a shipped file with the built-in defaults and break a minimal setting in one way
 * at a time to see the error. The others pass a setting to the builder through its options, or
 * load a whole circuit scene, and then read colours, textures and tags back from the objects found
 * by name. Each build uses a fresh engine, to which the physics world is added first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game_components.h"
#include "game_ui_actions.h"
#include "platform/app/standard_modules.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/data_file_error.h"
#include "platform/assets/json_read.h"
#include "platform/assets/scene_file.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_lighting.h"
#include "race/track/track_builder.h"
#include "race/track/track_setting.h"

using namespace vexa;
using namespace vexa_game;
using nlohmann::json;

namespace {

const std::string kAssets = std::string(VEXA_SOURCE_DIR) + "/assets";

// Compares red, green and blue only; alpha is left out. The tolerance is half of one step in 255,
// about 0.002, plus a little for float error: 0.5 written as 80 in hex reads back as 0.50196 and
// still matches, while a colour a whole step away does not.
bool same(Color a, Color b) {
    constexpr float kHexStep = 0.5f / 255 + 1e-4f;  // a colour read from "#RRGGBB"
    return std::abs(a.r - b.r) < kHexStep && std::abs(a.g - b.g) < kHexStep && std::abs(a.b - b.b) < kHexStep;
}

} // namespace

TEST(TrackSetting, TheMeadowFileIsTheDefaultLook) {
    const TrackSetting file = loadTrackSetting(kAssets + "/data/settings/meadow.json");
    // Default-constructed, with no file read. The two must be changed together, or tracks without
    // a setting would look different from those that name the meadow.
    const TrackSetting plain;
    EXPECT_EQ(file.ground.texture, plain.ground.texture);
    EXPECT_TRUE(same(file.fogColor, plain.fogColor));
    EXPECT_TRUE(same(file.skyTop, plain.skyTop));
    EXPECT_TRUE(same(file.sunColor, plain.sunColor));
    EXPECT_FLOAT_EQ(file.fogEnd, plain.fogEnd);
    EXPECT_FALSE(file.water);
}

TEST(TrackSetting, ErrorsNameTheFileThePointerAndWhatWasExpected) {
    struct Case {
        const char* what;
        // Gets a setting that holds only a name, and adds the one mistake to it.
        std::function<void(json&)> change;
        const char* pointer;
        const char* expected;  // part of the message
    };
    const Case cases[] = {
        {"colour not hex", [](json& j) { j["sky"]["top"] = "blue"; }, "/sky/top", "colour"},
        {"colour a number", [](json& j) { j["fog"]["color"] = 3; }, "/fog/color", "colour"},
        {"fog ends before it starts", [](json& j) { j["fog"] = {{"start", 50}, {"end", 20}}; }, "/fog/end", "beyond"},
        {"sun from below", [](json& j) { j["sun"] = {{"direction", {0, 1, 0}}}; }, "/sun/direction", "down"},
        {"unknown hill shape", [](json& j) { j["hills"] = {{"shape", "cube"}}; }, "/hills/shape", "mesa"},
        {"misspelt key", [](json& j) { j["gorund"] = json::object(); }, "/gorund", ""},
        {"unknown scenery", [](json& j) { j["scenery"] = json::parse(R"([{"kind": "igloo"}])"); }, "/scenery/0/kind",
         "cactus"},
        {"surface without tag", [](json& j) { j["surfaces"] = json::parse(R"([{"name": "dirt"}])"); },
         "/surfaces/0/tag", "grip table"},
        {"surface twice", [](json& j) {
             // The tags differ on purpose: the repeated name alone is the error, and it is
             // reported at the second entry, index 1.
             j["surfaces"] = json::parse(R"([{"name": "dirt", "tag": "Dirt"}, {"name": "dirt", "tag": "Mud"}])");
         }, "/surfaces/1/name", "not used"},
        {"negative density", [](json& j) { j["scenery"] = json::parse(R"([{"kind": "rock", "density": -1}])"); },
         "/scenery/0/density", ""},
        {"rock colour not hex", [](json& j) { j["scenery"] = json::parse(R"([{"kind": "rock", "colors": ["#FFF", "grey"]}])"); },
         "/scenery/0/colors/1", "colour"},
        {"no rock colours", [](json& j) { j["scenery"] = json::parse(R"([{"kind": "rock", "colors": []}])"); },
         "/scenery/0/colors", "at least one"},
        {"colours on trees", [](json& j) { j["scenery"] = json::parse(R"([{"kind": "pine", "colors": ["#FFFFFF"]}])"); },
         "/scenery/0/colors", "only rocks"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so one mistake cannot carry over into the next.
        json j = {{"name", "test"}};
        c.change(j);
        try {
            // The path is only a label for the error. The JSON is already in memory, so no such
            // file has to exist.
            parseTrackSetting(j, "data/settings/bad.json");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const DataFileError& e) {
            EXPECT_EQ(e.file(), "data/settings/bad.json") << c.what;
            // A search that may match only at position 0 is a starts-with test, so an error that
            // points deeper, such as /sun/direction/1, is accepted too.
            EXPECT_EQ(std::string(e.place()).rfind(c.pointer, 0), 0u) << c.what << ": " << e.place();
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << c.what << ": " << e.expected();
        }
    }
}

// The builder lights, fogs and grounds the scene from the setting, and floods the coast.
TEST(TrackSetting, TheBuilderAppliesSunFogSkyGroundAndWater) {
    for (const char* name : {"meadow", "desert", "snow", "coast"}) {
        SCOPED_TRACE(name);
        Engine engine;
        engine.addModule(std::make_unique<PhysicsWorld>());
        BuildOptions o;
        // The builder takes the setting from the options, so one and the same oval can be built in
        // all four.
        o.setting = loadTrackSetting(kAssets + "/data/settings/" + name + ".json");
        buildTrack(engine, engine.activeScene(), loadTrackLayout(kAssets + "/tracks/test_oval.json"), o);
        const GameObject* sun = engine.find("Sun");
        ASSERT_NE(sun, nullptr);
        const SceneLighting& l = *sun->getComponent<SceneLighting>();
        // The fog colour has to reach the horizon of the sky as well, so that fogged ground and
        // sky meet in one colour.
        EXPECT_TRUE(same(l.horizonColor, o.setting.fogColor));
        EXPECT_TRUE(same(l.skyColor, o.setting.skyTop));
        // Checked on its own because same ignores alpha.
        EXPECT_GT(l.skyColor.a, 0);
        EXPECT_FLOAT_EQ(l.fogStart, o.setting.fogStart);
        EXPECT_FLOAT_EQ(l.fogEnd, o.setting.fogEnd);
        EXPECT_TRUE(same(l.sunColor, o.setting.sunColor));
        EXPECT_EQ(engine.find("Ground")->getComponent<MeshRenderer>()->texture, o.setting.ground.texture);
        EXPECT_TRUE(same(engine.find("Hills")->getComponent<MeshRenderer>()->color, o.setting.hills));
        EXPECT_EQ(engine.find("Runoff")->tag, o.setting.runoffTag);
        // Water has to be there exactly when the setting asks for it, so a flooded desert fails
        // just as a dry coast does.
        EXPECT_EQ(engine.find("Water") != nullptr, o.setting.water);
    }
}

// Each setting's rocks are of its own stone: the snow's grey, not the desert's orange.
TEST(TrackSetting, RocksTakeTheSettingsColours) {
    // Builds the named circuit in its own setting and returns the colour of each drawn object
    // whose name begins with Rock. The colours are copied out because the engine and its renderers
    // are gone when the lambda returns.
    const auto rockColours = [](const std::string& track) {
        Engine engine;
        engine.addModule(std::make_unique<PhysicsWorld>());
        const TrackLayout layout = loadTrackLayout(kAssets + "/tracks/" + track + ".json");
        BuildOptions o;
        o.setting = loadTrackSetting(kAssets + "/" + layout.setting);
        buildTrack(engine, engine.activeScene(), layout, o);
        std::vector<Color> out;
        for (const MeshRenderer* r : engine.findObjectsOfType<MeshRenderer>())
            if (r->gameObject().name.rfind("Rock", 0) == 0) out.push_back(r->color);
        return out;
    };
    const std::vector<Color> snow = rockColours("track05"), desert = rockColours("track03");
    // Without rocks the loops below would check nothing and pass.
    ASSERT_FALSE(snow.empty());
    ASSERT_FALSE(desert.empty());
    const TrackSetting snowSetting = loadTrackSetting(kAssets + "/data/settings/snow.json");
    // Refers into snowSetting, which therefore has to outlive it.
    const std::vector<Color>& stone = snowSetting.sceneryChoice("rock")->colors;
    for (const Color& c : snow) {
        // Each rock may take any one of the setting's stone colours, so a match with one of them
        // is enough.
        EXPECT_TRUE(std::any_of(stone.begin(), stone.end(), [&](const Color& s) { return same(c, s); }));
        // Red minus blue tells the stones apart: grey keeps the two within 0.1, while the desert's
        // must differ by more than 0.2, so no colour passes both checks.
        EXPECT_LT(std::fabs(c.r - c.b), 0.1f) << "grey, not orange";
    }
    for (const Color& c : desert) EXPECT_GT(c.r - c.b, 0.2f) << "the desert's red stone";
}

TEST(TrackSetting, ASceneObjectOfTheSameNameReplacesTheSettingsOwn) {
    Engine engine;
    engine.addModule(std::make_unique<PhysicsWorld>());
    BuildOptions o;
    // Stands for a scene that brings its own sun and ground. The builder leaves both out, but not
    // the hills, which are not named.
    o.skipNames = {"Sun", "Ground"};
    buildTrack(engine, engine.activeScene(), loadTrackLayout(kAssets + "/tracks/test_oval.json"), o);
    EXPECT_EQ(engine.find("Sun"), nullptr);
    EXPECT_EQ(engine.find("Ground"), nullptr);
    EXPECT_NE(engine.find("Hills"), nullptr);
}

// A carousel circuit's scene keeps the ground of its own setting: the shared race scene it is
// made from names no ground of its own that would hide the sand or the snow.
TEST(TrackSetting, EveryCircuitSceneLiesOnItsSettingsGround) {
    // Done before the scene is loaded, since a scene file can only create components whose types
    // are registered.
    vexa_game::registerGameComponents();
    for (const char* scene : {"Track01", "Track02", "Track05", "Track07"}) {
        SCOPED_TRACE(scene);
        Engine e;
        auto m = addStandardModules(e, withAssets(kAssets));
        // The engine is prepared and given its build list before the load, which finds the scene
        // in that list by name.
        prepareGameEngine(e);
        e.scenes().setBuildList(loadBuildList(*m.assets));
        e.scenes().loadScene(scene);
        // The scene's objects are looked up only after this frame has run.
        e.runFrames(1);
        // Drops the five letters of Track: Track05 leaves 05, which names track05.json.
        const std::string number = std::string(scene).substr(5);
        const std::string trackFile = kAssets + "/tracks/track" + number + ".json";
        const json track = json::parse(readTextFile(trackFile, trackFile));
        // The expected setting is read straight from the circuit's JSON, apart from the scene
        // load, so the check does not depend on what the scene itself chose.
        const TrackSetting setting = loadTrackSetting(kAssets + "/" + track.at("setting").get<std::string>());
        const GameObject* ground = e.find("Ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->getComponent<MeshRenderer>()->texture, setting.ground.texture);
        // Texture and colour are both compared, as two settings could share one and differ in the
        // other.
        EXPECT_TRUE(same(ground->getComponent<MeshRenderer>()->color, setting.ground.color));
    }
}
