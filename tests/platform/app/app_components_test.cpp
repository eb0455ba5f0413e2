// Components of a run read from scene files: sources that name their clip,
// volumes that follow a stored key, a boot scene that moves on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/app/prefs_volume.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/scene_file.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_module.h"
#include "platform/prefs/prefs_test_util.h"

using namespace vexa;

namespace {

// Holds an engine with asset, preference and audio modules, into which each scene is loaded from
// JSON written in the test. The engine is declared first because the references below it are
// initialised from modules it owns. The constructor body runs after all members exist, so the log
// sink can already append to lines.
class AppComponents : public ::testing::Test {
protected:
    AppComponents() {
        // Has to come before any load, because scene data names its components by type string and
        // the reader needs those names registered.
        registerPlatformComponents();
        engine.setFixedFrameTime(0.02);
        // Each line is copied into a string, since a string_view does not keep its text alive
        // after the call.
        engine.log().setSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    Engine engine;
    AssetStore& store = engine.addModule(std::make_unique<AssetStore>(VEXA_TEST_DATA "/assets"));
    PrefStore& prefs = engine.addModule(std::make_unique<PrefModule>(PrefStore())).store();
    AudioService& audio = engine.addModule(std::make_unique<AudioService>());
    std::vector<std::string> lines;

    void load(const nlohmann::json& scene) { readSceneJson(store, engine.activeScene(), scene, "inline.json"); }
    // Neither lookup is checked for null, so the name must belong to a loaded object that has a
    // source.
    AudioSource& source(const std::string& name) { return *engine.find(name)->getComponent<AudioSource>(); }
};

// nlohmann::json reads a brace list as an object when every element is a pair starting with a
// string, and as an array otherwise. That is why the callers wrap even a single component in one
// more pair of braces: components must arrive as an array.
nlohmann::json object(const std::string& name, nlohmann::json components) {
    return {{"name", name}, {"components", std::move(components)}};
}

TEST_F(AppComponents, SourcesTakeTheirClipAndSettingsFromTheFile) {
    load({{"objects",
           {object("Engine", {{{"type", "AudioSource"},
                               {"clip", "engine"},
                               {"volume", 0.4},
                               {"pitch", 1.5},
                               {"loop", true},
                               {"spatialBlend", 1},
                               {"minDistance", 2},
                               {"maxDistance", 50}}}),
            object("Typo", {{{"type", "AudioSource"}, {"clip", "enigne"}}}),
            object("Silent", {{{"type", "AudioSource"}, {"playOnAwake", false}, {"mute", true}}})}}});
    engine.runFrames(1);

    AudioSource& e = source("Engine");
    // Checked first because the comparison below would also hold if both the source and the
    // service had no clip.
    ASSERT_NE(e.clip, nullptr);
    EXPECT_EQ(e.clip, audio.clip("engine"));
    EXPECT_FLOAT_EQ(e.volume, 0.4f);
    EXPECT_FLOAT_EQ(e.pitch, 1.5f);
    EXPECT_TRUE(e.loop);
    EXPECT_FLOAT_EQ(e.spatialBlend, 1);
    EXPECT_FLOAT_EQ(e.minDistance, 2);
    EXPECT_FLOAT_EQ(e.maxDistance, 50);
    EXPECT_TRUE(e.isPlaying()); // play on awake by default

    // An unknown name leaves the source silent and says which one.
    EXPECT_EQ(source("Typo").clip, nullptr);
    EXPECT_FALSE(source("Typo").isPlaying());
    // Guards back(), which is undefined on an empty vector. The last line has to be the one about
    // Typo, so the source that names no clip at all adds no complaint after it.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("'enigne'"), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find("'Typo'"), std::string::npos) << lines.back();

    EXPECT_EQ(source("Silent").clip, nullptr);
    EXPECT_TRUE(source("Silent").mute);
    EXPECT_FALSE(source("Silent").playOnAwake);
}

TEST_F(AppComponents, VolumeFollowsTheStoredKey) {
    load({{"objects",
           {object("Music", {{{"type", "AudioSource"}, {"clip", "music_race"}, {"loop", true}},
                             {{"type", "PrefsVolume"}, {"key", "Music_volume"}, {"defaultValue", 0.3}}}),
            object("Half", {{{"type", "AudioSource"}},
                            {{"type", "PrefsVolume"}, {"key", "Clik_volume"}, {"defaultValue", 1}, {"scale", 0.5}}})}}});
    engine.runFrames(1);
    EXPECT_FLOAT_EQ(source("Music").volume, 0.3f) << "missing key: the default";
    EXPECT_TRUE(source("Music").isPlaying());
    // The key is missing here too, so the default of 1 is multiplied by the scale of 0.5.
    EXPECT_FLOAT_EQ(source("Half").volume, 0.5f);

    struct Case {
        float stored, music;
    };
    // Stored values are held to 0 to 1: 3 gives 1 and -1 gives 0. NaN needs its own care, as its
    // comparisons are all false and a plain clamp would pass it through; EXPECT_FLOAT_EQ fails on
    // NaN, so a real 0 must come out.
    for (const Case c : {Case{0.8f, 0.8f}, Case{0, 0}, Case{3, 1}, Case{-1, 0}, Case{std::nanf(""), 0}}) {
        prefs.setFloat("Music_volume", c.stored);
        // One frame is enough for a changed key to reach the source, with no reload of the scene.
        engine.runFrames(1);
        EXPECT_FLOAT_EQ(source("Music").volume, c.music) << "stored " << c.stored;
    }
    // An integer 1 converted to float would give full volume, and keeping the previous value would
    // give 0. Only falling back to the default gives 0.3.
    prefs.setInt("Music_volume", 1); // another type reads as missing
    engine.runFrames(1);
    EXPECT_FLOAT_EQ(source("Music").volume, 0.3f);
}

TEST_F(AppComponents, BootSceneMovesOnToTheNamedScene) {
    // Declared before the engine, so it is destroyed after it and the folder outlasts the store
    // that reads from it.
    const test::TempDir temp;
    const std::string dir = temp.path().string();
    // An ofstream does not create missing folders, so this must come before the writes.
    std::filesystem::create_directories(dir + "/scenes");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the engine reads it.
    std::ofstream(dir + "/scenes/boot.json")
        << R"({"objects": [{"name": "Boot", "components": [{"type": "LoadSceneOnStart", "sceneName": "Race"}]}]})";
    std::ofstream(dir + "/scenes/race.json") << R"({"objects": [{"name": "Road"}]})";
    std::ofstream(dir + "/scenes/lost.json")
        << R"({"objects": [{"name": "Boot", "components": [{"type": "LoadSceneOnStart", "sceneName": "Nowhere"}]}]})";

    // A separate engine, because the fixture's asset store is rooted in the fixed test data rather
    // than in this temporary folder.
    Engine e;
    auto& assets = e.addModule(std::make_unique<AssetStore>(dir));
    std::vector<std::string> log;
    e.log().setSink([&log](std::string_view line) { log.emplace_back(line); });
    e.setFixedFrameTime(0.02);
    e.scenes().setPreparer(makeScenePreparer(assets));
    e.scenes().setBuildList({{"Boot", "scenes/boot.json"}, {"Race", "scenes/race.json"}, {"Lost", "scenes/lost.json"}});
    e.scenes().loadNow(e.scenes().buildList()[0], 0);
    // Two frames give the boot component time to start and its requested load time to take place.
    e.runFrames(2);
    EXPECT_NE(e.find("Road"), nullptr);
    // Boot being gone shows that Race replaced the scene instead of being added to it.
    EXPECT_EQ(e.find("Boot"), nullptr);

    e.scenes().loadNow(e.scenes().buildList()[2], 2);
    e.runFrames(2);
    // The object in lost.json is also called Boot. The first one was gone by the check above, so
    // this one can only come from the Lost scene.
    EXPECT_NE(e.find("Boot"), nullptr) << "an unknown scene keeps the boot scene";
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("'Nowhere'"), std::string::npos) << log.back();
}

} // namespace
