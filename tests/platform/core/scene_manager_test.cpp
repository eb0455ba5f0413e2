/*
 * Drives scene changes through a whole Engine, frame by frame, and checks when the active scene
 * really switches. The fixture installs three build entries and a preparer whose builder makes one
 * object named after the scene, so a lookup by name tells whose content is alive. loadScene and
 * loadSceneAsync only file a request; the runFrames call after it carries it out. The background
 * tests watch the returned operation, hold it back through allowSceneActivation, and plug in a
 * prefetcher that reads on a worker thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/core/engine.h"

using namespace vexa;

namespace {

struct SceneFixture : ::testing::Test {
    Engine e;
    // Counts preparer calls, not builder runs, so a test can see that a scene is prepared while
    // its activation is still held.
    int prepared = 0;
    void SetUp() override {
        e.log().setEcho(false);
        e.scenes().setBuildList({{"Boot", "boot"}, {"Menu", "menu"}, {"Track01", "t1"}});
        e.scenes().setPreparer([this](const BuildEntry& entry) -> SceneBuilder {
            ++prepared;
            // The builder can run after the entry reference is gone, so it keeps its own copy of
            // the name.
            return [this, name = entry.name](Scene& s) { e.createObject(name + "_Root", s); };
        });
    }
};

} // namespace

TEST_F(SceneFixture, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    // loadNow switches without a frame, which gives the test a scene to replace.
    e.scenes().loadNow(e.scenes().buildList()[0], 0);
    EXPECT_EQ(e.scenes().activeSceneName(), "Boot");
    ASSERT_TRUE(e.scenes().loadScene("Menu"));
    // The request alone destroys nothing: Boot's object lives until the frame runs.
    EXPECT_NE(e.find("Boot_Root"), nullptr);
    e.runFrames(1);
    EXPECT_EQ(e.scenes().activeSceneName(), "Menu");
    EXPECT_EQ(e.activeScene().buildIndex(), 1);
    EXPECT_EQ(e.find("Boot_Root"), nullptr);
    EXPECT_NE(e.find("Menu_Root"), nullptr);
    // Loading by number counts from 0, so 2 is the third entry, Track01.
    ASSERT_TRUE(e.scenes().loadScene(2));
    e.runFrames(1);
    EXPECT_EQ(e.scenes().activeSceneName(), "Track01");
}

TEST_F(SceneFixture, UnknownScenesAreRefused) {
    // Capture starts before the refused loads, so their message is there to search.
    e.log().startCapture();
    EXPECT_FALSE(e.scenes().loadScene("Nope"));
    EXPECT_FALSE(e.scenes().loadScene(7));
    EXPECT_EQ(e.scenes().loadSceneAsync("Nope"), nullptr);
    EXPECT_TRUE(e.log().contains("Scene 'Nope' is not in the build list"));
}

TEST_F(SceneFixture, BackgroundLoadHoldsAtNinetyPercent) {
    GameObject& keep = e.createObject("championshipManager");
    e.dontDestroyOnLoad(keep);
    auto op = e.scenes().loadSceneAsync("Track01");
    ASSERT_NE(op, nullptr);
    // Cleared before the first frame; left alone, the load would activate by itself in a later
    // frame.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress, 0.0f);
    for (int i = 0; i < 5; ++i) {
        e.runFrames(1);
        EXPECT_EQ(op->progress, 0.9f);
        EXPECT_FALSE(op->isDone);
        EXPECT_NE(e.scenes().activeSceneName(), "Track01");
    }
    // Five held frames prepare the scene once, not once per frame.
    EXPECT_EQ(prepared, 1);
    op->allowSceneActivation = true;
    e.runFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_EQ(e.scenes().activeSceneName(), "Track01");
    // Compares addresses: the very same object survived the switch, not a new one of that name.
    EXPECT_EQ(e.find("championshipManager"), &keep);
    EXPECT_NE(e.find("Track01_Root"), nullptr);
}

TEST_F(SceneFixture, BackgroundLoadProgressFollowsTheWorkersReadingAndWaitsForIt) {
    // Two signals in opposite directions: reported tells the test that the worker has passed 0.5,
    // release lets the worker go on.
    std::promise<void> reported, release;
    // A shared_future can be copied into the callback, which a plain future cannot.
    std::shared_future<void> go = release.get_future().share();
    e.scenes().setWaitForWorker(false);  // as in a player's window
    e.scenes().setPrefetcher([&reported, go](const BuildEntry&, const std::function<void(float)>& done) {
        done(0.5f);
        // A promise can be set once, so this prefetcher serves a single load.
        reported.set_value();
        go.wait();
        done(1);
    });
    auto op = e.scenes().loadSceneAsync("Track01");
    ASSERT_NE(op, nullptr);
    op->allowSceneActivation = false;
    e.runFrames(1);  // the worker starts
    // From here on the 0.5 is certain to be reported, so the frames below do not race with the
    // worker.
    reported.get_future().wait();
    for (int i = 0; i < 3; ++i) {
        e.runFrames(1);
        // Reading fills the first 0.9 of the progress: 0.5 * 0.9 = 0.45.
        EXPECT_FLOAT_EQ(op->progress, 0.45f) << "half of the reading: below the held 0.9";
        EXPECT_EQ(prepared, 0) << "the main thread waits for the worker";
        EXPECT_NE(e.scenes().activeSceneName(), "Track01");
    }
    release.set_value();
    // Frames do not wait for the worker here, so the one that sees it finish is not known. The
    // count bounds the loop, and the check after it fails if 0.9 was not reached.
    for (int i = 0; i < 2000 && op->progress < 0.9f; ++i) {
        e.runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(op->progress, 0.9f);
    EXPECT_EQ(prepared, 1);
    op->allowSceneActivation = true;
    e.runFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(e.scenes().activeSceneName(), "Track01");
}

TEST_F(SceneFixture, APlainLoadWaitsForAWorkerStillReadingAndWins) {
    // Atomic because the worker writes it and the test thread reads it.
    std::atomic<bool> finished{false};
    e.scenes().setWaitForWorker(false);
    e.scenes().setPrefetcher([&finished](const BuildEntry&, const std::function<void(float)>&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        finished = true;
    });
    auto op = e.scenes().loadSceneAsync("Track01");
    e.runFrames(1);
    ASSERT_TRUE(e.scenes().loadScene("Menu"));
    e.runFrames(1);
    EXPECT_TRUE(finished) << "the worker was waited for, not left running";
    EXPECT_EQ(e.scenes().activeSceneName(), "Menu");
    // The overtaken background load does not report itself done.
    EXPECT_FALSE(op->isDone);
}

TEST_F(SceneFixture, RunsWithASetFrameTimeLoadInTheSameFramesWithAWorker) {
    std::atomic<int> reads{0};
    e.scenes().setPrefetcher([&reads](const BuildEntry&, const std::function<void(float)>& done) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++reads;
        done(1);
    });
    auto op = e.scenes().loadSceneAsync("Track01");
    // setWaitForWorker is left untouched here, so this one frame takes in the whole reading and
    // the preparing; the activation falls to the second frame, as nothing holds it.
    e.runFrames(1);
    EXPECT_EQ(reads, 1) << "the frame waited for the worker";
    EXPECT_EQ(op->progress, 0.9f);
    EXPECT_EQ(prepared, 1);
    e.runFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(e.scenes().activeSceneName(), "Track01");
}
