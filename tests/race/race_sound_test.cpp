// The first track heard through OpenAL Soft's null device: every car's
// engine, skid and impact sources, the countdown and the music.
#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>

#include "car/car_controller.h"
#include "game_components.h"
#include "game_ui_actions.h"
#include "platform/app/app.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_module.h"
#include "platform/prefs/prefs_test_util.h"
#include "race/track/track_builder.h"
#include "state/pref_keys.h"

using namespace vexa;

namespace {

// Boots the whole app headless on Track01 with a sound backend and checks which sources hold clips
// and play. SetUp builds the app, writes the preferences and then loads the scene; the test steps
// frames and reads the sources from scene objects and car controllers. TearDown shuts the engine
// down before the app is destroyed.
class RaceSound : public ::testing::Test {
protected:
    void SetUp() override {
        // Read once per process by OpenAL Soft; nothing in this program opened it before.
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        registerPlatformComponents();
        vexa_game::registerGameComponents();
        AppOptions o;
        o.headless = true;
        o.soundWhenHeadless = true;
        o.scene = "Track01";
        o.prefs = dir_ / "prefs.sqlite";
        o.fixedFrameTime = 0.02;
        o.seed = 3;
        app_ = std::make_unique<App>(o);
        vexa_game::prepareGameEngine(app_->engine());
        auto& prefs = app_->engine().module<PrefModule>().store();
        // The preferences go in before the scene loads, so whatever reads them at its start
        // already sees arcade mode with one player.
        prefs.setString(std::string(vexa_game::kWhich_GameMode), std::string(vexa_game::kGameMode_Arcade));
        prefs.setInt(std::string(vexa_game::kHowManyPlayers), 1);
        // rfind from position 0 is a prefix test. Skipping here leaves SetUp before the scene
        // loads; the test body does not run, but TearDown still does.
        if (app_->engine().module<AudioService>().backend().name().rfind("OpenAL", 0) != 0)
            GTEST_SKIP() << "OpenAL Soft's null device does not open here";
        app_->loadFirstScene();
    }
    void TearDown() override {
        if (app_) app_->engine().shutdown();
        app_.reset();
    }
    Engine& e() { return app_->engine(); }
    // Gives null both for a missing object and for one without an AudioSource, so callers assert
    // before use.
    AudioSource* source(const char* name) {
        GameObject* o = e().find(name);
        return o ? o->getComponent<AudioSource>() : nullptr;
    }

    // Holds the preferences file and is declared before app_: members are destroyed in reverse
    // order, so the directory outlives the app.
    const test::TempDir dir_;
    std::unique_ptr<App> app_;
};

TEST_F(RaceSound, CarsCountdownAndMusicPlayOnTheDevice) {
    e().runFrames(10);
    AudioSource* countdown = source("Game_Manager");
    ASSERT_NE(countdown, nullptr);
    ASSERT_NE(countdown->clip, nullptr);
    EXPECT_EQ(countdown->clip, e().module<AudioService>().clip("countdown_beep"));
    EXPECT_TRUE(countdown->isPlaying());

    // At 0.02 s a frame this adds 4.8 s to the first 0.2 s.
    e().runFrames(240); // past "GO!", the AI cars under way
    EXPECT_EQ(countdown->clip, e().module<AudioService>().clip("countdown_go"));

    AudioSource* music = source("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume, vexa_game::kMusic_volume_Default);
    // Changed while the music plays: one frame later the source must have the new volume, not the
    // one it started with.
    e().module<PrefModule>().store().setFloat(std::string(vexa_game::kMusic_volume), 0.7f);
    e().runFrames(1);
    EXPECT_FLOAT_EQ(music->volume, 0.7f);

    const auto cars = e().findObjectsOfType<vexa_game::CarController>();
    ASSERT_EQ(cars.size(), 4u);
    float humanPitch = 0, fastestAiPitch = 0;
    for (const vexa_game::CarController* car : cars) {
        SCOPED_TRACE(car->gameObject().name);
        const AudioSource* engineSound = car->audio_;
        ASSERT_NE(engineSound, nullptr);
        ASSERT_NE(engineSound->clip, nullptr);
        EXPECT_TRUE(engineSound->isPlaying());
        EXPECT_FALSE(engineSound->mute);
        EXPECT_GT(engineSound->volume, 0.1f);
        ASSERT_NE(car->objSkid_Sound, nullptr);
        EXPECT_NE(car->objSkid_Sound->clip, nullptr);
        EXPECT_TRUE(car->objSkid_Sound->isPlaying()) << "the skid loop runs muted until the car slides";
        ASSERT_NE(car->obj_CarImpact_Sound, nullptr);
        EXPECT_NE(car->obj_CarImpact_Sound->clip, nullptr);
        // The highest pitch among the computer cars is kept, so one that is slow at this moment
        // does not fail the test.
        if (car->isAI()) fastestAiPitch = std::max(fastestAiPitch, engineSound->pitch);
        else humanPitch = engineSound->pitch;
    }
    EXPECT_GT(fastestAiPitch, humanPitch + 0.2f) << "a racing car's engine sounds higher than the idle one";
}

} // namespace
