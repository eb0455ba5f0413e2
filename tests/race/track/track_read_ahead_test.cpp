// A track scene loaded in the background: its files and layout are read on a worker, the bar
// rises below the held 0.9, and the scene the main thread builds is the whole track.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "game_components.h"
#include "game_ui_actions.h"
#include "platform/app/standard_modules.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/scene_file.h"
#include "platform/core/engine.h"
#include "state/scene_names.h"

namespace vexa_game::test {
namespace {

TEST(TrackReadAhead, ABackgroundLoadBuildsTheWholeTrackFromWhatTheWorkerRead) {
    registerGameComponents();
    vexa::Engine e;
    auto m = vexa::addStandardModules(e, vexa::withAssets(std::string(VEXA_SOURCE_DIR) + "/assets"));
    e.log().startCapture();
    prepareGameEngine(e);
    e.scenes().setBuildList(vexa::loadBuildList(*m.assets));
    auto op = e.scenes().loadSceneAsync("Track02");
    ASSERT_NE(op, nullptr);
    op->allowSceneActivation = false;
    std::set<float> seen;
    for (int i = 0; i < 5000 && op->progress < 0.9f; ++i) {
        e.runFrames(1);
        seen.insert(op->progress);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(op->progress, 0.9f);
    for (float p : seen) EXPECT_TRUE(p == 0.9f || p < 0.9f);
    op->allowSceneActivation = true;
    e.runFrames(1);
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(e.scenes().activeSceneName(), "Track02");
    EXPECT_NE(e.find(kObject_Track_Path), nullptr);
    EXPECT_NE(e.find(kObject_StartLine_lapCounter), nullptr);
    EXPECT_NE(e.find(kObject_Game_Manager), nullptr);
    // The same scene loaded at once (nothing read ahead) has the same objects.
    const size_t count = e.activeScene().objects().size();
    e.scenes().loadScene("Track02");
    e.runFrames(1);
    EXPECT_EQ(e.activeScene().objects().size(), count);
}

} // namespace
} // namespace vexa_game::test
