#include <gtest/gtest.h>

#include "platform/core/engine.h"

using namespace vexa;

namespace {

struct SceneFixture : ::testing::Test {
    Engine e;
    int prepared = 0;
    void SetUp() override {
        e.log().setEcho(false);
        e.scenes().setBuildList({{"Boot", "boot"}, {"Menu", "menu"}, {"Track01", "t1"}});
        e.scenes().setPreparer([this](const BuildEntry& entry) -> SceneBuilder {
            ++prepared;
            return [this, name = entry.name](Scene& s) { e.createObject(name + "_Root", s); };
        });
    }
};

} // namespace

TEST_F(SceneFixture, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    e.scenes().loadNow(e.scenes().buildList()[0], 0);
    EXPECT_EQ(e.scenes().activeSceneName(), "Boot");
    ASSERT_TRUE(e.scenes().loadScene("Menu"));
    EXPECT_NE(e.find("Boot_Root"), nullptr);
    e.runFrames(1);
    EXPECT_EQ(e.scenes().activeSceneName(), "Menu");
    EXPECT_EQ(e.activeScene().buildIndex(), 1);
    EXPECT_EQ(e.find("Boot_Root"), nullptr);
    EXPECT_NE(e.find("Menu_Root"), nullptr);
    ASSERT_TRUE(e.scenes().loadScene(2));
    e.runFrames(1);
    EXPECT_EQ(e.scenes().activeSceneName(), "Track01");
}

TEST_F(SceneFixture, UnknownScenesAreRefused) {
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
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress, 0.0f);
    for (int i = 0; i < 5; ++i) {
        e.runFrames(1);
        EXPECT_EQ(op->progress, 0.9f);
        EXPECT_FALSE(op->isDone);
        EXPECT_NE(e.scenes().activeSceneName(), "Track01");
    }
    EXPECT_EQ(prepared, 1);
    op->allowSceneActivation = true;
    e.runFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_EQ(e.scenes().activeSceneName(), "Track01");
    EXPECT_EQ(e.find("championshipManager"), &keep);
    EXPECT_NE(e.find("Track01_Root"), nullptr);
}
