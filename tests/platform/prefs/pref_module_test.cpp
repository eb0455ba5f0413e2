/*
 * Covers when the preference module writes to disk, how the store's path is chosen, and whether a
 * value outlives a change of scene. The commit test drives the module's hooks by hand and opens
 * the file a second time to see what has really landed. The path tests change environment
 * variables for one scope only, and the scene test runs a whole engine with one component that
 * writes and another that reads.
 */
#include "platform/core/engine.h"
#include "platform/prefs/pref_module.h"
#include "platform/prefs/prefs_path.h"

#include "platform/prefs/prefs_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace vexa {
namespace {

namespace fs = std::filesystem;

TEST(PrefModule, CommitsAtTheEndOfTheFrameAndAtShutdown) {
    test::TempDir dir;
    const auto file = dir / "prefs.sqlite";
    PrefModule module(PrefStore::open(file));
    // The frame hooks are called through the base interface, as an engine would call them.
    EngineModule& hooks = module;

    module.store().setInt("Player_money", 10);
    module.store().setInt("Market_My_key", 1);
    hooks.beginFrame();
    hooks.lateFrame();
    EXPECT_FALSE(PrefStore::open(file).hasKey("Player_money")) << "nothing lands before the frame ends";
    hooks.endFrame();
    EXPECT_FALSE(module.store().dirty());
    PrefStore seen = PrefStore::open(file);
    EXPECT_EQ(seen.getInt("Player_money"), 10);
    EXPECT_EQ(seen.getInt("Market_My_key"), 1);

    module.store().setString("lng", "en");
    // No endFrame follows the last write, so shutdown alone has to commit it.
    hooks.shutdown();
    EXPECT_EQ(PrefStore::open(file).getString("lng"), "en");
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // The previous value is copied, because setenv may invalidate the pointer that getenv
    // returned. The name is kept only as a pointer and must outlive the object; a null value
    // unsets the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        // An optional tells a variable that was unset from one that was set to nothing, so each is
        // restored as it was.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PrefsPath, DefaultIsInTheUserDataFolder) {
    test::TempDir dir;
    ScopedEnv data("XDG_DATA_HOME", dir.path().c_str());
    const fs::path path = defaultPrefsPath();
    EXPECT_EQ(path, dir.path() / "vexa" / "vexa-racer" / "prefs.sqlite");
    EXPECT_TRUE(fs::is_directory(path.parent_path()));
}

TEST(PrefsPath, CommandLineBeatsEnvironmentBeatsDefault) {
    test::TempDir dir;
    ScopedEnv data("XDG_DATA_HOME", dir.path().c_str());
    // Taken after XDG_DATA_HOME is redirected, so that the fallback lies in the temporary folder
    // and matches what resolvePrefsPath finds later.
    const fs::path fallback = defaultPrefsPath();
    struct Case {
        std::optional<fs::path> cli;
        const char* env;
        fs::path expected;
    };
    // An empty command-line path counts as not given, so the third case falls through to the
    // environment.
    const Case cases[] = {
        {fs::path("/from/cli.sqlite"), "/from/env.sqlite", "/from/cli.sqlite"},
        {std::nullopt, "/from/env.sqlite", "/from/env.sqlite"},
        {fs::path(), "/from/env.sqlite", "/from/env.sqlite"},
        {std::nullopt, "", fallback},
        {std::nullopt, nullptr, fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.string());
        ScopedEnv env("VEXA_PREFS", c.env);
        EXPECT_EQ(resolvePrefsPath(c.cli), c.expected);
    }
}

} // namespace
} // namespace vexa

namespace {

// Writes a choice when its scene starts, as a menu does.
class ChoiceWriter : public vexa::Component {
public:
    void start() override {
        engine().module<vexa::PrefModule>().store().setString("Which_GameMode", "TimeTrial");
        engine().scenes().loadScene("Race");
    }
};

// Reads the choice back in the next scene.
class ChoiceReader : public vexa::Component {
public:
    std::string seen;
    // Reading in awake means the value must already be in the store when the second scene is being
    // built.
    void awake() override { seen = engine().module<vexa::PrefModule>().store().getString("Which_GameMode"); }
};

} // namespace

TEST(PrefModuleScenes, AKeyWrittenInOneSceneIsReadInTheNext) {
    vexa::Engine e;
    e.addModule(std::make_unique<vexa::PrefModule>(vexa::PrefStore()));
    ChoiceReader* reader = nullptr;
    e.scenes().setBuildList({{"Menu", "menu"}, {"Race", "race"}});
    e.scenes().setPreparer([&](const vexa::BuildEntry& b) -> vexa::SceneBuilder {
        // The name is copied into the builder, which can run after the entry reference b has gone.
        // The engine and reader are captured by reference and outlive it.
        return [&, name = b.name](vexa::Scene& s) {
            auto& o = e.createObject(name, s);
            if (name == "Menu") o.addComponent<ChoiceWriter>();
            else reader = &o.addComponent<ChoiceReader>();
        };
    });
    e.scenes().loadNow(e.scenes().buildList()[0], 0);
    // Two frames are enough for the menu's start to run and for the scene it requests to become
    // active.
    e.runFrames(2);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(e.scenes().activeSceneName(), "Race");
    EXPECT_EQ(reader->seen, "TimeTrial");
}
