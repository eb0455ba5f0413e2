// The one engine assembly: which modules a run gets and what they are wired to.
#include <gtest/gtest.h>

#include "platform/app/standard_modules.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/audio/audio_service.h"
#include "platform/core/engine.h"
#include "platform/input/input_service.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_module.h"
#include "platform/render/quality_settings.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"

namespace vexa {
namespace {

// Called without options, the returned struct has to hold the very modules the engine finds by
// type. The two left out are null in both places, so callers must check `renderer` and `assets`
// before use.
TEST(StandardModules, AHeadlessEngineGetsEveryModuleButTheRendererAndTheAssetStore) {
    Engine e;
    const StandardModules m = addStandardModules(e);
    EXPECT_EQ(m.prefs, e.findModule<PrefModule>());
    EXPECT_EQ(m.input, e.findModule<InputService>());
    EXPECT_EQ(m.audio, e.findModule<AudioService>());
    EXPECT_EQ(m.quality, e.findModule<QualitySettings>());
    EXPECT_EQ(m.ui, e.findModule<UiSystem>());
    EXPECT_EQ(m.physics, e.findModule<PhysicsWorld>());
    EXPECT_EQ(m.renderer, nullptr);
    EXPECT_EQ(e.findModule<Renderer>(), nullptr);
    EXPECT_EQ(m.assets, nullptr);
    EXPECT_EQ(e.findModule<AssetStore>(), nullptr);
    // The engine's own component types are known to files without a call of the caller's.
    EXPECT_NE(ComponentRegistry::global().byName("Rigidbody"), nullptr);
    EXPECT_NE(ComponentRegistry::global().byName("AudioSource"), nullptr);
}

TEST(StandardModules, InputIsStampedWithTheEnginesClock) {
    Engine e;
    e.setFixedFrameTime(0.02);  // not the service's own 1/60 s
    const StandardModules m = addStandardModules(e);
    e.runFrames(3);
    // The stamp is taken after three frames and only differences are compared, so the clock's
    // starting value does not matter. Two frames of 0.02 s give 0.04 s, while 1/60 s frames would
    // give about 0.033 s and fail.
    const FrameStamp before = m.input->stamp();
    e.runFrames(2);
    EXPECT_EQ(m.input->stamp().frame - before.frame, 2);
    EXPECT_NEAR(m.input->stamp().time - before.time, 0.04, 1e-9);
}

TEST(StandardModules, WithAnAssetsFolderFilesResolveLayerNames) {
    Engine e;
    const StandardModules m = addStandardModules(e, withAssets(VEXA_TEST_DATA));
    ASSERT_NE(m.assets, nullptr);
    EXPECT_EQ(m.assets->root(), std::filesystem::path(VEXA_TEST_DATA));
    // Layer 0 is a real layer, so an unknown name has to give -1 and not 0.
    EXPECT_EQ(m.assets->layerByName("Default"), 0);
    EXPECT_EQ(m.assets->layerByName("no such layer"), -1);
}

// Both engines live at once, so a module shared between them would show up as the key "k" or the
// quality level leaking from `a` to `b`.
TEST(StandardModules, TwoEnginesKeepTheirOwnModules) {
    Engine a, b;
    StandardModuleOptions oa;
    oa.quality = 1;
    const StandardModules ma = addStandardModules(a, std::move(oa));
    const StandardModules mb = addStandardModules(b);
    ma.prefs->store().setInt("k", 1);
    EXPECT_FALSE(mb.prefs->store().hasKey("k"));
    EXPECT_EQ(ma.quality->level(), 1);
    // This holds only while the level picked without an option is something other than 1. If that
    // default becomes 1, give `oa` another level.
    EXPECT_NE(mb.quality->level(), 1);
}

} // namespace
} // namespace vexa
